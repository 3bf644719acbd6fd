// Start-up prefetch: the loaders get what the worker parsed, once, and a file the worker
// could not parse fails in the loader with the message it would give without it.
#include <gtest/gtest.h>

#include <string>

#include "engine/io/DataDocument.hpp"
#include "engine/io/Prefetch.hpp"
#include "engine/io/Resources.hpp"
#include "tests/engine/io/TestFolder.hpp"

using namespace engine;
using iotest::FreshFolder;
using iotest::WriteFile;

namespace {

class PrefetchTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = FreshFolder("assets");
        Resources::SetRoots({root});
    }
    void TearDown() override {
        Prefetch::Finish();
        Resources::ResetToDefaults();
    }
    std::string Message(const std::filesystem::path& file, const std::string& label) {
        try {
            DataDocument::FromYamlFile(file, label);
        } catch (const std::exception& e) {
            return e.what();
        }
        return "(no error)";
    }
    std::filesystem::path root;
};

}  // namespace

TEST_F(PrefetchTest, EachParsedDocumentIsTakenOnceAndWhatNobodyTookIsDropped) {
    WriteFile(root / "Settings" / "a.yaml", "speed: 1\n");
    WriteFile(root / "Settings" / "Deep" / "b.yaml", "speed: 2\n");
    Prefetch::AddYamlFolders({"Settings"});
    auto a = Resources::Find("Settings", "a", ".yaml");
    auto b = Resources::Find("Settings", "Deep/b", ".yaml");
    ASSERT_TRUE(a && b);
    // Taking waits for the worker; the document is the loader's, labelled as it labels it.
    auto doc = Prefetch::Take<DataDocument>(Prefetch::YamlKey(a->path, a->label));
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->root().Get<int>("speed"), 1);
    EXPECT_EQ(doc->label(), a->label);
    EXPECT_FALSE(Prefetch::Take(Prefetch::YamlKey(a->path, a->label)));
    // A label the worker did not use is not its parse.
    EXPECT_FALSE(Prefetch::Take(Prefetch::YamlKey(b->path, "elsewhere.yaml")));
    Prefetch::Finish();
    EXPECT_FALSE(Prefetch::Take(Prefetch::YamlKey(b->path, b->label)));
    // The loaders read the files themselves again.
    EXPECT_EQ(Resources::LoadYaml("Settings", "Deep/b").root().Get<int>("speed"), 2);
}

TEST_F(PrefetchTest, AFileTheWorkerCannotParseFailsInTheLoaderAsWithoutIt) {
    WriteFile(root / "Settings" / "broken.yaml", "speed: [1, 2\n");
    WriteFile(root / "Settings" / "twice.yaml", "speed: 1\nspeed: 2\n");
    for (const char* name : {"broken", "twice"}) {
        auto e = Resources::Find("Settings", name, ".yaml");
        ASSERT_TRUE(e);
        std::string without = Message(e->path, e->label);
        Prefetch::AddYamlFolders({"Settings"});
        EXPECT_EQ(Message(e->path, e->label), without);
        EXPECT_NE(without.find(e->label), std::string::npos) << without;
        Prefetch::Finish();
    }
}

TEST_F(PrefetchTest, AJobThatThrowsLeavesNoResult) {
    Prefetch::Add("job", []() -> std::shared_ptr<void> { throw std::runtime_error("damaged"); });
    EXPECT_FALSE(Prefetch::Take("job"));
    EXPECT_FALSE(Prefetch::Take("never queued"));
}

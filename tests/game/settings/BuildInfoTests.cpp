/*
 * Checks build info from both ends: the YAML that the build generates, found through the resource
 * roots, and the parser fed a literal document. Build and Resources hold state shared by the whole
 * process, so the fixture clears Build before and after a test and puts the default roots back. A
 * test that reads through Build points the roots at its own directory first.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "engine/io/DataDocument.hpp"
#include "engine/io/Resources.hpp"
#include "framework/managers/BuildInfo.hpp"

using vantor::framework::Build;

namespace {

class BuildInfo : public ::testing::Test {
protected:
    void SetUp() override { Build::Reset(); }
    void TearDown() override {
        engine::Resources::ResetToDefaults();
        Build::Reset();
    }
};

}  // namespace

TEST_F(BuildInfo, TheBuildWritesAFileTheGameReads) {
    const std::filesystem::path file = LEAPLINE_TEST_GENERATED_DIR "/Settings/build.yaml";
    ASSERT_TRUE(std::filesystem::exists(file)) << file;

    engine::Resources::SetRoots({LEAPLINE_TEST_GENERATED_DIR});
    ASSERT_TRUE(Build::HasInfo());
    const Build::Info& info = Build::GetInfo();
    std::smatch m;
    ASSERT_TRUE(std::regex_match(info.version, m, std::regex(R"((\d+)\.(\d+)\.(\d+))"))) << info.version;
    // The id packs the version as major * 10000 + minor * 100 + patch, so 1.2.3 gives 10203. Ids
    // sort like versions only while minor and patch stay below 100.
    EXPECT_EQ(info.id, std::stoi(m[1]) * 10000 + std::stoi(m[2]) * 100 + std::stoi(m[3]));
    EXPECT_GE(info.number, 0);
    EXPECT_TRUE(info.commit == "unknown" || std::regex_match(info.commit, std::regex("[0-9a-f]{40}"))) << info.commit;
    EXPECT_FALSE(info.branch.empty());
    EXPECT_EQ(info.commit == "unknown", info.number == 0) << "commit and count come from the same history";
}

TEST_F(BuildInfo, ReadsEveryKey) {
    Build::Info info = Build::Info::FromNode(
        engine::DataDocument::FromYamlText("id: 10203\nnumber: 77\nversion: \"1.2.3\"\ncommit: abc\nbranch: main\n",
                                           "build.yaml")
            .root());
    EXPECT_EQ(info.id, 10203);
    EXPECT_EQ(info.number, 77);
    EXPECT_EQ(info.version, "1.2.3");
    EXPECT_EQ(info.commit, "abc");
    EXPECT_EQ(info.branch, "main");
}

TEST_F(BuildInfo, WithoutTheFileAskingForItFails) {
    engine::Resources::SetRoots({LEAPLINE_TEST_OUTPUT_DIR "/no-such-generated"});
    EXPECT_FALSE(Build::HasInfo());
    try {
        Build::GetInfo();
        // Reached only when GetInfo returns normally; without it a missing exception would pass
        // unnoticed.
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Build info is only available when you build with Vantor Continues Integration.");
    }
}

/*
 * Checks how Resources finds files by folder, name and type across an ordered list of roots, and
 * how LayerSettings fills the layer table from YAML. The fixture writes an assets tree and a
 * generated tree to disk and registers them in that order, with one file present in both to show
 * which root wins. Roots and layer names are state shared by the whole process, so the tests put
 * the defaults back when they end.
 */
#include <gtest/gtest.h>

#include "TestFolder.hpp"
#include "engine/core/Layers.hpp"
#include "engine/io/LayerSettings.hpp"
#include "engine/io/Resources.hpp"

using namespace engine;

namespace {

// GoogleTest builds a new fixture object for each test, so SetUp runs again and a test may add
// files or swap a root without affecting the next.
class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        base = iotest::FreshFolder("roots");
        iotest::WriteFile(base / "assets/Settings/settings.application.yaml", "a: 1\n");
        // This name also exists under generated, with 3 instead of 2, so the number read tells
        // which root was used.
        iotest::WriteFile(base / "assets/Settings/settings.music.yaml", "a: 2\n");
        iotest::WriteFile(base / "assets/Settings/notes.txt", "text\n");
        iotest::WriteFile(base / "assets/GenerationData/Levels/level.10.yaml", "n: 10\n");
        iotest::WriteFile(base / "assets/GenerationData/Levels/level.2.yaml", "n: 2\n");
        iotest::WriteFile(base / "assets/Templates/Misc/b.yaml", "name: b\n");
        iotest::WriteFile(base / "assets/Templates/a.yaml", "name: a\n");
        iotest::WriteFile(base / "assets/Json/structure.store.items.json", "{\"items\": []}\n");
        iotest::WriteFile(base / "generated/Sprites/atlas.json", "{}\n");
        iotest::WriteFile(base / "generated/Settings/settings.music.yaml", "a: 3\n");
        Resources::SetRoots({base / "assets", base / "generated"});
    }
    void TearDown() override { Resources::ResetToDefaults(); }
    std::filesystem::path base;
};

}  // namespace

TEST_F(ResourcesTest, FindsByFolderNameAndType) {
    EXPECT_EQ(Resources::Path("Settings", "settings.application", ".yaml"),
              base / "assets/Settings/settings.application.yaml");
    EXPECT_TRUE(Resources::Exists("Json", "structure.store.items", "json"));  // the dot is optional
    // The name exists as YAML only, so the type must take part in the match.
    EXPECT_FALSE(Resources::Exists("Settings", "settings.application", ".json"));
    // The generated folder is searched after the assets.
    EXPECT_EQ(Resources::Path("Sprites", "atlas", ".json"), base / "generated/Sprites/atlas.json");
    EXPECT_EQ(Resources::LoadYaml("Settings", "settings.music").root().Get<int>("a"), 2);
    EXPECT_EQ(Resources::LoadJson("Json", "structure.store.items").root()["items"].size(), 0u);
}

TEST_F(ResourcesTest, MissingResourcesNameFolderAndName) {
    try {
        Resources::Path("GenerationData/Levels", "level.99", ".yaml");
        // FAIL records the failure and returns from the test; it does not throw, so the handler
        // below cannot hide it.
        FAIL();
    } catch (const ResourceError& e) {
        std::string m = e.what();
        EXPECT_NE(m.find("'level.99.yaml'"), std::string::npos) << m;
        EXPECT_NE(m.find("folder 'GenerationData/Levels'"), std::string::npos) << m;
    }
    EXPECT_THROW(Resources::LoadYaml("Settings", "nothing"), ResourceError);
    // A name that climbs upwards with .. must end in the same error type as a missing one.
    EXPECT_THROW(Resources::Path("Settings", "../../etc/passwd"), ResourceError);
}

TEST_F(ResourcesTest, ListsInSortedOrderFirstRootWinning) {
    auto settings = Resources::List("Settings", ".yaml");
    // settings.music is in both roots but is listed once, and notes.txt has another type, which
    // leaves 2.
    ASSERT_EQ(settings.size(), 2u);
    EXPECT_EQ(settings[0].name, "settings.application");
    EXPECT_EQ(settings[1].name, "settings.music");
    EXPECT_EQ(settings[1].path, base / "assets/Settings/settings.music.yaml");
    // The label starts at the root's own folder name instead of giving the full path; parse errors
    // show this form.
    EXPECT_EQ(settings[1].label, "assets/Settings/settings.music.yaml");
    // Byte order, stable across file systems (not the order the directory gives).
    auto levels = Resources::List("GenerationData/Levels", ".yaml");
    ASSERT_EQ(levels.size(), 2u);
    // The character 1 sorts before 2, so level.10 comes before level.2 although its number is
    // larger.
    EXPECT_EQ(levels[0].name, "level.10");
    auto all = Resources::List("Templates", ".yaml", true);
    ASSERT_EQ(all.size(), 2u);
    // The recursive list gives names relative to the folder asked for. Capital letters come before
    // small ones in byte order, so Misc/b precedes a.
    EXPECT_EQ(all[0].name, "Misc/b");
    EXPECT_EQ(all[1].name, "a");
    EXPECT_EQ(Resources::List("Settings").size(), 3u);  // every file when no type is given
    // A folder that no root has gives an empty list, whereas Path throws for a missing file.
    EXPECT_TRUE(Resources::List("NoSuchFolder").empty());
}

TEST_F(ResourcesTest, AssetsFolderReplacesOnlyTheFirstRoot) {
    iotest::WriteFile(base / "other/Settings/settings.music.yaml", "a: 4\n");
    // The generated root stays second. settings.music now gives 4, settings.application is gone
    // because only the old assets folder had it, and the atlas is still found.
    Resources::SetAssetsFolder(base / "other");
    EXPECT_EQ(Resources::Roots().size(), 2u);
    EXPECT_EQ(Resources::LoadYaml("Settings", "settings.music").root().Get<int>("a"), 4);
    EXPECT_FALSE(Resources::Exists("Settings", "settings.application", ".yaml"));
    EXPECT_TRUE(Resources::Exists("Sprites", "atlas", ".json"));
}

TEST_F(ResourcesTest, ParseErrorsNameTheResource) {
    iotest::WriteFile(base / "assets/Settings/bad.yaml", "speed: fast\n");
    try {
        // The text is valid YAML, so loading succeeds; it is Get that throws, and its message
        // still carries the label and line of the file.
        Resources::LoadYaml("Settings", "bad").root().Get<float>("speed");
        FAIL();
    } catch (const DataError& e) {
        EXPECT_STREQ(e.what(),
                     "assets/Settings/bad.yaml:1: key 'speed': expected a number, got 'fast'");
    }
}

TEST(LayerSettings, TheAuthoredFileKeepsTheEngineIndices) {
    Resources::ResetToDefaults();
    Layers::ResetToDefaults();
    std::vector<std::string> defaults;
    for (int i = 0; i < Layers::Count; ++i) defaults.push_back(Layers::LayerToName(i));
    // The built-in names were copied first and are now cleared, so names found after Load come
    // from the file and not from the defaults.
    Layers::SetNames({});
    LayerSettings::Load();
    // The file may name more layers than the engine knows, never move one it knows.
    for (int i = 0; i < Layers::Count; ++i)
        if (!defaults[static_cast<size_t>(i)].empty()) {
            EXPECT_EQ(Layers::LayerToName(i), defaults[static_cast<size_t>(i)]) << i;
        }
    EXPECT_EQ(Layers::NameToLayer("Player"), 14);
    Layers::ResetToDefaults();
}

TEST(LayerSettings, BadTablesAreRejected) {
    // Valid indices run from 0 to 31, so 32 is the first one too high. The last text spells its
    // key layer, which leaves the required layers missing.
    const std::pair<const char*, const char*> cases[] = {
        {"layers:\n  32: Far\n",
         "l.yaml:2: key 'layers.32': layer index must be a number from 0 to 31"},
        {"layers:\n  zero: Default\n", "key 'layers.zero': layer index must be"},
        {"layers:\n  0: A\n  1: A\n",
         "l.yaml:3: key 'layers.1': layer name 'A' is already used by layer 0"},
        {"layer:\n  0: A\n", "key 'layers': missing required key"},
    };
    for (auto& [text, expected] : cases) {
        try {
            // The temporary document lives until the end of this full expression, so its root
            // stays valid while Apply runs.
            LayerSettings::Apply(DataDocument::FromYamlText(text, "l.yaml").root());
            ADD_FAILURE() << text;
        } catch (const DataError& e) {
            EXPECT_NE(std::string(e.what()).find(expected), std::string::npos) << e.what();
        }
    }
    // Apply works on the shared layer table, so the defaults are put back whatever the cases left
    // there.
    Layers::ResetToDefaults();
}

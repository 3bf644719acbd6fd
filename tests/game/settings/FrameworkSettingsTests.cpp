/*
 * Exercises the settings loader twice over: Load reads the authored asset through the resource
 * roots, while FromYaml parses literal text and takes a file name to use in its errors. Together
 * the tests fix the contract of the format: nested key paths, enum values written by name,
 * defaults for absent keys, tolerance for unknown ones and errors that name the key. The fixture
 * swaps the process-wide resource roots, so it has to restore them after each test.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "engine/io/DataNode.hpp"
#include "engine/io/Resources.hpp"
#include "framework/managers/FrameworkSettings.hpp"

using vantor::framework::Settings;

namespace {

class FrameworkSettings : public ::testing::Test {
protected:
    void SetUp() override { engine::Resources::SetRoots({LEAPLINE_TEST_ASSETS_DIR}); }
    void TearDown() override { engine::Resources::ResetToDefaults(); }
};

}  // namespace

TEST_F(FrameworkSettings, AuthoredTextLoads) {
    Settings s = Settings::Load();
    EXPECT_TRUE(s.audio.sound.isEnableByDefault);
    EXPECT_TRUE(s.audio.music.isEnableByDefault);
    EXPECT_TRUE(s.vibration.isEnableByDefault);
    // Wants at least three lower-case segments joined by dots, each starting with a letter:
    // org.example.game matches, example.game does not, because {2,} counts the segments after the
    // first.
    EXPECT_TRUE(std::regex_match(s.data.index, std::regex(R"([a-z][a-z0-9]*(\.[a-z][a-z0-9]*){2,})")))
        << s.data.index;
    EXPECT_FALSE(s.services.leaderboards.empty());
    EXPECT_FALSE(s.services.achievements.empty());
    EXPECT_TRUE(s.purchases.products.empty());
}

TEST_F(FrameworkSettings, EveryKeyIsReadFromItsNestedPath) {
    Settings s = Settings::FromYaml(R"(
ad:
  interstitial: {display: Display}
  incentivized: {display: None}
  banner: {display: OnGameState}
data: {index: org.example.game}
audio:
  sound: {isEnableByDefault: true}
  music: {isEnableByDefault: false}
vibration: {isEnableByDefault: true}
services:
  leaderboards: [board.a, board.b]
  achievements: [first]
purchases:
  products: [coins.small, coins.big]
)",
                                    "settings.yaml");
    EXPECT_EQ(s.ad.interstitial.display, Settings::Display::Display);
    EXPECT_EQ(s.ad.incentivized.display, Settings::Display::None);
    // The banner has a Display enum of its own, which names game states; the interstitial and
    // incentivized ads share the plain Settings::Display.
    EXPECT_EQ(s.ad.banner.display, Settings::Banner::Display::OnGameState);
    EXPECT_EQ(s.data.index, "org.example.game");
    EXPECT_TRUE(s.audio.sound.isEnableByDefault);
    EXPECT_FALSE(s.audio.music.isEnableByDefault);
    EXPECT_TRUE(s.vibration.isEnableByDefault);
    EXPECT_EQ(s.services.leaderboards, (std::vector<std::string>{"board.a", "board.b"}));
    EXPECT_EQ(s.services.achievements, (std::vector<std::string>{"first"}));
    EXPECT_EQ(s.purchases.products, (std::vector<std::string>{"coins.small", "coins.big"}));
}

TEST_F(FrameworkSettings, BannerDisplayIsWrittenByName) {
    const std::pair<const char*, Settings::Banner::Display> cases[] = {
        {"None", Settings::Banner::Display::None},
        {"OnStart", Settings::Banner::Display::OnStart},
        {"OnMenuState", Settings::Banner::Display::OnMenuState},
        {"OnGameState", Settings::Banner::Display::OnGameState},
        {"OnFinishState", Settings::Banner::Display::OnFinishState},
    };
    for (auto& [name, value] : cases) {
        // Builds one line of flow YAML per name, for example "ad: {banner: {display: OnStart}}".
        Settings s = Settings::FromYaml(std::string("ad: {banner: {display: ") + name + "}}", "settings.yaml");
        EXPECT_EQ(s.ad.banner.display, value) << name;
    }
}

TEST_F(FrameworkSettings, UnknownKeysAreIgnoredAndMissingKeysDefault) {
    Settings s = Settings::FromYaml(R"(
ad:
  banner: {display: OnStart, color: red}
  rewardedInterstitial: {display: Display}
audio:
  sound: {isEnableByDefault: true, volume: 3}
analytics: {enabled: true}
)",
                                    "settings.yaml");
    EXPECT_EQ(s.ad.banner.display, Settings::Banner::Display::OnStart);
    EXPECT_TRUE(s.audio.sound.isEnableByDefault);
    // Everything not written keeps zero, false or empty.
    EXPECT_EQ(s.ad.interstitial.display, Settings::Display::None);
    EXPECT_EQ(s.ad.incentivized.display, Settings::Display::None);
    EXPECT_FALSE(s.audio.music.isEnableByDefault);
    EXPECT_FALSE(s.vibration.isEnableByDefault);
    EXPECT_TRUE(s.data.index.empty());
    EXPECT_TRUE(s.services.leaderboards.empty());
    EXPECT_TRUE(s.purchases.products.empty());

    // An empty document is valid input too and yields the same defaults as absent keys, not an
    // error.
    Settings empty = Settings::FromYaml("", "settings.yaml");
    EXPECT_EQ(empty.ad.banner.display, Settings::Banner::Display::None);
    EXPECT_FALSE(empty.audio.sound.isEnableByDefault);
}

TEST_F(FrameworkSettings, BadValuesFailNamingFileAndKey) {
    const std::pair<const char*, const char*> cases[] = {
        {"ad:\n  banner:\n    display: Sometimes\n", "settings.yaml:3: key 'ad.banner.display'"},
        {"ad:\n  interstitial: {display: OnStart}\n", "key 'ad.interstitial.display'"},
        {"vibration: {isEnableByDefault: often}\n", "key 'vibration.isEnableByDefault'"},
        {"services: {leaderboards: board}\n", "key 'services.leaderboards'"},
    };
    for (auto& [text, expected] : cases) {
        try {
            Settings::FromYaml(text, "settings.yaml");
            ADD_FAILURE() << "no error for: " << text;
        } catch (const engine::DataError& e) {
            // A substring search, so the wording around the key can change without breaking the
            // test.
            EXPECT_NE(std::string(e.what()).find(expected), std::string::npos) << e.what();
        }
    }
}

TEST_F(FrameworkSettings, MissingTextIsAStartUpFailure) {
    engine::Resources::SetRoots({LEAPLINE_TEST_OUTPUT_DIR "/no-such-assets"});
    // An absent file raises ResourceError, while text that is found but holds a bad value raises
    // DataError as above.
    EXPECT_THROW(Settings::Load(), engine::ResourceError);
}

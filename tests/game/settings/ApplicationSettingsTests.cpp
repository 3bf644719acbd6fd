/*
 * Checks the game's main settings record from three sides: the field list it declares, the YAML
 * asset that fills it, and what happens when input is partial, remote or out of range. A recording
 * visitor run over a default-built record gives the field names, and these are compared with a
 * fixed list and then with the keys of the asset. The tests on values read the real asset, so
 * editing a number there can fail a test here with no code change. The last tests feed in altered
 * text and look at which fields change, or at the exact error raised. Each test builds its own
 * record, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/io/DataDocument.hpp"
#include "game/settings/Application.hpp"

using vantor::application::settings::Application;

namespace {

// The path is joined by the compiler from two adjacent literals, so LEAPLINE_TEST_ASSETS_DIR has
// to be defined as a quoted string.
const char* const assetFile = LEAPLINE_TEST_ASSETS_DIR "/Settings/settings.application.yaml";

// Records the names a record visits, in order, without descending into nested records.
class FieldNames : public engine::FieldVisitor {
public:
    // Kept as a vector and not a set, so a repeated name or a changed order still shows when the
    // list is compared.
    std::vector<std::string> names;

    // The visitor picks an overload by the field's type. Each one drops the value and keeps the
    // name, so the contents of the visited record do not matter.
    void Field(std::string_view n, bool&) override { Add(n); }
    void Field(std::string_view n, int&) override { Add(n); }
    void Field(std::string_view n, float&) override { Add(n); }
    void Field(std::string_view n, std::string&) override { Add(n); }
    void Field(std::string_view n, engine::Vector2&) override { Add(n); }
    void Field(std::string_view n, engine::Vector3&) override { Add(n); }
    void Field(std::string_view n, engine::Vector4&) override { Add(n); }
    void Field(std::string_view n, engine::Color&) override { Add(n); }
    void Field(std::string_view n, std::vector<int>&) override { Add(n); }
    void Field(std::string_view n, std::vector<float>&) override { Add(n); }
    void Field(std::string_view n, std::vector<std::string>&) override { Add(n); }
    void Field(std::string_view n, std::vector<engine::Vector3>&) override { Add(n); }
    void Field(std::string_view n, std::vector<engine::Color>&) override { Add(n); }
    void Field(std::string_view n, engine::Fields&) override { Add(n); }
    // Neither callback is called, so a list adds one name whatever its length, and its elements
    // are left alone.
    void List(std::string_view n, size_t&, const std::function<void(size_t)>&,
              const std::function<engine::Fields&(size_t)>&) override {
        Add(n);
    }
    // The setter is dropped uncalled, so no game object is needed to visit a reference.
    void Reference(std::string_view n, std::function<void(engine::GameObject*)>) override { Add(n); }

protected:
    void EnumByName(std::string_view n, int&, const std::vector<std::pair<std::string, int>>&) override { Add(n); }

private:
    // Copies the characters into an owned string, because a view is valid only as long as the text
    // it points to.
    void Add(std::string_view n) { names.emplace_back(n); }
};

// Visits a record that has read nothing, so the names come from the code alone and can be held
// against the asset independently.
std::vector<std::string> VisitedNames() {
    Application app;
    FieldNames names;
    app.VisitFields(names);
    return names.names;
}

engine::DataDocument LoadAsset() { return engine::DataDocument::FromYamlFile(assetFile, "assets/Settings/settings.application.yaml"); }

// The loaded document is a temporary that lasts until the end of the Read statement. The record
// returned must therefore own what it took from it.
Application ReadAsset() {
    Application app;
    app.Read(LoadAsset().root());
    return app;
}

// Straight-line distance over red, green and blue. Alpha is left out, so two colours that differ
// only in alpha are 0 apart, while (1, 0, 0) and (1, 0.3, 0) are 0.3 apart.
float Distance(const engine::Color& a, const engine::Color& b) {
    return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b));
}

}  // namespace

// The record's field list is the one every reader of the settings relies on: each name
// exactly once, in this order.
TEST(ApplicationSettings, ListsEveryFieldOnceInDeclaredOrder) {
    const std::vector<std::string> expected = {
        "currentLevel", "stickRotationEase", "stickEndRotationAngle", "releaseStickPercents",
        "pushVelocityModification", "characterSpeedZMax", "characterSpeedYMax", "characterGravity",
        "characterForwardAcceleration", "characterStickChargeTimeMax", "characterDoubleJumpForceY",
        "characterDoubleJumpForceZ", "characterMaxSpeedModification", "characterSpeedModificationNormalizingFactor",
        "characterRunAcceleration", "characterSlideAcceleration", "characterBoostAcceleration", "characterRingBoost",
        "characterMinSlopeToSlide", "characterCubeColors", "characterRespawnBackwardOffset", "characterGapDepthToDie",
        "characterMinPerfectTime", "characterMaxPerfectTime", "botColors", "botNames", "botSpeedModification",
        "botStartMinDelay", "botStartMaxDelay", "playerColor", "perfectParticleTime", "levelMinDistance",
        "levelMaxDistance", "levelDistanceStep", "levelDistanceStepFactor", "levelsCount", "runtimeLevelMaxDistance",
        "ringStartSpawnOffset", "blocksNumberWhereRingSpawned", "generationBlocksDistance", "cleaningBlocksDistance",
        "blocksMinCount", "blocksStepCount", "floorHeightOffset", "floorWidth", "floorHeight", "floorOffsetZ",
        "treesDensityMin", "treesDensityMax", "distanceBetweenTrees", "treesPositionXMin", "treesPositionXMax",
        "treesBorderOffset", "treesBorderLeftOffset", "cameraMenuPosition", "cameraMenuRotation",
        "cameraGamePosition", "cameraGamePerfectPosition", "cameraGameRotation", "cameraPositionDamping",
        "cameraRotationDamping", "cameraMenuFov", "cameraGameFov", "cameraStoreFov",
        "cameraGamePositionTransitionTime", "cameraGameRotationTransitionTime", "cameraGameFovTransitionTime",
        "placeToWinMin", "coinsForPlace", "levelsWithKeysFrequencyMin", "levelsWithKeysFrequencyMax",
        "levelsPerLocation", "levelsWithLuckyBoxFrequency", "skinPercentsForPlace", "chestBestRewardProbability",
        "storeLightDirectional", "storeLightSky", "storeLightEquator", "generationDataOverloads", "blocksIndent",
        "plankFrequency", "isAllObstaclesDeadly", "difficultyStep", "difficultyStart", "minDifficulty",
        "maxDifficulty", "startLevelDistanceSpeedMod", "endLevelDistanceSpeedMod", "minPlayerDistanceSpeedMod",
        "maxPlayerDistanceSpeedMod", "playerDistanceSpeedMultiplier"};
    // Comparing whole vectors catches a missing, extra, repeated or moved name at once. Adding or
    // renaming a field means changing the list above too.
    EXPECT_EQ(VisitedNames(), expected);
}

TEST(ApplicationSettings, AssetAuthorsEveryFieldAndNothingElse) {
    engine::DataDocument doc = LoadAsset();
    const engine::DataNode& root = doc.root();
    ASSERT_TRUE(root.IsMap());
    std::vector<std::string> names = VisitedNames();
    // The comparison runs both ways: this loop finds fields the asset leaves out, the next finds
    // keys that no field reads, such as a misspelt one.
    for (const std::string& name : names) EXPECT_TRUE(root.Find(name) != nullptr) << "not authored: " << name;
    for (const std::string& key : root.keys()) {
        // The class key names the record's type and is not a visited field, so it would be
        // reported as unknown. Its value is checked after the loop.
        if (key == Application::classKey) continue;
        EXPECT_NE(std::find(names.begin(), names.end(), key), names.end()) << "unknown key: " << key;
    }
    EXPECT_EQ(root.Get<std::string>(Application::classKey), Application::className);

    // Reading it warns about nothing: every value has the type its field asks for.
    engine::LogCapture log;
    // Read into a fresh record after the capture has started, so that messages from this read are
    // counted.
    Application app;
    app.Read(root);
    EXPECT_EQ(log.Count(), 0) << log.Text();
    EXPECT_EQ(app.stickRotationEase.keys().size(), 3u);
    EXPECT_EQ(app.botNames.size(), 20u);
}

// Values other parts of the game rely on: a wrong one here breaks a race, not a build.
TEST(ApplicationSettings, AuthoredValuesHoldTogether) {
    Application s = ReadAsset();

    // The time at which a held vault ends. With a charge time of 1 s and a release share of 0.7,
    // for example, it would be 0.7 s, and the perfect window would have to close by then.
    const float vaultTime = s.characterStickChargeTimeMax * s.releaseStickPercents;
    const float minJumpTime = 0.15f;  // the shortest vault a release gives
    // Strictly greater, so the shortest possible vault falls before the window and cannot count as
    // perfect.
    EXPECT_GT(s.characterMinPerfectTime, minJumpTime);
    EXPECT_LT(s.characterMinPerfectTime, s.characterMaxPerfectTime);
    EXPECT_LE(s.characterMaxPerfectTime, vaultTime) << "the vault ends before the perfect window closes";
    const float window = s.characterMaxPerfectTime - s.characterMinPerfectTime;
    EXPECT_GE(window, 0.1f);
    EXPECT_LE(window, 0.4f);

    EXPECT_LT(s.characterGravity, 0.0f);
    EXPECT_GT(s.characterSpeedZMax, 0.0f);
    EXPECT_GT(s.characterForwardAcceleration, 0.0f);
    EXPECT_GT(s.characterMaxSpeedModification, 1.0f);
    EXPECT_GT(s.characterMinSlopeToSlide, 0.0f);
    EXPECT_LT(s.characterMinSlopeToSlide, 1.0f);
    EXPECT_GT(s.characterRespawnBackwardOffset.z, s.blocksIndent) << "a respawn must be able to get back over a gap";

    // The swing's ease runs from rest to the full angle without turning back.
    EXPECT_FLOAT_EQ(s.stickRotationEase.Evaluate(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(s.stickRotationEase.Evaluate(1.0f), 1.0f);
    // Compares 100 neighbouring pairs, the first being 0.01 against 0.00. Equal neighbours pass,
    // so the ease may pause but not fall.
    for (int i = 1; i <= 100; ++i)
        EXPECT_GE(s.stickRotationEase.Evaluate(float(i) / 100.0f), s.stickRotationEase.Evaluate(float(i - 1) / 100.0f)) << i;

    // Three bots each need a colour and a name; colours stay apart from each other and
    // from the player's.
    ASSERT_GE(s.botColors.size(), 3u);
    ASSERT_GE(s.botNames.size(), 3u);
    // Starting j at i + 1 takes each pair once and never compares a colour with itself: three
    // colours give 0-1, 0-2 and 1-2.
    for (size_t i = 0; i < s.botColors.size(); ++i) {
        EXPECT_GT(Distance(s.botColors[i], s.playerColor), 0.3f) << "bot colour " << i;
        for (size_t j = i + 1; j < s.botColors.size(); ++j)
            EXPECT_GT(Distance(s.botColors[i], s.botColors[j]), 0.3f) << "bot colours " << i << " and " << j;
    }
    // A set drops duplicates, so equal sizes mean that no name occurs twice.
    std::set<std::string> names(s.botNames.begin(), s.botNames.end());
    EXPECT_EQ(names.size(), s.botNames.size()) << "bot names repeat";
    EXPECT_EQ(names.count(""), 0u);
    EXPECT_EQ(names.count("You"), 0u) << "the player's racer is called that";
    EXPECT_FALSE(s.characterCubeColors.empty());
    EXPECT_LE(s.botStartMinDelay, s.botStartMaxDelay);

    // One entry per place of the four racers.
    EXPECT_EQ(s.coinsForPlace.size(), 4u);
    EXPECT_EQ(s.skinPercentsForPlace.size(), 4u);
    EXPECT_GT(s.coinsForPlace[0], 0);
    EXPECT_GE(s.placeToWinMin, 1);
    EXPECT_LE(s.placeToWinMin, 4);

    // The starting difficulty has to lie within its limits, and may sit on either of them.
    EXPECT_LE(s.minDifficulty, s.difficultyStart);
    EXPECT_LE(s.difficultyStart, s.maxDifficulty);
    EXPECT_GT(s.difficultyStep, 0.0f);
    EXPECT_LE(s.minPlayerDistanceSpeedMod, s.maxPlayerDistanceSpeedMod);
    EXPECT_GE(s.levelsWithKeysFrequencyMin, 1);
    EXPECT_LE(s.levelsWithKeysFrequencyMin, s.levelsWithKeysFrequencyMax);
    EXPECT_GE(s.levelsWithLuckyBoxFrequency, 1);
    // Fatal when empty, because the loop below would then pass without having checked anything.
    ASSERT_FALSE(s.levelsPerLocation.empty());
    for (int n : s.levelsPerLocation) EXPECT_GT(n, 0);
    EXPECT_GT(s.blocksNumberWhereRingSpawned, 0);
    EXPECT_GT(s.generationBlocksDistance, 0.0f);
    EXPECT_GT(s.cleaningBlocksDistance, 0.0f);
    // At 65 or more the boost would no longer widen the view.
    EXPECT_LT(s.cameraGameFov, 65.0f) << "a boost zooms out to 65";
}

TEST(ApplicationSettings, RemoteParametersOverwriteOnlyTheFieldsTheyName) {
    Application s = ReadAsset();
    // Copied before the parameters are applied, so the untouched fields can be compared with what
    // the asset gave them.
    const Application before = s;
    engine::LogCapture log;
    // Covers a number, a whole list, an integer given for a float field, and a key the record does
    // not have. The list replaces the old one rather than adding to it, and the unknown key is
    // passed over without a log message.
    s.ApplyRemoteParameters(
        R"({"characterSpeedZMax": 0.4, "botNames": ["A", "B", "C"], "blocksIndent": 9, "fieldOfAnotherVersion": 1})");
    EXPECT_FLOAT_EQ(s.characterSpeedZMax, 0.4f);
    EXPECT_EQ(s.botNames, (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_FLOAT_EQ(s.blocksIndent, 9.0f);
    EXPECT_FLOAT_EQ(s.characterGravity, before.characterGravity);
    EXPECT_EQ(s.botColors, before.botColors);
    EXPECT_EQ(s.stickRotationEase.keys().size(), before.stickRotationEase.keys().size());
    EXPECT_EQ(log.Count(), 0) << log.Text();
}

TEST(ApplicationSettings, MissingFieldsKeepTheirDefaults) {
    Application s;
    // Only the class and one field are given, so every other value must be the one the constructor
    // set.
    s.Read(engine::DataDocument::FromYamlText("class: Vantor.Application.Settings.Application\nplaceToWinMin: 2\n", "x.yaml")
               .root());
    Application defaults;
    EXPECT_EQ(s.placeToWinMin, 2);
    EXPECT_FLOAT_EQ(s.characterSpeedZMax, defaults.characterSpeedZMax);
    EXPECT_EQ(s.botNames, defaults.botNames);
    // The built-in defaults have to be usable by themselves: enough colours for three bots and an
    // ease with keys in it.
    EXPECT_GE(defaults.botColors.size(), 3u);
    EXPECT_FALSE(defaults.stickRotationEase.empty());
}

// Numbers the race runs on are checked at load: a value outside the field's range, or one
// that is not a finite number, stops the load with the file, line and key to fix.
TEST(ApplicationSettings, NumbersOutsideTheirRangesAreRefusedNamingFileAndKey) {
    const std::string label = "assets/Settings/settings.application.yaml";
    // The cases start from the real text, so the one changed line is the only thing that should be
    // refused.
    const std::string text = engine::ReadTextFile(assetFile, label);
    auto lineOf = [&](const std::string& key) {
        size_t at = text.find("\n" + key + ":");
        return 2 + std::count(text.begin(), text.begin() + static_cast<long>(at), '\n');
    };
    // The cases cover both ends of a range, NaN, both infinities, a literal too large to be a
    // number at all, and a bad component inside a vector. NaN needs its own message because it
    // compares false with any bound.
    const struct {
        const char* key;
        const char* value;
        const char* expected;
    } cases[] = {
        {"characterDoubleJumpForceZ", "1e9", "expected a value from 0 to 5, got '1e9'"},
        {"characterDoubleJumpForceZ", ".nan", "expected a finite number, got '.nan'"},
        {"characterGravity", ".inf", "expected a finite number, got '.inf'"},
        {"characterGravity", "-.inf", "expected a finite number, got '-.inf'"},
        {"characterSpeedZMax", "1e999", "number 1e999 is out of range"},
        {"generationBlocksDistance", "-1", "expected a value from 0 to 10000, got '-1'"},
        {"releaseStickPercents", "1.5", "expected a value from 0 to 1, got '1.5'"},
        {"placeToWinMin", "0", "expected a value from 1 to 4, got '0'"},
        {"runtimeLevelMaxDistance", "2147483647", "expected a value from 1 to 1000000, got '2147483647'"},
        {"cameraGameFov", "180", "expected a value from 1 to 179, got '180'"},
        {"characterRingBoost", "[0, .nan, 0]", "expected a finite number, got a list"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + ": " + c.value);
        // The leading newline and trailing colon keep the search from matching a longer key that
        // contains this one, or an indented one.
        size_t at = text.find("\n" + std::string(c.key) + ":");
        ASSERT_NE(at, std::string::npos);
        size_t end = text.find('\n', at + 1);
        // Replaces the rest of one line and keeps the newlines on both sides, so the line number
        // worked out from the original text also holds for the changed text.
        std::string changed = text.substr(0, at + 1) + c.key + ": " + c.value + text.substr(end);
        // Parsed outside the try block, so the text must parse and the refusal has to come from
        // Read.
        engine::DataDocument doc = engine::DataDocument::FromYamlText(changed, label);
        Application app;
        std::string expected = label + ":" + std::to_string(lineOf(c.key)) + ": key '" + c.key + "': " + c.expected;
        try {
            app.Read(doc.root());
            // Reached only if Read did not throw. The failure is not fatal, so the remaining cases
            // still run.
            ADD_FAILURE() << "accepted";
        } catch (const engine::DataError& e) {
            // The whole message is compared, so a change to its wording, label or line number
            // fails here.
            EXPECT_EQ(std::string(e.what()), expected);
        }
    }
}

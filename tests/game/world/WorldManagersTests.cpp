/*
 * Drives the location, difficulty, colour scheme and counter managers through direct calls and
 * raised game events, then reads the outcome back from their static fields, the store, and the
 * engine's shared materials and shader globals. SharedWorld comes before any use of that shared
 * state; only the pure level range checks run ahead of it. Managers, settings and stored values
 * outlive a single test, so several tests set their own starting values first or put the old ones
 * back at the end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.hpp"

#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/RenderSettings.hpp"
#include "engine/render/Shader.hpp"
#include "tests/game/world/WorldFixture.hpp"

using namespace vantor::application;
using namespace vantor::application::managers;
using vantor::framework::StorageManager;

TEST(Locations, LevelRangesFollowTheCountsAndTheLastCountRepeats) {
    // Levels count from 1. The first 3 belong to location 0 and the next 5 to location 1; after
    // that the last count, 5, repeats without end, so 9 to 13 give 2 and 14 to 18 give 3. The
    // cases sit on both edges of each range, where an off-by-one would show.
    const std::vector<int> counts{3, 5};
    struct Case {
        int level, absolute;
    } cases[] = {{1, 0}, {3, 0}, {4, 1}, {8, 1}, {9, 2}, {13, 2}, {14, 3}, {18, 3}, {19, 4}};
    for (const Case& c : cases) EXPECT_EQ(LocationsManager::GetAbsoluteLocation(c.level, counts), c.absolute) << c.level;
    // With no counts there is no last count to repeat, so the call must throw instead of returning
    // a location.
    EXPECT_THROW(LocationsManager::GetAbsoluteLocation(1, {}), std::out_of_range);

    world_test::SharedWorld();
    // Plain auto makes a copy here, so the old counts survive the assignment below and can be put
    // back at the end.
    auto saved = world_test::AppSettings().levelsPerLocation;
    world_test::AppSettings().levelsPerLocation = counts;
    ASSERT_EQ(LocationsManager::GetTotalLocationsCount(), 3);
    EXPECT_EQ(LocationsManager::GetLocationForLevel(9), 2);
    // The absolute location keeps growing, while the playable one wraps at the number of
    // locations: level 14 is absolute location 3, and 3 modulo 3 is 0.
    EXPECT_EQ(LocationsManager::GetLocationForLevel(14), 0);
    world_test::AppSettings().levelsPerLocation = saved;
}

TEST(Locations, EachLocationSeesItsOwnMeshVariantUnderTheSharedName) {
    world_test::SharedWorld();
    for (int loc = 0; loc < LocationsManager::GetTotalLocationsCount(); ++loc) {
        auto meshes = LocationsManager::MeshesFor(loc);
        ASSERT_TRUE(meshes.count("Platform.loc_0")) << loc;
        // The loc_0 name is the key in every location, and only the mesh behind it changes. For
        // location 1 the key Platform.loc_0 holds the mesh named Platform.loc_1, and
        // Platform.loc_1 itself is not a key, which is why the loop below starts at 1 and does not
        // skip the current location.
        EXPECT_EQ(meshes.at("Platform.loc_0")->name(), "Platform.loc_" + std::to_string(loc));
        // Other locations' variants are out of reach; untagged meshes are shared.
        for (int other = 1; other < 3; ++other) EXPECT_FALSE(meshes.count("Platform.loc_" + std::to_string(other)));
        EXPECT_TRUE(meshes.count("GroundSlab"));
    }
    // The tag may stand in the middle of a name and have several digits; -1 means untagged, since
    // 0 is a real location.
    EXPECT_EQ(LocationsManager::MeshLocationTag("Tree.loc_12.big"), 12);
    EXPECT_EQ(LocationsManager::MeshLocationTag("Tree"), -1);
    // The index has to be set before LoadMeshes, because the lookups below answer for the location
    // that was current when the meshes were loaded.
    LocationsManager::currentLocationIndex = 1;
    LocationsManager::LoadMeshes();
    EXPECT_EQ(LocationsManager::GetMeshByName("Tree.loc_0")->name(), "Tree.loc_1");
    // An empty name means no mesh and gives null, whereas a name that is not found is an error and
    // throws.
    EXPECT_EQ(LocationsManager::GetMeshByName(""), nullptr);
    EXPECT_THROW(LocationsManager::GetMeshByName("No.Such.Mesh"), std::logic_error);
    // The location's fog reaches the shader globals.
    const auto* l = LocationsManager::GetCurrentLocation();
    engine::Vector4 d = engine::Shader::GetGlobalVector("fogDistances");
    EXPECT_FLOAT_EQ(d.x, l->fogColorLerp.x);
    // The w component carries the width of the intensity range, its upper end minus its lower end,
    // not the upper end itself.
    EXPECT_FLOAT_EQ(d.w, l->fogIntensity.y - l->fogIntensity.x);
}

TEST(Difficulty, StepsOnResultsTakeEffectAtTheNextResetWithinBounds) {
    world_test::SharedWorld();
    auto& s = world_test::AppSettings();
    // Two values are kept: the factor in use and the one waiting for the next Reset. Both are set,
    // or a value left waiting by an earlier test would come in at the first Reset.
    DifficultyManager::difficultyFactor = DifficultyManager::newDifficultyFactor = 1.0f;
    Events::LevelSucceed.Call(3, 2);  // a win but not first: unchanged
    Events::Reset.Call();
    EXPECT_FLOAT_EQ(DifficultyManager::difficultyFactor, 1.0f);
    Events::LevelSucceed.Call(3, 1);
    // Not during the race.
    EXPECT_FLOAT_EQ(DifficultyManager::difficultyFactor, 1.0f);
    // The new factor is stored as soon as the level is won, ahead of the Reset that brings it into
    // play.
    EXPECT_FLOAT_EQ(StorageManager::GetFloat(DifficultyManager::difficultyFactorKey), 1.0f + s.difficultyStep * 0.5f);
    Events::Reset.Call();
    EXPECT_FLOAT_EQ(DifficultyManager::difficultyFactor, 1.0f + s.difficultyStep * 0.5f);
    Events::LevelFailed.Call(3, 4);
    Events::Reset.Call();
    // A failure takes off a whole step while a first place adds only half: 1 + 0.5 step - 1 step =
    // 1 - 0.5 step.
    EXPECT_FLOAT_EQ(DifficultyManager::difficultyFactor, 1.0f - s.difficultyStep * 0.5f);
    EXPECT_FLOAT_EQ(DifficultyManager::GetBotSpeed(2.0f), 2.0f * DifficultyManager::difficultyFactor);
    for (int i = 0; i < 50; ++i) {
        Events::LevelFailed.Call(3, 4);
        Events::Reset.Call();
    }
    EXPECT_FLOAT_EQ(DifficultyManager::difficultyFactor, s.minDifficulty);
    // Wins move half as far as failures, so it takes 100 of them to cover the same 50 steps as the
    // loop above.
    for (int i = 0; i < 100; ++i) {
        Events::LevelSucceed.Call(3, 1);
        Events::Reset.Call();
    }
    EXPECT_FLOAT_EQ(DifficultyManager::difficultyFactor, s.maxDifficulty);
}

TEST(ColorSchemes, ARestartKeepsTheSchemeANewLocationDrawsAgain) {
    world_test::SharedWorld();
    // -1 stands for no saved choice. The stored value and the one in memory are both cleared, so
    // the event below has to draw a scheme.
    StorageManager::SetInt(ColorSchemeManager::lastSavedSchemeKey, -1);
    ColorSchemeManager::lastSavedScheme = -1;
    ColorSchemeManager::currentScheme = nullptr;
    Events::LocationChanged.Call(2);
    const auto* first = ColorSchemeManager::currentScheme;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->locationIndex, 2);
    EXPECT_EQ(StorageManager::GetInt(ColorSchemeManager::lastSavedSchemeKey), first->schemeIndex);
    EXPECT_EQ(ColorSchemeManager::lastSavedScheme, -1) << "forgotten in memory once applied";

    // The scheme's colours are on the shared materials and the scene's lighting.
    auto platforms = engine::Material::Find("Platforms");
    EXPECT_EQ(platforms->color(), first->platformsColor);
    EXPECT_FLOAT_EQ(engine::Material::Find("BridgeFront")->color().a, 0.45f);
    EXPECT_EQ(engine::Material::Find("Background.Ground")->color(), first->floorColor);
    EXPECT_EQ(engine::RenderSettings::ambientSkyColor, first->skyColor);
    EXPECT_EQ(engine::Shader::GetGlobalColor("endColor"), first->fogEndColor);

    // A restart in the same location: the stored choice is read back and kept, whatever
    // the dice say; over many restarts it never changes.
    for (int run = 0; run < 8; ++run) {
        // Imitates a new start of the game: the index comes back from the store and no scheme is
        // applied yet. It must be read again on each run, because applying a scheme resets the
        // value in memory to -1.
        ColorSchemeManager::lastSavedScheme = StorageManager::GetInt(ColorSchemeManager::lastSavedSchemeKey, -1);
        ColorSchemeManager::currentScheme = nullptr;
        Events::LocationChanged.Call(2);
        EXPECT_EQ(ColorSchemeManager::currentScheme, first);
    }
    // A new location draws one of its own and stores it.
    Events::LocationChanged.Call(1);
    EXPECT_EQ(ColorSchemeManager::currentScheme->locationIndex, 1);
    EXPECT_EQ(StorageManager::GetInt(ColorSchemeManager::lastSavedSchemeKey), ColorSchemeManager::currentScheme->schemeIndex);
}

TEST(ColorSchemes, EveryLocationHasTwoSchemesThatDiffer) {
    world_test::SharedWorld();
    for (int loc = 0; loc < LocationsManager::GetTotalLocationsCount(); ++loc) {
        std::vector<const ColorSchemeManager::Scheme*> own;
        // The loop variable must stay a reference: the collected pointers have to point into the
        // manager's own list, not at a copy that ends with each pass.
        for (const auto& s : ColorSchemeManager::schemes)
            if (s.locationIndex == loc) own.push_back(&s);
        // Stops the test here when there are fewer than two, since the lines below index both
        // entries.
        ASSERT_GE(own.size(), 2u) << loc;
        EXPECT_NE(own[0]->fogEndColor, own[1]->fogEndColor);
        EXPECT_NE(own[0]->platformsColor, own[1]->platformsColor);
        EXPECT_NE(own[0]->directionalIntensity, own[1]->directionalIntensity);
    }
}

// A stored counter outside its range (an edited or damaged save) is reported once,
// replaced by the nearest valid value, and the game goes on with it.
TEST(StoredCounters, ValuesOutsideTheirRangeAreReportedOnceAndCorrected) {
    world_test::SharedWorld();
    const int lowest = std::numeric_limits<int>::min(), highest = std::numeric_limits<int>::max();
    const struct {
        int stored, level;
    } levels[] = {{highest, CounterManager::maxLevel}, {lowest, 1}, {-5, 1}, {0, 1}, {1, 1}, {42, 42}};
    for (const auto& c : levels) {
        SCOPED_TRACE(c.stored);
        // The same number goes to both keys, but their lower limits differ: a stored 0 is
        // corrected to level 1, yet is a valid currency.
        StorageManager::SetInt(CounterManager::levelKey, c.stored);
        StorageManager::SetInt(CounterManager::currencyKey, c.stored);
        engine::LogCapture log;
        CounterManager::Load();
        EXPECT_EQ(CounterManager::GetStoredLevel(), c.level);
        EXPECT_EQ(CounterManager::values.currency, std::clamp(c.stored, 0, CounterManager::maxCurrency));
        EXPECT_EQ(StorageManager::GetInt(CounterManager::levelKey), c.level) << "the correction is stored";
        bool outside = c.stored != c.level;
        EXPECT_EQ(log.Contains("saved value 'values.level' = " + std::to_string(c.stored)), outside) << log.Text();
        engine::LogCapture again;
        // The first Load wrote the corrected level back, so this one finds a value inside the
        // range and has nothing to report.
        CounterManager::Load();
        EXPECT_FALSE(again.Contains("values.level")) << "reported once";
        // The level plays: its entry, location and course come out at once.
        EXPECT_GE(DataManager::LevelIndexFor(c.stored, 5), 1);
        // These calls get the raw stored number, not the corrected level, so they must cope with
        // both ends of int themselves.
        EXPECT_LE(DataManager::LevelIndexFor(c.stored, 5), 4);
        EXPECT_GE(LocationsManager::GetAbsoluteLocation(c.stored, {3, 5}), 0);
    }
    // Level 4 opens location 1 and each further 5 levels add one. For the highest int that is 1 +
    // 2147483643 / 5 = 429496729; taking 4 off first keeps the sum within int.
    EXPECT_EQ(LocationsManager::GetAbsoluteLocation(highest, {3, 5}), 1 + (highest - 4) / 5);
    CounterManager::SetStoredLevel(1);
    StorageManager::SetInt(CounterManager::levelKey, 1);
    StorageManager::SetInt(CounterManager::currencyKey, 0);
    CounterManager::Load();

    // Floats: a difficulty outside its bounds, or not a number, is brought back inside.
    auto& s = world_test::AppSettings();
    // NaN needs its own case because each ordered comparison with it is false: a plain clamp would
    // let it through, and the two checks below would then fail. The last value lies exactly on the
    // bound.
    for (float stored : {1e30f, -1e30f, std::nanf(""), s.maxDifficulty}) {
        StorageManager::SetFloat(DifficultyManager::difficultyFactorKey, stored);
        float before = DifficultyManager::difficultyFactor;
        DifficultyManager::difficultyFactor =
            StorageManager::GetFloat(DifficultyManager::difficultyFactorKey, s.difficultyStart, s.minDifficulty, s.maxDifficulty);
        EXPECT_GE(DifficultyManager::difficultyFactor, s.minDifficulty) << stored;
        EXPECT_LE(DifficultyManager::difficultyFactor, s.maxDifficulty) << stored;
        DifficultyManager::difficultyFactor = before;
    }
    // Removes the last value written by the loop, so that later reads fall back to their default.
    StorageManager::Remove(DifficultyManager::difficultyFactorKey);
}

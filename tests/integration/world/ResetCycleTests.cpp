// Twenty reset cycles through the real flow: Menu builds the level for the counter,
// Game runs the course ahead of stand-in racers (the racers themselves come later) and
// cleans it behind them, the level ends at the course length and the counter moves on.
#include <gtest/gtest.h>

#include <cstdio>

#include "framework/managers/PoolsManager.hpp"
#include "game/entities/Element.hpp"
#include "game/managers/StatesManager.hpp"
#include "tests/game/world/WorldFixture.hpp"

using namespace vantor::application;
using namespace vantor::application::managers;

namespace {
size_t PooledCopiesInUse() {
    size_t pooled = 0;
    for (auto* p : vantor::framework::PoolsManager::GetPools<entities::Element>()) pooled += p->GetActiveElements().size();
    return pooled;
}
}  // namespace

TEST(ResetCycle, TwentyLevelsAdvanceTheCounterAndKeepTheCourseBounded) {
    world_test::SharedWorld();
    StatesManager::ResetForTests();
    CounterManager::SetStoredLevel(1);
    float leader = 0, last = 0;
    GenerationManager::leaderPositionZ = [&]() -> std::optional<float> { return leader; };
    GenerationManager::lastPositionZ = [&]() -> std::optional<float> { return last; };
    LevelsManager::playerPositionZ = [&] { return leader; };
    LevelsManager::playerPlace = [] { return 1; };

    size_t maxLive = 0, maxPooled = 0;
    int locationChanges = 0, lastLocation = -1;
    for (int cycle = 0; cycle < 20; ++cycle) {
        int expected = cycle + 1;
        leader = last = 0;
        StatesManager::ChangeState(StatesManager::State::Menu);
        ASSERT_EQ(LevelsManager::GetCurrentLevel(), expected);
        auto* level = DataManager::GetCurrentLevelData();
        ASSERT_EQ(level, DataManager::levelsData[size_t(DataManager::LevelIndexFor(expected, int(DataManager::levelsData.size())))]);
        ASSERT_EQ(LocationsManager::GetCurrentLocationIndex(), LocationsManager::GetLocationForLevel(expected));
        if (LocationsManager::GetCurrentLocationIndex() != lastLocation) ++locationChanges;
        lastLocation = LocationsManager::GetCurrentLocationIndex();
        EXPECT_GT(GenerationManager::LiveElementsCount(), 0u) << "the menu shows the start of the course";

        StatesManager::ChangeState(StatesManager::State::Game);
        int frames = 0;
        while (StatesManager::currentState == StatesManager::State::Game && frames < 20000) {
            leader += 0.32f;
            last = leader - 9.0f;
            Events::Update.Call();
            maxLive = std::max(maxLive, GenerationManager::LiveElementsCount());
            maxPooled = std::max(maxPooled, PooledCopiesInUse());
            ++frames;
        }
        ASSERT_NE(StatesManager::currentState, StatesManager::State::Game) << "level " << expected << " never finished";
        EXPECT_GE(leader, level->GetDistance());
        EXPECT_EQ(CounterManager::GetStoredLevel(), expected + 1);
        // A few frames of the finish screen: the stands keep coming.
        StatesManager::ChangeState(StatesManager::State::Finish);
        for (int i = 0; i < 120; ++i) {
            leader += 0.32f;
            Events::Update.Call();
            maxLive = std::max(maxLive, GenerationManager::LiveElementsCount());
            // Both maxima over the same frames: the stands' frames count for the pools too.
            maxPooled = std::max(maxPooled, PooledCopiesInUse());
        }
    }
    std::printf("reset cycles: 20 levels, %d locations entered, at most %zu live course elements (%zu pooled copies in use)\n",
                locationChanges, maxLive, maxPooled);
    // Generation and cleaning distances bound the course: far fewer pieces than a whole
    // level's worth.
    EXPECT_LT(maxLive, 700u);
    EXPECT_EQ(maxPooled, maxLive);
    EXPECT_GE(locationChanges, 4);
    GenerationManager::leaderPositionZ = nullptr;
    GenerationManager::lastPositionZ = nullptr;
    LevelsManager::playerPositionZ = nullptr;
    LevelsManager::playerPlace = nullptr;
}

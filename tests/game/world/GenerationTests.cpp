#include <gtest/gtest.h>

#include <set>

#include "engine/physics/BoxCollider.hpp"
#include "game/generation/BlocksController.hpp"
#include "game/generation/EnvironmentController.hpp"
#include "game/generation/pickups/Ring.hpp"
#include "game/generation/StaticGenerator.hpp"
#include "game/generation/pickups/Key.hpp"
#include "game/managers/KeysManager.hpp"
#include "game/generation/Tribune.hpp"
#include "game/generation/TribuneViewer.hpp"
#include "tests/game/world/WorldFixture.hpp"

using namespace vantor::application;
using namespace vantor::application::generation;
using managers::GenerationManager;

namespace {

// A controller over blocks made in the test: each block holds static records only.
class TestController : public Controller {
public:
    explicit TestController(bool collidable) {
        if (collidable) owned_.push_back(std::make_unique<CollidableStaticGenerator>(*this));
        else
            owned_.push_back(std::make_unique<StaticGenerator>(*this));
        generator = static_cast<StaticGenerator*>(owned_.back().get());
        AddGenerator(generator);
    }
    const std::vector<BlockData*>& GetBlocksData() override { return list; }
    float GetGenerationDistance() override { return distance; }
    float GetCleaningDistance() override { return 10.0f; }
    std::vector<BlockData*> list;
    float distance = 50.0f;
    StaticGenerator* generator = nullptr;
};

BlockData Block(float length, int pieces, bool collider = false, float height = 0.0f) {
    BlockData b;
    b.name = "test";
    b.settings.length = length;
    b.settings.height = height;
    for (int i = 0; i < pieces; ++i) {
        BlockData::StaticGenerationElementData s;
        s.transformInfo.position = {0, 0, length * (float(i) + 0.5f) / float(pieces)};
        s.collidersInfo.isEnabled = collider;
        s.collidersInfo.size = {1, 1, 1};
        b.staticGenerationElementsData.push_back(s);
    }
    return b;
}

struct RacerPositions {
    float leader = 0, last = 0;
    bool any = false;
    RacerPositions() {
        GenerationManager::leaderPositionZ = [this]() -> std::optional<float> {
            return any ? std::optional<float>(leader) : std::nullopt;
        };
        GenerationManager::lastPositionZ = [this]() -> std::optional<float> {
            return any ? std::optional<float>(last) : std::nullopt;
        };
    }
    ~RacerPositions() {
        GenerationManager::leaderPositionZ = nullptr;
        GenerationManager::lastPositionZ = nullptr;
    }
};

}  // namespace

TEST(Generation, WithNoRacersTheCourseReachesTheGenerationDistanceFromZero) {
    world_test::SharedWorld();
    RacerPositions racers;
    BlockData a = Block(20, 2, false, 1.0f), zero = Block(0, 1), b = Block(20, 1);
    TestController c(false);
    c.list = {&a, &zero, &b, &a, &b, &a, &b};
    c.Reset();
    c.Generate();
    // 20 + 0 + 20 + 20 < 50 is not enough; the fourth non-empty block crosses it.
    EXPECT_EQ(c.currentBlockIndex, 4);
    EXPECT_FLOAT_EQ(c.currentGenerationPosition.z, 60.0f);
    EXPECT_FLOAT_EQ(c.currentGenerationPosition.y, 2.0f) << "heights accumulate";
    ASSERT_EQ(c.generator->elements.size(), 2u + 1u + 1u + 2u);
    // The empty block placed its piece at the position where the next block starts.
    EXPECT_FLOAT_EQ(c.generator->elements[2]->GetPositionZ(), 20.0f);
    EXPECT_FLOAT_EQ(c.generator->elements[4]->GetPositionY(), 1.0f);
    c.Reset();
    EXPECT_TRUE(c.generator->elements.empty());
}

TEST(Generation, PassedElementsGoBackOneWalkAtATime) {
    world_test::SharedWorld();
    RacerPositions racers;
    BlockData a = Block(20, 2);
    TestController c(false);
    c.list = {&a, &a, &a, &a, &a, &a, &a, &a};
    c.Reset();
    c.Generate();
    size_t before = c.generator->elements.size();
    racers.any = true;
    racers.leader = racers.last = 40.0f;
    // Pieces at z 5, 15 and 25 lie more than 10 behind z 40. One walk takes 5, skips 15
    // (it moved into 5's place) and takes 25; the next walk takes 15.
    c.Clear();
    ASSERT_EQ(c.generator->elements.size(), before - 2);
    EXPECT_FLOAT_EQ(c.generator->elements[0]->GetPositionZ(), 15.0f);
    c.Clear();
    EXPECT_EQ(c.generator->elements.size(), before - 3);
    c.Clear();
    EXPECT_EQ(c.generator->elements.size(), before - 3);
    // The leader moving on brings new blocks.
    c.Generate();
    EXPECT_GE(c.currentGenerationPosition.z, racers.leader + c.distance);
}

TEST(Generation, OnlyTheTrackSwitchesCollidersOn) {
    world_test::SharedWorld();
    RacerPositions racers;
    BlockData on = Block(20, 1, true), off = Block(20, 1, false);
    for (bool collidable : {false, true}) {
        TestController c(collidable);
        c.list = {&on, &off};
        c.distance = 30.0f;
        c.Reset();
        c.Generate();
        ASSERT_EQ(c.generator->elements.size(), 2u);
        EXPECT_EQ(c.generator->elements[0]->boxCollider()->enabled(), collidable);
        EXPECT_FALSE(c.generator->elements[1]->boxCollider()->enabled());
        c.Reset();
    }
}

TEST(Generation, AfterTheLastBlockTheStandsRepeatWhileTheLeaderAdvances) {
    world_test::SharedWorld();
    RacerPositions racers;
    managers::DataManager::ChooseLevel(1);
    auto* level = managers::DataManager::GetCurrentLevelData();
    BlocksController c;
    c.Reset();
    c.Generate();
    EXPECT_GE(c.currentGenerationPosition.z, world_test::AppSettings().generationBlocksDistance);
    racers.any = true;
    racers.leader = racers.last = level->GetDistance() + 200.0f;
    c.Generate();
    c.Clear();
    int blocks = static_cast<int>(level->extendedData.size());
    EXPECT_GT(c.currentBlockIndex, blocks + 3);
    EXPECT_EQ(c.GetCurrentBlockData(), level->tribune);
    // The stands' crowd: about a quarter turns up.
    size_t shown = 0, all = 0;
    for (auto* e : c.dynamicGenerator->elements)
        if (auto* t = dynamic_cast<Tribune*>(e))
            for (auto* v : t->viewers()) {
                ++all;
                shown += v->gameObject().activeSelf() ? 1 : 0;
            }
    ASSERT_GT(all, 100u);
    EXPECT_NEAR(double(shown) / double(all), 0.25, 0.1);
    c.Reset();
}

// However far ahead the leader is (an extreme tuning value once flung a racer out of
// reach and the stands were added forever in one frame), one frame places a bounded
// number of blocks and the rest follow frame by frame.
TEST(Generation, OneFramePlacesABoundedNumberOfBlocks) {
    world_test::SharedWorld();
    RacerPositions racers;
    managers::DataManager::ChooseLevel(1);
    BlocksController c;
    c.Reset();
    racers.any = true;
    racers.leader = 1e9f;
    racers.last = 0.0f;
    c.Generate();
    EXPECT_EQ(c.currentBlockIndex, Controller::maxBlocksPerGenerate);
    c.Generate();
    EXPECT_EQ(c.currentBlockIndex, 2 * Controller::maxBlocksPerGenerate);
    c.Reset();
}

// Building a level counts its rings (those of the blocks where rings may spawn), so the
// rings the player collects are counted against a real total.
TEST(Generation, BuildingALevelCountsItsRingsForTheRingManager) {
    world_test::SharedWorld();
    RacerPositions racers;
    const auto& s = world_test::AppSettings();
    RingManager::Initialise(s.ringStartSpawnOffset, s.blocksNumberWhereRingSpawned);
    int withRings = 0;
    for (int levelNumber : {24, 25, 28, 30}) {
        SCOPED_TRACE(levelNumber);
        managers::DataManager::ChooseLevel(levelNumber);
        const auto& blocks = managers::DataManager::GetCurrentLevelData()->extendedData;
        int expected = 0;
        for (size_t i = 0; i < blocks.size(); ++i)
            if (RingManager::IsRingSpawnAllowed(static_cast<int>(i))) expected += blocks[i]->settings.ringsAmount;
        RingManager::ringsInLevel = -1;
        BlocksController c;
        c.Reset();
        EXPECT_EQ(RingManager::ringsInLevel, expected);
        if (expected == 0) continue;
        ++withRings;
        Events::PostReset.Call();
        Events::RingCollected.Call();
        EXPECT_EQ(RingManager::GetRingsCollectedAmount(), 1) << "a collected ring counts";
        c.Reset();
    }
    EXPECT_GT(withRings, 0) << "some ring level places its rings where they may spawn";
    RingManager::Shutdown();
}

// Every start block places the course key, which goes straight back to its pool on a
// level that gives none. It must not stay in the generator's list: the pool hands the
// same copy out again, and the stale entry would later return the live one.
TEST(Generation, AnElementThatGoesBackWhileBeingMadeIsNotKept) {
    world_test::SharedWorld();
    RacerPositions racers;
    const int keys = managers::KeysManager::keysCount;
    managers::KeysManager::keysCount = managers::KeysManager::keysMax;  // a full set: no key is offered
    for (int levelNumber : {1, 2, 3}) {
        SCOPED_TRACE(levelNumber);
        managers::DataManager::ChooseLevel(levelNumber);
        BlocksController c;
        c.Reset();
        racers.any = true;
        racers.leader = racers.last = 0.0f;
        for (int i = 0; i < 4; ++i) c.Generate();
        ASSERT_FALSE(c.dynamicGenerator->elements.empty());
        std::set<DynamicGenerationElement*> seen;
        for (auto* e : c.dynamicGenerator->elements) {
            EXPECT_EQ(dynamic_cast<Key*>(e), nullptr) << "a key was kept";
            EXPECT_TRUE(e->isCreated() && e->gameObject().activeSelf());
            EXPECT_TRUE(seen.insert(e).second) << "one copy kept twice";
        }
        c.Reset();
    }
    managers::KeysManager::keysCount = keys;
}

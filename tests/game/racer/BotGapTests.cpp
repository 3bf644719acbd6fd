// A bot on the racer's small course meets gaps laid out as in our blocks: the trigger
// volume's top 2 units under the running surface. It must see the hole, take off near
// the edge rather than at first sight, and land on the far side.
#include <algorithm>

#include "framework/managers/PoolsManager.hpp"
#include "game/entities/bots/Bot.hpp"
#include "game/generation/obstacles/PassiveObstacle.hpp"
#include "game/entities/pole/Stick.hpp"
#include "game/entities/pole/StickPart.hpp"
#include "game/entities/pole/StickSpawner.hpp"
#include "game/managers/CharactersManager.hpp"
#include "game/managers/DifficultyManager.hpp"
#include "tests/game/racer/RacerFixture.hpp"

namespace racer_test {

using entities::Bot;

class BotGapFixture : public RacerFixture {
protected:
    void SetUp() override {
        RacerFixture::SetUp();
        managers::CharactersManager::characters.clear();
        managers::CharactersManager::playerProvider = nullptr;
        managers::DifficultyManager::difficultyFactor = 1.0f;
    }
    void TearDown() override {
        for (Bot* b : bots) b->Destroy();
        bots.clear();
        managers::CharactersManager::characters.clear();
        RacerFixture::TearDown();
    }
    // A gap from z0 to z1 as our blocks author it: the volume's top at y = -2.
    void BlockGap(float z0, float z1) {
        auto& go = Box("Gap", "Interactable", {0, -9.0f, (z0 + z1) * 0.5f}, {12, 14, z1 - z0}, Vector3(0.0f), true);
        go.AddComponent<generation::Gap>();
    }
    Bot& SpawnBot(float x) {
        Bot* b = vantor::framework::PoolsManager::CreateElement<Bot>();
        EXPECT_NE(b, nullptr);
        bots.push_back(b);
        b->SetStartPosition({x, 0, 0});
        physics->SyncTransforms();
        b->SetState<Character::Idle>();
        // No vaults or air jumps at random moments: only the look-ahead decides here.
        b->randomJumpChance = 0.0f;
        b->doubleJumpChance = 0.0f;
        b->SwitchState<Bot::Run>();
        return *b;
    }
    std::vector<Bot*> bots;
};

TEST_F(BotGapFixture, SeesAGapUnderTheSurfaceAndVaultsItFromNearTheEdge) {
    Ground(-10, 40);
    BlockGap(40, 46);
    Ground(46, 120);
    EventLog log;
    for (int seed : {1, 2, 3, 4}) {
        SCOPED_TRACE(seed);
        engine::Random::Global().Seed(seed);
        Bot& b = SpawnBot(-1.5f);
        float plantZ = -1.0f, endAtPlant = -1.0f;
        bool sawGap = false;
        for (int i = 0; i < 400 && !In<Character::Dead>(b) && b.transform().position().z < 70.0f; ++i) {
            Frame();
            if (auto* run = dynamic_cast<Bot::Run*>(b.currentState()); run && run->gapAhead) sawGap = true;
            if (plantZ < 0 && In<Character::Vault>(b)) {
                plantZ = b.transform().position().z;
                endAtPlant = b.stickSpawner->currentStick->stickEnd->transform().position().z;
            }
        }
        EXPECT_TRUE(sawGap) << "the look-ahead finds the gap volume below the running surface";
        ASSERT_GT(plantZ, 0.0f) << "the bot vaults the gap";
        // Not at first sight (up to 12 units ahead) but with the pole's far end near the edge.
        EXPECT_LT(40.0f - plantZ, 9.0f);
        EXPECT_GE(40.0f - endAtPlant, 0.0f) << "the pole is planted on this side of the hole";
        EXPECT_LE(40.0f - endAtPlant, Bot::plantLeadMax + 0.5f);
        EXPECT_FALSE(In<Character::Dead>(b));
        EXPECT_GT(b.transform().position().z, 46.0f) << "the vault carries it across";
        b.Destroy();
        bots.clear();
    }
    EXPECT_EQ(std::count(log.names.begin(), log.names.end(), "CharacterDied"), 0);
}

TEST_F(BotGapFixture, WithoutAPoleItHopsTheGapFromCloseToTheEdge) {
    Ground(-10, 40);
    BlockGap(40, 46);
    Ground(46, 120);
    Bot& b = SpawnBot(-1.5f);
    b.autoStickSpawn = false;
    b.stickSpawner->Reset();
    float jumpZ = -1.0f;
    for (int i = 0; i < 400 && !In<Character::Dead>(b) && b.transform().position().z < 60.0f; ++i) {
        Frame();
        if (jumpZ < 0 && In<Character::Fall>(b)) jumpZ = b.transform().position().z;
    }
    ASSERT_GT(jumpZ, 0.0f);
    EXPECT_GE(40.0f - jumpZ, Bot::jumpLeadMin - 0.5f);
    EXPECT_LE(40.0f - jumpZ, Bot::jumpLeadMax + 0.5f);
    EXPECT_FALSE(In<Character::Dead>(b));
    EXPECT_GT(b.transform().position().z, 46.0f);
}

// Pins, boxes and loose shafts are all passive obstacles: a bot runs through them
// rather than vaulting each one.
TEST_F(BotGapFixture, RunsThroughEveryKindOfPassiveObstacle) {
    Ground(-10, 120);
    for (float z : {20.0f, 32.0f, 44.0f, 56.0f}) {
        for (float x : {-3.0f, -1.5f, 0.0f, 1.5f, 3.0f}) {
            auto& pin = Box("Pin", "Interactable", {x, 0.6f, z}, {0.5f, 1.2f, 0.5f});
            if (z == 32.0f) pin.AddComponent<generation::Box>();
            else if (z == 44.0f)
                pin.AddComponent<generation::RotatingShaftPassive>();
            else
                pin.AddComponent<generation::BowlingPin>();
        }
    }
    physics->SyncTransforms();
    Bot& b = SpawnBot(-1.5f);
    int vaults = 0;
    bool wasVaulting = false;
    for (int i = 0; i < 600 && !In<Character::Dead>(b) && b.transform().position().z < 70.0f; ++i) {
        Frame();
        bool vaulting = In<Character::Vault>(b);
        if (vaulting && !wasVaulting) ++vaults;
        wasVaulting = vaulting;
    }
    EXPECT_EQ(vaults, 0);
    EXPECT_FALSE(In<Character::Dead>(b));
    EXPECT_GT(b.transform().position().z, 60.0f) << "it ran the whole row";
}

}  // namespace racer_test

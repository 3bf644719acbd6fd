// The racer's movement model on fixture courses: run-up, gravity, slopes, the vault's
// launch, perfect releases, air jumps, gaps and respawns, the finish and turn zones.
#include <cmath>

#include "engine/physics/Collider.hpp"
#include "game/entities/characters/CharacterStates.hpp"
#include "game/entities/pole/Stick.hpp"
#include "game/entities/pole/StickSpawner.hpp"
#include "game/managers/CharactersManager.hpp"
#include "game/managers/PlayerManager.hpp"
#include "tests/game/racer/RacerFixture.hpp"

namespace racer_test {
namespace {

using State_ = StatesManager::State;

TEST_F(RacerFixture, RunUpFromAStandstillFollowsTheAccelerationAndTheSpeedModification) {
    Ground(-20, 400);
    Player& p = SpawnPlayer({4.5f, 0, 0}, false);
    Events::GameState.Call();
    ASSERT_TRUE(In<Player::Run>(p));
    const auto& s = Settings();
    // The same per-frame recurrence, written out: the modification lerps up once per
    // frame (before the move), the speed steps towards its target, then the move.
    float z = 0, speed = 0, mod = 0;
    for (int frame = 1; frame <= 120; ++frame) {
        Frame();
        mod = mod + (1.0f - mod) * s.characterRunAcceleration;
        speed = std::min(s.characterSpeedZMax, speed + s.characterForwardAcceleration);
        z += speed * mod;
        if (frame == 1 || frame == 32 || frame == 60 || frame == 120) {
            SCOPED_TRACE(frame);
            EXPECT_NEAR(p.transform().position().z, z, 1e-3f * float(frame));
            EXPECT_NEAR(p.currentSpeed.z, speed, 1e-4f);
            EXPECT_NEAR(p.zSpeedModification, mod, 1e-4f);
        }
    }
    EXPECT_FLOAT_EQ(p.currentSpeed.z, s.characterSpeedZMax);
    EXPECT_NEAR(p.transform().position().y, 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(p.transform().position().x, 4.5f);
}

TEST_F(RacerFixture, GravityPullsDownByItsStepUntilTheFallSpeedCap) {
    Player& p = SpawnPlayer({4.5f, 200, 0}, false);
    Events::GameState.Call();
    Frame();
    ASSERT_TRUE(In<Player::Fall>(p));
    float previous = p.currentSpeed.y;
    EXPECT_NEAR(previous, Settings().characterGravity, 1e-5f);
    for (int i = 0; i < 80; ++i) {
        Frame();
        float step = p.currentSpeed.y - previous;
        if (previous > Character::maxFallSpeed - Settings().characterGravity) {
            EXPECT_NEAR(step, Settings().characterGravity, 1e-5f) << "frame " << i;
        }
        previous = p.currentSpeed.y;
    }
    EXPECT_FLOAT_EQ(p.currentSpeed.y, Character::maxFallSpeed);
    float y = p.transform().position().y;
    Frame();
    EXPECT_NEAR(p.transform().position().y, y + Character::maxFallSpeed, 1e-3f);
}

TEST_F(RacerFixture, LandingOnGroundSteeperThanTheSlideSlopeEntersSlide) {
    struct Case {
        float degrees;
        bool slides;
    };
    for (Case c : {Case{8.0f, false}, Case{30.0f, true}}) {
        SCOPED_TRACE(c.degrees);
        TearDown();
        SetUp();
        // A slope falling away along +z.
        Box("Slope", "Ground", {0, -5, 10}, {12, 1, 60}, {c.degrees, 0, 0});
        Player& p = SpawnPlayer({4.5f, 12, 6}, false);
        Events::GameState.Call();
        EventLog log;
        Frame();
        int guard = 0;
        while (In<Player::Fall>(p) && guard++ < 600) Frame();
        EXPECT_EQ(In<Player::Slide>(p), c.slides);
        EXPECT_EQ(In<Player::Run>(p), !c.slides);
        EXPECT_EQ(log.names, std::vector<std::string>{"CharacterLanded"});
    }
}

TEST_F(RacerFixture, VaultLaunchCapsForwardBeforeTheMultiplierAndUpwardAfterIt) {
    const auto& m = Settings().pushVelocityModification;
    struct Case {
        Vector3 measured;
        int seriesBefore;
        float timer;  // seconds on the pole
        Vector3 launch;
    };
    const Case cases[] = {
        {{0.0f, 0.1f, 0.25f}, 0, 0.2f, {0.0f, 0.1f * m.y, 0.25f * m.z}},
        // Forward above the cap is cut to 0.3 first, so the launch exceeds 0.3.
        {{0.0f, 0.1f, 0.5f}, 0, 0.2f, {0.0f, 0.1f * m.y, 0.3f * m.z}},
        // Upward is cut after the multiplier.
        {{0.0f, 0.3f, 0.2f}, 0, 0.2f, {0.0f, 0.6f, 0.2f * m.z}},
        // The third perfect vault in a row: +0.2 up, +0.5 forward.
        {{0.0f, 0.1f, 0.2f}, 2, 0.4f, {0.0f, 0.1f * (m.y + 0.2f), 0.2f * (m.z + 0.5f)}},
        // The first perfect vault of a series gets no bonus.
        {{0.0f, 0.1f, 0.2f}, 0, 0.4f, {0.0f, 0.1f * m.y, 0.2f * m.z}},
    };
    Player& p = SpawnPlayer({4.5f, 30, 0}, false);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.measured.y << " " << c.measured.z << " series " << c.seriesBefore);
        managers::PerfectModeManager::OnReset();
        for (int i = 0; i < c.seriesBefore; ++i) managers::PerfectModeManager::OnPlayerVaulted(true);
        p.SwitchState<Player::Vault>();
        auto* vault = p.GetState<Player::Vault>();
        vault->velocity = c.measured;
        vault->inStateTimer = c.timer;
        p.SwitchState<Character::Fall>();
        EXPECT_NEAR(p.currentSpeed.y, c.launch.y, 1e-5f);
        EXPECT_NEAR(p.currentSpeed.z, c.launch.z, 1e-5f);
    }
}

TEST_F(RacerFixture, AReleaseInsideTheWindowIsPerfectAndEdgesAreNot) {
    struct Case {
        float timer;
        bool perfect;
    };
    const auto& s = Settings();
    Player& p = SpawnPlayer({4.5f, 30, 0}, false);
    for (Case c : {Case{0.2f, false}, Case{0.4f, true}, Case{s.characterMinPerfectTime, false},
                   Case{s.characterMaxPerfectTime, false}, Case{0.52f, false}}) {
        SCOPED_TRACE(c.timer);
        EventLog log;
        p.SwitchState<Player::Vault>();
        p.GetState<Player::Vault>()->inStateTimer = c.timer;
        p.SwitchState<Character::Fall>();
        EXPECT_EQ(log.vaults, std::vector<bool>{c.perfect});
    }
}

TEST_F(RacerFixture, APlantedPoleCarriesTheRacerAndAReleaseInTheWindowIsPerfect) {
    Ground(-20, 400);
    Player& p = SpawnPlayer({4.5f, 0, 0}, true);
    Events::GameState.Call();
    Frame(90);
    ASSERT_TRUE(p.haveStick());
    EventLog log;
    float z0 = p.transform().position().z;
    Events::PointerDown.Call();
    ASSERT_TRUE(In<Player::Vault>(p));
    float top = 0;
    for (int i = 0; i < 24; ++i) {
        Frame();
        top = std::max(top, p.transform().position().y);
    }
    EXPECT_GT(top, 0.8f) << "the swing lifts the racer";
    Events::PointerUp.Call();
    ASSERT_TRUE(In<Player::Fall>(p));
    EXPECT_EQ(log.vaults, std::vector<bool>{true});
    EXPECT_FALSE(p.haveStick()) << "the pole is dropped on leaving the vault";
    EXPECT_GT(p.currentSpeed.y, 0.2f);
    int guard = 0;
    while (!In<Player::Run>(p) && guard++ < 600) {
        Frame();
        top = std::max(top, p.transform().position().y);
    }
    EXPECT_TRUE(In<Player::Run>(p));
    EXPECT_GT(top, 4.0f);
    EXPECT_GT(p.transform().position().z - z0, 12.0f) << "a vault carries the racer well forward";
    EXPECT_EQ(log.names.front(), "CharacterStickGroundHit");
}

int g_bends = 0;
void CountBend(Character*) { ++g_bends; }

// The plant bends the pole: its ends tilt into the swing (-15 and +15, then 10 more over
// 0.3 of the swing, the far end back over the next 0.4) and the bend is announced once.
// A held hand end settles back at its rest tilt; a dropped pole's is left alone.
TEST_F(RacerFixture, ThePlantTiltsThePolesEndsIntoTheBendAndAHeldHandEndSettlesAtRest) {
    Ground(-20, 400);
    Player& p = SpawnPlayer({4.5f, 0, 0}, true);
    Events::GameState.Call();
    Frame(150);
    ASSERT_TRUE(p.haveStick());
    entities::Stick* stick = p.stickSpawner->currentStick;
    EXPECT_NEAR(stick->stickStartTilt(), entities::Stick::stickStartRestTilt, 0.05f) << "carried, it rests";
    g_bends = 0;
    Events::CharacterStickBendStarted += vantor::framework::Function<&CountBend>();
    Events::PointerDown.Call();
    ASSERT_TRUE(In<Player::Vault>(p));
    EXPECT_EQ(g_bends, 1);
    EXPECT_FLOAT_EQ(stick->stickStartTilt(), -15.0f);
    EXPECT_FLOAT_EQ(stick->stickEndTilt(), 15.0f);
    const int third = int(0.3f * Settings().characterStickChargeTimeMax * 60.0f + 0.5f);
    Frame(third);
    EXPECT_NEAR(stick->stickEndTilt(), 25.0f, 0.5f);
    EXPECT_LT(stick->stickStartTilt(), -20.0f) << "turned further in, against the pull back to rest";
    Frame(8);
    EXPECT_LT(stick->stickEndTilt(), 24.0f) << "the far end springs back";
    EXPECT_EQ(g_bends, 1);
    Events::CharacterStickBendStarted -= vantor::framework::Function<&CountBend>();
    Events::PointerUp.Call();
    ASSERT_FALSE(p.haveStick());
    const float dropped = stick->stickStartTilt();
    Frame(30);
    EXPECT_FLOAT_EQ(stick->stickStartTilt(), dropped);
}

TEST_F(RacerFixture, ThreePerfectVaultsInARowSwitchPerfectModeOnOnce) {
    EventLog log;
    for (bool perfect : {true, true, true, true, false, false}) managers::PerfectModeManager::OnPlayerVaulted(perfect);
    EXPECT_EQ(log.series, (std::vector<int>{1, 2, 3, 4, 0}));
    EXPECT_EQ(log.names, (std::vector<std::string>{"PlayerPerfectSeriesChanged", "PlayerPerfectSeriesChanged",
                                                   "PlayerPerfectModeEnabled", "PlayerPerfectSeriesChanged",
                                                   "PlayerPerfectSeriesChanged", "PlayerPerfectModeDisabled",
                                                   "PlayerPerfectSeriesChanged"}));
    EXPECT_FALSE(managers::PerfectModeManager::IsPerfectModeOn());
}

TEST_F(RacerFixture, ThePlayersDeathEndsThePerfectSeriesAndItsPlaceCountsFromTheRespawn) {
    // The third perfect vault flies short into a gap: the banner must not go on saying
    // "PERFECT x3", and the place must not stay first while the racer lies in the hole.
    Ground(-60, 20);
    GapVolume(20, 40);
    Ground(40, 120);
    Player& p = SpawnPlayer({4.5f, 0, 0}, false);
    Player& other = SpawnPlayer({1.5f, 0, -4.0f}, false);
    managers::PlayerManager::currentPlayer = &p;
    managers::CharactersManager::characters = {&p, &other};
    for (int i = 0; i < 3; ++i) managers::PerfectModeManager::OnPlayerVaulted(true);
    ASSERT_TRUE(managers::PerfectModeManager::IsPerfectModeOn());
    Events::GameState.Call();
    EventLog log;
    int guard = 0;
    while (!In<Player::Dead>(p) && guard++ < 900) {
        Frame();
        managers::CharactersManager::OnUpdate();
    }
    ASSERT_TRUE(In<Player::Dead>(p));
    EXPECT_EQ(log.series, (std::vector<int>{0}));
    EXPECT_NE(std::find(log.names.begin(), log.names.end(), "PlayerPerfectModeDisabled"), log.names.end());
    EXPECT_FALSE(managers::PerfectModeManager::IsPerfectModeOn());
    // The other racer runs four units behind; the dead player will come back behind it,
    // so it is second already.
    EXPECT_GT(p.transform().position().z, other.transform().position().z);
    managers::CharactersManager::OnUpdate();
    EXPECT_EQ(managers::CharactersManager::GetCharacterPosition(&p), 2);
    // A bot's death touches nothing of the player's series.
    managers::PerfectModeManager::OnPlayerVaulted(true);
    log.series.clear();
    Events::CharacterDied.Call(&other);
    EXPECT_TRUE(log.series.empty());
    managers::CharactersManager::characters.clear();
    managers::PlayerManager::currentPlayer = nullptr;
}

TEST_F(RacerFixture, TheAirJumpIsRefusedWhenPushedBackwards) {
    Player& p = SpawnPlayer({4.5f, 50, 0}, false);
    Events::GameState.Call();
    Frame();
    ASSERT_TRUE(In<Player::Fall>(p));
    struct Case {
        float speedZ;
        bool jumps;
    };
    for (Case c : {Case{-0.3f, false}, Case{0.1f, true}}) {
        SCOPED_TRACE(c.speedZ);
        p.isJumpAvailable = true;
        p.currentSpeed = Vector3(0, -0.2f, c.speedZ);
        EventLog log;
        Events::PointerDown.Call();
        Events::PointerUp.Call();
        EXPECT_EQ(!log.names.empty(), c.jumps);
        EXPECT_EQ(p.isJumpAvailable, !c.jumps);
        if (c.jumps) EXPECT_FLOAT_EQ(p.currentSpeed.y, Settings().characterDoubleJumpForceY);
        else
            EXPECT_FLOAT_EQ(p.currentSpeed.z, c.speedZ);
    }
}

TEST_F(RacerFixture, AGapDeathPutsTheRacerBackAtLeastTheBackwardOffsetBehind) {
    Ground(-60, 20);
    GapVolume(20, 40);
    Ground(40, 120);
    Player& p = SpawnPlayer({4.5f, 0, 0}, false);
    Events::GameState.Call();
    EventLog log;
    int guard = 0;
    while (std::find(log.names.begin(), log.names.end(), "CharacterDiedFromGap") == log.names.end() && guard++ < 900)
        Frame();
    ASSERT_TRUE(In<Player::Dead>(p));
    EXPECT_FALSE(p.isControlAvaliable) << "a gap death takes control away until the respawn";
    float deathZ = p.transform().position().z;
    EXPECT_GT(deathZ, 20.0f);
    EXPECT_LT(p.transform().position().y, -Settings().characterGapDepthToDie + 0.5f);
    // The racer keeps falling, visible, for one second.
    float y = p.transform().position().y;
    Frame(30);
    EXPECT_LT(p.transform().position().y, y);
    Frame(31);
    ASSERT_NE(std::find(log.names.begin(), log.names.end(), "CharacterWarped"), log.names.end());
    EXPECT_TRUE(p.isControlAvaliable);
    EXPECT_TRUE(In<Player::Fall>(p));
    const Vector3& off = Settings().characterRespawnBackwardOffset;
    EXPECT_LE(p.transform().position().z, deathZ - off.z);
    EXPECT_LT(p.transform().position().z, 20.0f - off.z + 2.5f) << "the hole behind pushes the search back further";
    EXPECT_NEAR(p.transform().position().y, off.y, 0.05f);
    guard = 0;
    while (!In<Player::Run>(p) && guard++ < 300) Frame();
    EXPECT_TRUE(In<Player::Run>(p)) << "the racer drops onto the found ground and runs again";
    EXPECT_NEAR(p.zSpeedModification, Settings().characterRunAcceleration, 0.2f);
}

TEST_F(RacerFixture, TheRespawnSearchExtendsPastAHoleBehind) {
    const float oz = Settings().characterRespawnBackwardOffset.z;
    struct Case {
        float holeAt;  // walked distance of the first probe over the hole
        float expectedWalk;
    };
    // A hole met at w < oz extends the search to oz + w; one met at w >= oz ends it there
    // (the last good probe is used, as nothing was hit).
    const Case cases[] = {{5.0f, oz + 5.0f}, {2.5f, oz + 2.5f}, {oz, oz - 2.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.holeAt);
        TearDown();
        SetUp();
        const float z = 100.0f;
        // Ground everywhere but a 1.5-unit hole at z - holeAt.
        Ground(0, z - c.holeAt - 0.75f);
        Ground(z - c.holeAt + 0.75f, 150);
        Player& p = SpawnPlayer({4.5f, 0, z}, false);
        physics->SyncTransforms();
        Vector3 r = p.CalculateRespawnPoint();
        EXPECT_NEAR(r.z, z - c.expectedWalk, 1e-3f);
        EXPECT_NEAR(r.y, Settings().characterRespawnBackwardOffset.y, 1e-3f);
    }
}

TEST_F(RacerFixture, ARespawnIsNeverOnTheRimOfAPlatformAndTheRacerLandsThere) {
    // The search's last probe (oz behind) falls on the front rim of a platform, just
    // inside it, on its edge or just outside: the physics margin makes a ray there hit.
    const float oz = Settings().characterRespawnBackwardOffset.z;
    for (float rim : {-0.02f, 0.0f, 0.02f, 0.3f}) {
        SCOPED_TRACE(rim);
        TearDown();
        SetUp();
        const float z = 100.0f, edge = z - oz + rim;
        Ground(0, edge - 20.0f);
        Ground(edge, 150);
        Player& p = SpawnPlayer({4.5f, 0, z}, false);
        Vector3 r = p.CalculateRespawnPoint();
        for (float dz : {-0.6f, 0.0f, 0.6f}) {
            engine::RaycastHit hit;
            EXPECT_TRUE(physics->Raycast(r + Vector3(0, 1, dz), Vector3(0, -1, 0), hit, 10.0f,
                                         engine::Layers::GetMask({"Ground"})))
                << "no ground under the racer's footprint at " << r.z + dz;
        }
        p.Warp(r);
        Frame(60);
        EXPECT_TRUE(In<Player::Run>(p)) << "the racer put back at " << r.z << " never landed";
        EXPECT_NEAR(p.transform().position().y, 0.0f, 0.05f);
    }
}

TEST_F(RacerFixture, FinishingHappensOnceAtTheLengthAndTheRacerCoastsToAStop) {
    levelLength = 40;
    Ground(-20, 200);
    Player& p = SpawnPlayer({4.5f, 0, 0}, false);
    Events::GameState.Call();
    int finishedEntries = 0;
    auto handler = entities::StateMachine::StateChanged::Lambda(this, [&](entities::State*, entities::State* next) {
        if (dynamic_cast<Character::Finished*>(next)) ++finishedEntries;
    });
    p.AddStateChanged(handler);
    int guard = 0;
    while (!p.isFinished && guard++ < 900) Frame();
    EXPECT_TRUE(In<Player::Finished>(p));
    EXPECT_GT(p.transform().position().z, levelLength);
    EXPECT_LT(p.transform().position().z, levelLength + 1.0f);
    Frame(60);
    EXPECT_NEAR(p.zSpeedModification, 0.0f, 1e-4f) << "the speed modification falls to 0 over one second";
    float z = p.transform().position().z;
    Frame(60);
    EXPECT_NEAR(p.transform().position().z, z, 1e-4f) << "stopped";
    EXPECT_NEAR(p.transform().position().y, 0.0f, 1e-3f) << "still on the ground";
    EXPECT_EQ(finishedEntries, 1);
    p.RemoveStateChanged(handler);
}

TEST_F(RacerFixture, TheCheeringRacerLetsItsPoleGoAndDroppedPolesLeaveTheCourseSoon) {
    levelLength = 40;
    Ground(-20, 200);
    Player& p = SpawnPlayer({4.5f, 0, 0}, true);
    Events::GameState.Call();
    Frame(2);
    ASSERT_TRUE(p.haveStick());
    entities::Stick* pole = p.stickSpawner->currentStick;
    int guard = 0;
    while (!p.isFinished && guard++ < 900) Frame();
    ASSERT_TRUE(In<Player::Finished>(p));
    EXPECT_FALSE(p.haveStick()) << "both hands go up: a held pole would stand through the head";
    EXPECT_TRUE(pole->gameObject().activeSelf()) << "the pole falls first";
    Frame(int(entities::Stick::droppedLifetime * 60.0f) + 2);
    EXPECT_FALSE(pole->gameObject().activeSelf()) << "a dropped pole goes back to its pool";
}

TEST_F(RacerFixture, ATurnZoneEndsOnTheExactEndHeading) {
    struct Case {
        float endAngle;
        float expectedHeading;
    };
    for (Case c : {Case{90.0f, 90.0f}, Case{-60.0f, 300.0f}}) {
        SCOPED_TRACE(c.endAngle);
        TearDown();
        SetUp();
        Box("Floor", "Ground", {0, -0.5f, 0}, {200, 1, 200});
        auto& zoneGo = Box("Turn", "Interactable", {0, 1, 10.5f}, {12, 2, 1}, Vector3(0.0f), true);
        auto& zone = zoneGo.AddComponent<generation::TurnZone>();
        zoneGo.transform().SetPosition({0, 0, 10});
        zone.SetFields(20.0f, c.endAngle);
        Player& p = SpawnPlayer({4.5f, 0, 0}, false);
        Events::GameState.Call();
        int guard = 0;
        while (!p.lastTurnZone && guard++ < 200) Frame();
        ASSERT_EQ(p.lastTurnZone, &zone) << "the body touched the zone";
        guard = 0;
        while (p.lastTurnZone && guard++ < 900) Frame();
        ASSERT_EQ(p.lastTurnZone, nullptr);
        float heading = std::fmod(p.currentAngleY + 360.0f, 360.0f);
        EXPECT_FLOAT_EQ(heading, c.expectedHeading);
        // Lane 3 follows a radius 4.5 smaller in a right turn, 4.5 larger in a left one.
        float r = 20.0f - 4.5f * (c.endAngle > 0 ? 1.0f : -1.0f);
        Vector3 end = Vector3(0, 0, 10) + generation::TurnZone::CalculatePointOnCircle(c.endAngle, r) + Vector3(4.5f, 0, 0);
        EXPECT_NEAR(p.transform().position().x, end.x, 0.6f);
        EXPECT_NEAR(p.transform().position().z, end.z, 0.6f);
        // And it keeps going along the new heading.
        Vector3 before = p.transform().position();
        Frame(10);
        Vector3 d = engine::math::Normalize(p.transform().position() - before);
        Vector3 expect = engine::math::Euler(0, c.expectedHeading, 0) * Vector3(0, 0, 1);
        EXPECT_GT(engine::math::Dot(d, expect), 0.999f);
    }
}

// Off the end of the course with no gap volume under it (a hole in authored data, or a
// racer thrown sideways off the track), a racer falls until it is the lost depth below
// the last ground it stood on, and then dies as if it had fallen into a gap: not before.
TEST_F(RacerFixture, ARacerLostUnderTheCourseDiesAtTheLostDepthAndNotBefore) {
    Ground(-20, 30);
    Player& p = SpawnPlayer({4.5f, 0, 0}, false);
    Events::GameState.Call();
    EventLog log;
    // The height each frame starts from, which that frame's fall check reads.
    std::vector<float> heights;
    int guard = 0;
    while (!In<Character::Dead>(p) && guard++ < 900) {
        heights.push_back(p.transform().position().y);
        Frame();
    }
    ASSERT_TRUE(In<Character::Dead>(p));
    ASSERT_GE(heights.size(), 2u);
    EXPECT_EQ(p.lastDieReason, entities::DeathReason::Fall);
    const float limit = p.lastGroundY - Character::lostDepth;
    const float killedAt = heights.back(), aliveAt = heights[heights.size() - 2];
    EXPECT_GE(aliveAt, limit) << "alive all the way down to the lost depth";
    EXPECT_LT(killedAt, limit);
    EXPECT_GT(killedAt, limit + Character::maxFallSpeed - 0.01f) << "dead within a frame's fall of it";
    EXPECT_EQ(std::count(log.names.begin(), log.names.end(), "CharacterDied"), 1);
    EXPECT_EQ(std::count(log.names.begin(), log.names.end(), "CharacterDiedFromGap"), 1) << "as from a gap";
}

}  // namespace
}  // namespace racer_test

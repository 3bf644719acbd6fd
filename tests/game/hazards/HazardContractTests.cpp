/*
 * Drives hazards and pickups by calling their contact and update methods directly, and checks the
 * events and state that follow. The fixture makes four collidable objects and points the
 * RacerLookup hooks at them, so a touched element learns from the hooks which racer is behind a
 * collider and raises events that a recorder collects. The hooks, the events and the tween manager
 * are shared by the whole process, so SetUp fills them and TearDown undoes it. The course runs
 * along z: a racer with a smaller z than an element is still in front of it and has it ahead.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/World.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/tween/TweenManager.hpp"
#include "game/Events.hpp"
#include "game/generation/AlphaPlane.hpp"
#include "game/generation/obstacles/AnimatedObstacles.hpp"
#include "game/generation/obstacles/JellyBlock.hpp"
#include "game/generation/obstacles/ReactiveObstacles.hpp"
#include "game/generation/obstacles/RacerLookup.hpp"
#include "game/generation/obstacles/Shaft.hpp"
#include "game/generation/pickups/Boards.hpp"
#include "game/generation/pickups/Coin.hpp"
#include "game/generation/pickups/Helicopter.hpp"
#include "game/generation/pickups/Plank.hpp"
#include "game/generation/pickups/Ring.hpp"

using namespace vantor::application;
using namespace vantor::application::generation;
using entities::Character;

namespace {

// Racers are opaque tokens here: the obstacles only pass them on in events.
Character* Token(int i) { return reinterpret_cast<Character*>(static_cast<intptr_t>(0x1000 + i * 0x10)); }

// Body and pole contacts are kept with racer and obstacle, in order of arrival, because tests
// check who was reported. The other events are only counted.
struct Recorder {
    std::vector<std::pair<Character*, ObstacleBase*>> body, stick;
    int playerBody = 0, playerStick = 0, coins = 0, rings = 0, plankOk = 0, plankFail = 0;
    void OnBody(Character* c, ObstacleBase* o) { body.push_back({c, o}); }
    void OnStick(Character* c, ObstacleBase* o) { stick.push_back({c, o}); }
    void OnPlayerBody(ObstacleBase*) { ++playerBody; }
    void OnPlayerStick(ObstacleBase*) { ++playerStick; }
    void OnCoin() { ++coins; }
    void OnRing() { ++rings; }
    void OnPlankOk() { ++plankOk; }
    void OnPlankFail() { ++plankFail; }
};

// Everything a test touches lives in this fixture's world. The four objects differ only in how the
// lookup hooks answer for them, not in their components.
class Hazards : public ::testing::Test {
protected:
    engine::World world;
    Recorder rec;
    engine::GameObject* playerBody = nullptr;
    engine::GameObject* botBody = nullptr;
    engine::GameObject* playerPole = nullptr;  // a pole piece holding the player, not vaulting
    // No hook recognises this object, which is how a pole in its vault animation looks to an
    // obstacle.
    engine::GameObject* vaultingPole = nullptr;

    void SetUp() override {
        // The tween manager is a singleton, so tweens left by an earlier test are dropped before
        // this world starts to drive it.
        engine::TweenManager::Instance().Clear();
        world.AddModule(engine::TweenManager::Instance());
        playerBody = &Collidable("PlayerBody");
        botBody = &Collidable("BotBody");
        playerPole = &Collidable("PlayerPole");
        vaultingPole = &Collidable("VaultingPole");
        // Answers for bodies only. A pole gets null here and is left to the next hook, which keeps
        // body and pole contacts apart.
        RacerLookup::racerOn = [this](engine::GameObject& g) -> Character* {
            if (&g == playerBody) return Token(0);
            if (&g == botBody) return Token(1);
            return nullptr;
        };
        RacerLookup::livePoleRacerOf = [this](engine::GameObject& g) -> Character* {
            return &g == playerPole ? Token(0) : nullptr;  // the vaulting pole is not live
        };
        RacerLookup::isPlayer = [](const Character* c) { return c == Token(0); };
        // Only the player has a transform to give; for the bot the answer is null.
        RacerLookup::transformOf = [this](const Character* c) -> engine::Transform* {
            return c == Token(0) ? &playerBody->transform() : nullptr;
        };
        // The subscriptions hold a pointer to rec, a member of this fixture, so each one added
        // here needs its counterpart in TearDown.
        Events::CharacterCollidedObstacle += vantor::framework::Method<&Recorder::OnBody>(&rec);
        Events::CharacterStickCollidedObstacle += vantor::framework::Method<&Recorder::OnStick>(&rec);
        Events::PlayerCollidedObstacle += vantor::framework::Method<&Recorder::OnPlayerBody>(&rec);
        Events::PlayerStickCollidedObstacle += vantor::framework::Method<&Recorder::OnPlayerStick>(&rec);
        Events::PlayerCoinCollected += vantor::framework::Method<&Recorder::OnCoin>(&rec);
        Events::RingCollected += vantor::framework::Method<&Recorder::OnRing>(&rec);
        Events::PlankPositiveReaction += vantor::framework::Method<&Recorder::OnPlankOk>(&rec);
        Events::PlankNegativeReaction += vantor::framework::Method<&Recorder::OnPlankFail>(&rec);
    }
    void TearDown() override {
        // Removal works by building an equal subscriber, with the same method and the same
        // recorder, so these lines must mirror those in SetUp.
        Events::CharacterCollidedObstacle -= vantor::framework::Method<&Recorder::OnBody>(&rec);
        Events::CharacterStickCollidedObstacle -= vantor::framework::Method<&Recorder::OnStick>(&rec);
        Events::PlayerCollidedObstacle -= vantor::framework::Method<&Recorder::OnPlayerBody>(&rec);
        Events::PlayerStickCollidedObstacle -= vantor::framework::Method<&Recorder::OnPlayerStick>(&rec);
        Events::PlayerCoinCollected -= vantor::framework::Method<&Recorder::OnCoin>(&rec);
        Events::RingCollected -= vantor::framework::Method<&Recorder::OnRing>(&rec);
        Events::PlankPositiveReaction -= vantor::framework::Method<&Recorder::OnPlankOk>(&rec);
        Events::PlankNegativeReaction -= vantor::framework::Method<&Recorder::OnPlankFail>(&rec);
        // The hooks capture this fixture, so they have to be gone before it is destroyed.
        RacerLookup::Clear();
        // Running tweens may refer to objects of this world, which is destroyed right after this
        // method.
        engine::TweenManager::Instance().Clear();
    }
    engine::GameObject& Collidable(const char* name) {
        auto& go = world.CreateObject(name);
        go.AddComponent<engine::BoxCollider>();
        return go;
    }
    engine::Collider& C(engine::GameObject* g) { return *g->GetComponent<engine::Collider>(); }
    // Puts an element on a new object and creates it. The collider is added before the element, so
    // that it is there when the element comes to look for one. Tests that need child objects or
    // fields set before creation build theirs by hand instead.
    template <typename T>
    T& Make(const char* name = "element") {
        auto& go = world.CreateObject(name);
        go.AddComponent<engine::BoxCollider>();
        auto& t = go.AddComponent<T>();
        t.Create();
        return t;
    }
};

// Sends four contacts to one saw. The player's body raises both the general and the player's own
// event, the bot's body only the general one, and the live pole the matching pair of pole events.
TEST_F(Hazards, BodyAndPoleContactsFollowTheRules) {
    auto& saw = Make<SawBig>();
    saw.OnInteractionEnter(C(playerBody), nullptr);
    saw.OnInteractionEnter(C(botBody), nullptr);
    saw.OnInteractionEnter(C(playerPole), nullptr);
    saw.OnInteractionEnter(C(vaultingPole), nullptr);  // in its vault animation: nothing
    // Fatal, because the entries are indexed below. Two of the four contacts were bodies.
    ASSERT_EQ(rec.body.size(), 2u);
    EXPECT_EQ(rec.body[0].first, Token(0));
    EXPECT_EQ(rec.body[1].first, Token(1));
    EXPECT_EQ(rec.playerBody, 1);
    ASSERT_EQ(rec.stick.size(), 1u);
    EXPECT_EQ(rec.stick[0].first, Token(0));
    EXPECT_EQ(rec.playerStick, 1);
    // Two flashes (the pole and the bodies), none for the vaulting pole: the last
    // contact left the tint at full flash strength.
    EXPECT_NEAR(saw.blinkAlpha(), 150.0f / 255.0f, 1e-4f);
}

// A live pole, which counts as a hit on the saw, must leave both boards without an event. The
// springboard is also checked for its tint, and then for a body, to show that it still reacts at
// all.
TEST_F(Hazards, SpringboardLetsPolesThrough) {
    auto& board = Make<Springboard>();
    board.OnInteractionEnter(C(playerPole), nullptr);
    EXPECT_TRUE(rec.stick.empty());
    EXPECT_EQ(board.blinkAlpha(), 0.0f);
    board.OnInteractionEnter(C(playerBody), nullptr);
    EXPECT_EQ(rec.body.size(), 1u);
    auto& tramp = Make<Trampoline>();
    tramp.OnInteractionEnter(C(playerPole), nullptr);
    EXPECT_TRUE(rec.stick.empty());
}

// Pins the push each kind gives a racer. Negative z throws back against the running direction,
// positive y lifts, and a zero vector means that the element does not push.
TEST_F(Hazards, PushVectors) {
    EXPECT_EQ(Make<SawBig>().GetPushVector({}), engine::Vector3(0.0f));
    EXPECT_EQ(Make<RotatingShaft>().GetPushVector({}), engine::Vector3(0, 0, -0.8f));
    EXPECT_EQ(Make<Trap>().GetPushVector({}), engine::Vector3(0, 0, -0.7f));
    EXPECT_EQ(Make<Bomb>().GetPushVector({}), engine::Vector3(0, 0, -0.7f));
    EXPECT_EQ(Make<DecelerationBoard>().GetPushVector({}), engine::Vector3(0.0f));
    auto& tramp = Make<Trampoline>();
    EXPECT_NEAR(tramp.GetPushVector({}).y, 0.6f, 1e-5f);
    tramp.transform().SetEulerAngles({30, 0, 0});  // tipped forwards: the bounce leans down the course
    engine::Vector3 tilted = tramp.GetPushVector({});
    // Turning the element may change the direction of the push but not its strength. The level
    // push is (0, 0.6, 0.3), about 0.67 long.
    EXPECT_NEAR(engine::math::Length(tilted), engine::math::Length(engine::Vector3(0, 0.6f, 0.3f)), 1e-4f);
    // Rotating that vector by 30 degrees towards the course gives z = 0.3 * 0.87 + 0.6 * 0.5,
    // about 0.56, so the forward part must have grown from 0.3.
    EXPECT_GT(tilted.z, 0.3f);
}

// The racer's z decides between the two pushes; the height is 1 in all three calls.
TEST_F(Hazards, JellyBouncesFromAboveAndThrowsBackFromBehind) {
    auto& jelly = Make<StaticSmallJellyBoard>();
    jelly.transform().SetPosition({0, 0, 10});
    // With the centre at z 10 the near edge lies at 10 - 1.5 = 8.5. That edge still counts as over
    // the block, while 7.0 is short of it.
    jelly.halfLength = 1.5f;
    EXPECT_EQ(jelly.GetPushVector({0, 1, 9.0f}), engine::Vector3(0, 0.5f, 0.05f));  // over the block
    EXPECT_EQ(jelly.GetPushVector({0, 1, 8.5f}), engine::Vector3(0, 0.5f, 0.05f));  // right at its edge
    EXPECT_EQ(jelly.GetPushVector({0, 1, 7.0f}), engine::Vector3(0, 0, -0.8f));     // into its back
}

// A closed trap switches its collider off, so it cannot catch a second racer. Destroying and
// creating it again must open it and restore the collider, or a reused trap would stay dead.
TEST_F(Hazards, TrapCatchesOnce) {
    auto& trap = Make<Trap>();
    // Nothing here assigns this field: the trap has to have found the box collider that Make
    // added.
    ASSERT_TRUE(trap.collider);
    trap.OnInteractionEnter(C(playerBody), nullptr);
    EXPECT_TRUE(trap.isClosed());
    EXPECT_FALSE(trap.collider->enabled());
    trap.Destroy();
    trap.Create();
    EXPECT_FALSE(trap.isClosed());
    EXPECT_TRUE(trap.collider->enabled());
}

TEST_F(Hazards, BombGoesAwayOnContact) {
    auto& bomb = Make<Bomb>();
    bomb.OnInteractionEnter(C(botBody), nullptr);
    // A bot's touch is enough. The bomb gives up its created state and also deactivates its
    // object.
    EXPECT_FALSE(bomb.isCreated());
    EXPECT_FALSE(bomb.gameObject().activeSelf());
}

// The live pole belongs to the player but still collects nothing.
TEST_F(Hazards, CoinsAreForThePlayersBodyOnly) {
    auto& coin = Make<Coin>();
    coin.OnTriggerEnter(C(botBody));
    coin.OnTriggerEnter(C(playerPole));
    EXPECT_EQ(rec.coins, 0);
    coin.OnTriggerEnter(C(playerBody));
    // The second contact with the same coin must not pay again.
    coin.OnTriggerEnter(C(playerBody));
    EXPECT_EQ(rec.coins, 1);
}

// Checks the ring total for a level, the cap on the collected count, the reset, and the rule for
// where a ring may appear. No Ring object takes part; the event is raised directly.
TEST_F(Hazards, RingCounting) {
    RingManager::Initialise(1, 2);
    RingManager::SetRingsInLevel(7);
    // Both totals fit taking off 1 and rounding down to an even number: 7 gives 6, and 10 gives 9
    // and then 8.
    EXPECT_EQ(RingManager::GetRingsInLevel(), 6);
    RingManager::SetRingsInLevel(10);
    EXPECT_EQ(RingManager::GetRingsInLevel(), 8);
    RingManager::SetRingsInLevel(7);
    // Nine events against a total of 6: the count stops at 6, which also keeps the progress from
    // passing 1.
    for (int i = 0; i < 9; ++i) Events::RingCollected.Call();
    EXPECT_EQ(RingManager::GetRingsCollectedAmount(), 6);
    EXPECT_FLOAT_EQ(RingManager::GetRingsProgress(), 1.0f);
    Events::PostReset.Call();
    EXPECT_EQ(RingManager::GetRingsCollectedAmount(), 0);
    RingManager::Shutdown();
    // A multiple of the spacing counts only past the start offset.
    RingManager::ringStartSpawnOffset = 2;
    EXPECT_FALSE(RingManager::IsRingSpawnAllowed(2));
    EXPECT_TRUE(RingManager::IsRingSpawnAllowed(4));
    // 5 is past the offset but not a multiple of the spacing, so both conditions are needed.
    EXPECT_FALSE(RingManager::IsRingSpawnAllowed(5));
}

TEST_F(Hazards, RingCollectedByPlayerOnce) {
    auto& ring = Make<Ring>();
    ring.OnTriggerEnter(C(botBody));
    EXPECT_EQ(rec.rings, 0);
    ring.OnTriggerEnter(C(playerBody));
    ring.OnTriggerEnter(C(playerBody));
    EXPECT_EQ(rec.rings, 1);
}

TEST_F(Hazards, RingDrawsWithTheGeometryAndItsPlaneBlinksTheBaseColour) {
    // Created inactive, so that the children, the material and the plane are in place before the
    // ring comes to life.
    auto& go = world.CreateObject("ring", nullptr, false);
    auto& mesh = world.CreateObject("Mesh", &go.transform());
    auto material = std::make_shared<engine::Material>();
    material->SetRenderQueue(3000);
    mesh.AddComponent<engine::MeshRenderer>().SetSharedMaterial(material);
    auto& planeObject = world.CreateObject("Plane", &go.transform());
    planeObject.AddComponent<engine::MeshRenderer>();
    auto& plane = planeObject.AddComponent<AlphaPlane>();
    auto& ring = go.AddComponent<Ring>();
    ring.plane = &plane;
    go.SetActive(true);
    ring.Create();
    // Asks for the renderer's own material, which must differ from the shared one, or changing the
    // queue would alter every other user of that material.
    EXPECT_EQ(mesh.GetComponent<engine::MeshRenderer>()->material().renderQueue(), Ring::ringRenderQueue);
    EXPECT_EQ(material->renderQueue(), 3000) << "the shared material is left alone";
    // Ten frames, about 0.17 seconds, give the blink time to raise the plane's alpha above zero.
    for (int i = 0; i < 10; ++i) world.Frame(1.0f / 60.0f);
    ASSERT_TRUE(plane.mpBlock().HasProperty("_BaseColor"));
    EXPECT_GT(plane.mpBlock().GetColor("_BaseColor").a, 0.0f);
    EXPECT_FALSE(plane.mpBlock().HasProperty("_FinalColor"));
}

// The plank reacts once per activation: it pays, or it fails, and then ignores later contacts.
// Switching its object off and on arms it again.
TEST_F(Hazards, PlankPaysAboveTheBarAndFailsOnTouchingIt) {
    auto& go = world.CreateObject("plank", nullptr, false);
    auto& snap = world.CreateObject("Snap", &go.transform());
    // The plank stands at the origin, so its bar is at height 5, and the player's body at 6 is one
    // unit above it.
    snap.transform().SetLocalPosition({0, 5, 0});
    auto& plank = go.AddComponent<Plank>();
    plank.snap = &snap;
    go.SetActive(true);
    playerBody->transform().SetPosition({0, 6, 0});
    EXPECT_EQ(plank.Reward(), 55);
    plank.OnTriggerEnter(C(botBody));  // bots do nothing to it
    EXPECT_EQ(rec.plankOk + rec.plankFail, 0);
    // The pole object itself still lies at height 0, so it is the height of the player's body that
    // counts, found through the lookup hooks.
    plank.OnTriggerEnter(C(playerPole));
    EXPECT_EQ(rec.plankOk, 1);
    plank.OnTriggerEnter(C(playerBody));  // only the first counts
    EXPECT_EQ(rec.plankOk, 1);

    go.SetActive(false);
    go.SetActive(true);
    // The body is still at height 6 here, so it is the reported hit that makes the plank fail, not
    // the height.
    plank.ContactWithPlayer(&playerBody->transform(), true);  // the body hit the bar first
    plank.OnTriggerEnter(C(playerBody));                      // a later clearance pays nothing
    EXPECT_EQ(rec.plankFail, 1);
    EXPECT_EQ(rec.plankOk, 1);
    go.SetActive(false);
    go.SetActive(true);
    // Now one unit under the bar, so the trigger alone is a failure, without a reported hit.
    playerBody->transform().SetPosition({0, 4, 0});
    plank.OnTriggerEnter(C(playerBody));
    EXPECT_EQ(rec.plankFail, 2);
}

// Every helicopter measures the player's speed from where it last saw the racer, so two
// in pursuit both see the racer turn back.
TEST_F(Hazards, EachHelicopterMeasuresThePlayersSpeedItself) {
    // SetUp leaves this hook out. LateUpdate takes no racer, so the helicopters get the player
    // from here.
    RacerLookup::player = [] { return Token(0); };
    auto& first = Make<Helicopter>("first");
    auto& second = Make<Helicopter>("second");
    for (Helicopter* h : {&first, &second}) {
        h->transform().SetPosition({-20, 5, 15});
        h->isPursuitMode = true;
    }
    playerBody->transform().SetPosition({4.5f, 0, 0});
    // This first call gives each helicopter a position to measure from. The player is 15 behind
    // them, inside the pursuit range.
    first.LateUpdate();
    second.LateUpdate();
    EXPECT_TRUE(first.isPursuitMode && second.isPursuitMode) << "in range and not going back";
    // Half a unit back makes the distance 15.5, still in range, so only the backward movement can
    // end the pursuit.
    playerBody->transform().SetPosition({4.5f, 0, -0.5f});
    // If the last position were shared, the first helicopter would overwrite it and the second
    // would measure no movement and carry on.
    first.LateUpdate();
    second.LateUpdate();
    EXPECT_FALSE(first.isPursuitMode);
    EXPECT_FALSE(second.isPursuitMode) << "the second saw the same step back";
}

// The argument is the player's z, with the helicopter at 100. The two waits end one after the
// other: at 49 ahead the propeller has started but the flight is still waiting.
TEST_F(Hazards, HelicopterWakesAtFiftyAndTakesOffAtThirty) {
    auto& heli = Make<Helicopter>();
    heli.transform().SetPosition({-20, 0, 100});
    heli.CheckDistance(49.0f);  // 51 ahead
    EXPECT_TRUE(heli.isWaitingForPlayerPropellerStart);
    heli.CheckDistance(51.0f);  // 49 ahead
    EXPECT_FALSE(heli.isWaitingForPlayerPropellerStart);
    EXPECT_TRUE(heli.isWaitingForPlayerFlightStart);
    heli.CheckDistance(71.0f);  // 29 ahead
    EXPECT_FALSE(heli.isWaitingForPlayerFlightStart);
}

TEST_F(Hazards, HelicopterPursuitKeepsTenToTwentyAhead) {
    auto& heli = Make<Helicopter>();
    heli.transform().SetPosition({-20, 0, 100});
    heli.isPursuitMode = true;
    heli.UpdatePursuit(0.3f, 85.0f);  // 15 ahead: nothing changes
    EXPECT_TRUE(heli.isPursuitMode);
    heli.UpdatePursuit(0.3f, 75.0f);  // 25 ahead: slows down and waits
    EXPECT_FALSE(heli.isPursuitMode);
    // Leaving the pursuit is gradual: a tween kept under this name brings the speed down.
    EXPECT_TRUE(heli.GetTween("speedTween"));
}

TEST_F(Hazards, SlidingShaftTurnsAtItsEnds) {
    auto& go = world.CreateObject("shaft", nullptr, false);
    auto& handle = world.CreateObject("Handle", &go.transform());
    auto& shaft = go.AddComponent<SlidingShaft>();
    shaft.handle = &handle;
    shaft.speed = 60.0f;  // one unit a frame
    shaft.length = 3.0f;
    go.SetActive(true);
    shaft.Create();
    // Three steps of one unit bring the handle from 0 to its limit of 3. The direction turns
    // within the step that reaches the end, so the next step already goes back to 2.
    for (int i = 0; i < 3; ++i) shaft.Step(1.0f);
    EXPECT_FLOAT_EQ(handle.transform().localPosition().z, 3.0f);
    EXPECT_EQ(shaft.speedMod, -1.0f);
    shaft.Step(1.0f);
    EXPECT_FLOAT_EQ(handle.transform().localPosition().z, 2.0f);
}

}  // namespace

/*
 * Drives the game's time control, the entity state machine and the cyclers by hand, frame by frame
 * where time matters. Frame raises the Update event that TimeManager steps on, so SharedWorld has
 * to run first to subscribe it; the cycler tests need only the tweens and use StepTweens. The
 * state machine tests layer player states over racer states, and a shared log shows which
 * overrides ran and in what order. The world outlives each test, so the time tests put the game
 * speed and their listener back.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.hpp"
#include "engine/tween/Tween.hpp"
#include "game/entities/Cycler.hpp"
#include "game/entities/StateMachine.hpp"
#include "tests/game/world/WorldFixture.hpp"

using namespace vantor::application;
using managers::TimeManager;

namespace {

// A frame as the loop runs it: time advances, the time manager's step (on Update),
// then the tweens.
void Frame(float dt) {
    engine::Time::BeginFrame(dt);
    Events::Update.Call();
    engine::TweenManager::Instance().Update(engine::Time::deltaTime(), engine::Time::unscaledDeltaTime());
}

// Global because RecordSpeed is a plain function with nothing to capture. That lets the test name
// the same function again to unsubscribe it, without keeping a handle.
std::vector<float> g_speeds;
void RecordSpeed(float v) { g_speeds.push_back(v); }

}  // namespace

TEST(TimeScale, SteadyFramesGiveTheScaleAndTheFactorStaysWithinItsBounds) {
    world_test::SharedWorld();
    TimeManager::ChangeGameSpeed(0, 1);
    for (int i = 0; i < 300; ++i) Frame(1.0f / 60.0f);
    EXPECT_NEAR(TimeManager::GetTimeModification(), 1.0f, 1e-4f);
    // Long frames: the factor is capped at four times the scale; short ones floored at once.
    for (int i = 0; i < 300; ++i) Frame(1.0f / 8.0f);
    // A frame of 1/8 s is 7.5 times the 1/60 s that gave a factor of 1, so the cap of 4 shows. The
    // many frames give the factor time to settle.
    EXPECT_NEAR(TimeManager::GetTimeModification(), 4.0f, 1e-3f);
    for (int i = 0; i < 300; ++i) Frame(1.0f / 240.0f);
    EXPECT_NEAR(TimeManager::GetTimeModification(), 1.0f, 1e-4f);
    // Slow motion: the factor follows the scale, and the physics step moves towards it.
    TimeManager::ChangeGameSpeed(0, 0.5f);
    for (int i = 0; i < 300; ++i) Frame(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.5f);
    EXPECT_NEAR(TimeManager::GetTimeModification(), 0.5f, 1e-4f);
    EXPECT_NEAR(engine::Time::fixedDeltaTime(), TimeManager::defaultFixedDeltaTime * 0.5f, 1e-5f);
    // The time scale is global, so normal speed is restored, and one more frame is run to apply
    // it.
    TimeManager::ChangeGameSpeed(0, 1);
    Frame(1.0f / 60.0f);
}

TEST(TimeScale, TheQuitPopupPausesAtOnceAndResumingKeepsAStoppedGameStopped) {
    world_test::SharedWorld();
    g_speeds.clear();
    Events::GameSpeedChanged += vantor::framework::Function<&RecordSpeed>();
    Events::QuitPopupShown.Call();
    EXPECT_EQ(g_speeds, std::vector<float>{0.0f}) << "announced at once";
    Frame(1.0f / 60.0f);
    // The listener heard of the stop before any frame ran; the engine's scale is checked once a
    // frame has passed.
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    for (int i = 0; i < 10; ++i) Frame(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(TimeManager::GetTimeModification(), 0.0f);
    // Coming back to the app with the popup up: still stopped.
    Events::ApplicationResumed.Call();
    Frame(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    Events::QuitPopupHidden.Call();
    Frame(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    // A slow motion in progress (not exactly 1) is stopped by a resume.
    TimeManager::ChangeGameSpeed(10.0f, 0.2f);
    // Thirty frames are half a second of a ten-second change, so the speed is still on its way to
    // 0.2 when the resume arrives.
    for (int i = 0; i < 30; ++i) Frame(1.0f / 60.0f);
    Events::ApplicationResumed.Call();
    Frame(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    // Every new level starts at normal speed.
    Events::PreReset.Call();
    Frame(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    Events::GameSpeedChanged -= vantor::framework::Function<&RecordSpeed>();
}

// ------------------------------------------------------------------ state machine

namespace racer {
std::vector<std::string> g_log;
struct Idle : entities::State {
    void OnEnter(State* previous) override { g_log.push_back(std::string("racer.Idle<-") + (previous ? "x" : "none")); }
};
struct Fall : entities::State {
    void OnEnter(State*) override { g_log.push_back("racer.Fall"); }
};
}  // namespace racer

namespace player {
// Declared ahead because the types need each other: Machine's constructor names Fall, and
// Fall::OnEnter asks for its host as a Machine. That body therefore stands after Machine is
// complete.
struct Machine;
struct Idle : racer::Idle {
    void OnExit(State*) override { racer::g_log.push_back("player.Idle.exit"); }
};
struct Fall : racer::Fall {
    void OnEnter(State* previous) override;
    State* seenCurrent = nullptr;
};
struct Machine : entities::StateMachine {
    Machine() { WriteStates<Idle, Fall>(); }
};
void Fall::OnEnter(State* previous) {
    racer::Fall::OnEnter(previous);
    seenCurrent = host<Machine>().currentState();
    racer::g_log.push_back("player.Fall");
}
}  // namespace player

TEST(StateMachine, ABaseStateRequestReachesTheDerivedStateOfTheSameName) {
    engine::World& world = world_test::SharedWorld();
    auto& m = world.CreateObject("racer").AddComponent<player::Machine>();
    racer::g_log.clear();
    std::vector<std::pair<entities::State*, entities::State*>> changes;
    m.AddStateChanged(entities::StateMachine::StateChanged::Lambda(&changes, [&](auto* a, auto* b) { changes.push_back({a, b}); }));
    EXPECT_EQ(m.currentStateName(), "No setted");

    m.SetState<player::Idle>();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].first, nullptr);
    auto* idle = m.currentState();

    // Code written for every racer asks for racer::Fall and gets the player's instance.
    m.SwitchState<racer::Fall>();
    auto* fall = m.GetState<player::Fall>();
    EXPECT_EQ(m.currentState(), fall);
    EXPECT_EQ(fall->seenCurrent, idle) << "OnEnter sees the previous state still current";
    EXPECT_EQ(m.currentStateName(), "Fall");
    // Idle inherits its OnEnter from racer::Idle, hence the first entry. On the switch the old
    // state exits before the new one enters, and player::Fall logs after the base version it
    // calls.
    EXPECT_EQ(racer::g_log, (std::vector<std::string>{"racer.Idle<-none", "player.Idle.exit", "racer.Fall", "player.Fall"}));

    // The guard compares requested types: the same request twice does nothing...
    m.SwitchState<racer::Fall>();
    EXPECT_EQ(changes.size(), 2u);
    // ...but the same instance asked for by its own type is a real switch.
    m.SwitchState<player::Fall>();
    EXPECT_EQ(changes.size(), 3u);
    EXPECT_EQ(changes.back().first, fall);
    EXPECT_EQ(changes.back().second, fall);

    struct Run : entities::State {};
    // Caught by hand because the message is checked as well as the type. It must give the short
    // name Run, although the struct is local to this test's body.
    try {
        m.SwitchState<Run>();
        FAIL() << "an unknown state must throw";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("StateMachine does not have state Run"), std::string::npos) << e.what();
    }
    EXPECT_EQ(entities::ShortTypeName(typeid(player::Fall)), "Fall");
}

// ------------------------------------------------------------------ cyclers

TEST(Cycler, BlockSettingsChangeThePathAndKeepTheAuthoredEvents) {
    engine::World& world = world_test::SharedWorld();
    // Created inactive so that the points can be filled in before the cycler starts; activating
    // one without points throws, as the next test shows.
    auto& go = world.CreateObject("Blade", nullptr, false);
    auto& c = go.AddComponent<entities::PositionCycler>();
    int fired[2] = {0, 0};
    c.points.resize(2);
    c.points[0].vector = {0, 2, 0};
    c.points[0].time = 0.5f;
    c.points[0].onComplete = [&] { ++fired[0]; };
    c.points[1].vector = {0, 0, 0};
    c.points[1].time = 0.5f;
    c.points[1].onComplete = [&] { ++fired[1]; };
    go.SetActive(true);
    world_test::StepTweens(1.0f / 60.0f, 45);  // three quarters of the way to the first point
    EXPECT_GT(go.transform().localPosition().y, 1.0f);

    generation::CyclerData data;
    data.name = "Blade";
    data.cyclerTypeString = "Vantor.Application.Entities.PositionCycler";
    data.points.resize(3);
    // Block settings must bring as many points as were authored, here two, since the authored
    // events belong to points by position.
    EXPECT_THROW(c.SetCyclerSettings(data), std::logic_error);

    data.points.resize(2);
    data.points[0].vector = {4, 0, 0};
    data.points[0].time = 0.25f;
    data.points[1].vector = {0, 0, 0};
    data.points[1].time = 0.25f;
    data.delayBetweenCycles = 0;
    c.SetCyclerSettings(data);
    fired[0] = fired[1] = 0;
    // Sixteen frames are about 0.267 s, one frame past the 0.25 s leg, so the tolerance leaves
    // room for the start of the way back.
    world_test::StepTweens(1.0f / 60.0f, 16);
    EXPECT_NEAR(go.transform().localPosition().x, 4.0f, 0.3f) << "the new path";
    // That makes 76 frames, about 1.27 s, with a cycle of 0.5 s and no delay. The first point is
    // reached near 0.25 and 0.75 s and the second near 0.5 and 1.0 s, so each event fires at least
    // twice.
    world_test::StepTweens(1.0f / 60.0f, 60);
    EXPECT_GE(fired[0], 2) << "the authored events fire at the same points";
    EXPECT_GE(fired[1], 2);
    // Deactivating must end the running cycle. The object stays in the shared world, and its
    // callbacks write to the local fired array.
    go.SetActive(false);
    EXPECT_FALSE(c.cycle().IsActive());
}

TEST(Cycler, NoPointsIsAnError) {
    engine::World& world = world_test::SharedWorld();
    auto& go = world.CreateObject("Empty", nullptr, false);
    go.AddComponent<entities::RotationCycler>();
    // Adding the component to an inactive object raises nothing; the missing points are noticed on
    // activation.
    EXPECT_THROW(go.SetActive(true), std::logic_error);
}

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.hpp"
#include "engine/ui/PointerEvents.hpp"
#include "game/Events.hpp"
#include "game/entities/Control.hpp"
#include "game/managers/StatesManager.hpp"

using namespace vantor::application;
namespace framework = vantor::framework;
using managers::StatesManager;
using State = StatesManager::State;

namespace {

// Logs the flow events, and the state each handler saw.
class FlowLog {
public:
    FlowLog() { Each(true); }
    ~FlowLog() { Each(false); }
    std::vector<std::string> events;

private:
    void Each(bool on) {
        Hook(Events::PreloadState, "PreloadState", on);
        Hook(Events::RateState, "RateState", on);
        Hook(Events::MenuState, "MenuState", on);
        Hook(Events::TutorialState, "TutorialState", on);
        Hook(Events::GameState, "GameState", on);
        Hook(Events::StoreState, "StoreState", on);
        Hook(Events::PreFinishState, "PreFinishState", on);
        Hook(Events::FinishState, "FinishState", on);
        Hook(Events::StateChanged, "StateChanged", on);
        Hook(Events::PreReset, "PreReset", on);
        Hook(Events::Reset, "Reset", on);
        Hook(Events::PostReset, "PostReset", on);
        Hook(Events::PointerDown, "PointerDown", on);
        Hook(Events::PointerUp, "PointerUp", on);
    }
    void Hook(framework::Event<>& e, const char* name, bool on) {
        // One owner key per event: the lambda type is the same for all of them.
        auto d = framework::Delegate<void()>::Lambda(&e, [this, name] {
            events.push_back(std::string(name) + (std::string(name) == "PointerDown"
                                                      ? std::string(" in ") + std::string(StatesManager::Name(StatesManager::currentState))
                                                      : std::string()));
        });
        if (on) e += d;
        else e -= d;
    }
};

class FlowTest : public ::testing::Test {
protected:
    void SetUp() override { StatesManager::ResetForTests(); }
    void TearDown() override { StatesManager::ResetForTests(); }
    // Puts the flow in `from` without logging it.
    static void Enter(State from) {
        StatesManager::ChangeState(State::Preload);
        if (from != State::Preload) StatesManager::ChangeState(from);
    }
};

TEST_F(FlowTest, MenuRunsTheResetUnlessComingBackFromTheTutorialOrTheStore) {
    const std::vector<std::string> withReset{"PreReset", "Reset", "PostReset", "MenuState", "StateChanged"};
    const std::vector<std::string> withoutReset{"MenuState", "StateChanged"};
    struct Case {
        State from;
        const std::vector<std::string>& expected;
    };
    const Case cases[] = {{State::Preload, withReset},       {State::Finish, withReset}, {State::Rate, withReset},
                          {State::PreFinish, withReset},     {State::Game, withReset},   {State::Tutorial, withoutReset},
                          {State::Store, withoutReset}};
    for (const Case& c : cases) {
        StatesManager::ResetForTests();
        Enter(c.from);
        FlowLog log;
        StatesManager::ChangeState(State::Menu);
        EXPECT_EQ(log.events, c.expected) << "from " << StatesManager::Name(c.from);
        EXPECT_EQ(StatesManager::previousState, c.from);
    }
}

TEST_F(FlowTest, EveryOtherStateRaisesItsEventThenStateChanged) {
    struct Case {
        State to;
        const char* event;
    };
    const Case cases[] = {{State::Rate, "RateState"},     {State::Tutorial, "TutorialState"}, {State::Game, "GameState"},
                          {State::Store, "StoreState"},   {State::PreFinish, "PreFinishState"},
                          {State::Finish, "FinishState"}, {State::None, "StateChanged"}};
    for (const Case& c : cases) {
        StatesManager::ResetForTests();
        Enter(State::Preload);
        FlowLog log;
        StatesManager::ChangeState(c.to);
        std::vector<std::string> expected{c.event};
        if (c.to != State::None) expected.push_back("StateChanged");
        EXPECT_EQ(log.events, expected) << StatesManager::Name(c.to);
    }
}

TEST_F(FlowTest, EnteringTheCurrentStateRaisesNothing) {
    Enter(State::Game);
    FlowLog log;
    StatesManager::ChangeState(State::Game);
    EXPECT_TRUE(log.events.empty());
    EXPECT_EQ(StatesManager::previousState, State::Preload) << "the previous state is untouched";
}

TEST_F(FlowTest, AChangeInsideAChangeRunsWhollyBeforeTheOuterOneContinues) {
    Enter(State::Game);
    FlowLog log;
    // No chest room: PreFinish moves on to Finish at once.
    auto next = framework::Delegate<void()>::Lambda(this, [] { StatesManager::ChangeState(State::Finish); });
    Events::PreFinishState += next;
    State seenByOuter = State::None;
    auto seen = framework::Delegate<void()>::Lambda(&seenByOuter, [&] { seenByOuter = StatesManager::currentState; });
    Events::StateChanged += seen;
    StatesManager::ChangeState(State::PreFinish);
    Events::PreFinishState -= next;
    Events::StateChanged -= seen;
    EXPECT_EQ(log.events, (std::vector<std::string>{"PreFinishState", "FinishState", "StateChanged", "StateChanged"}));
    EXPECT_EQ(seenByOuter, State::Finish);
    EXPECT_EQ(StatesManager::previousState, State::PreFinish);
}

TEST_F(FlowTest, ATouchOnTheMenuRaisesPointerDownThenStartsTheRace) {
    engine::World world;
    auto& go = world.CreateObject("control");
    auto& control = go.AddComponent<entities::Control>();
    Enter(State::Menu);
    FlowLog log;
    engine::PointerEventData data;
    control.OnPointerDown(data);
    control.OnPointerUp(data);
    control.OnPointerDown(data);  // racing: only the finger
    EXPECT_EQ(log.events, (std::vector<std::string>{"PointerDown in Menu", "GameState", "StateChanged", "PointerUp",
                                                    "PointerDown in Game"}));
}

}  // namespace

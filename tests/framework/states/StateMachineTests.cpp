/*
 * Checks a state machine that finds its states by name: which classes get registered, what a
 * switch calls and in what order, how the history is kept and walked back, and what a failed
 * lookup reports. The states write their enter and exit hooks into one shared list, and the hook
 * tests compare that list as a whole, so order counts as much as content. A machine has no current
 * state until Init, so the switching tests call it first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/states/BaseUIStateMachine.hpp"
#include "framework/states/StateMachine.hpp"

using namespace vantor::framework;

namespace {

// Shared by the states of every machine in the process. The fixture empties it before each test,
// and some tests clear it again after Init to drop the "enter A from none" entry.
std::vector<std::string> g_log;

// A state that logs its hooks with its class name.
template <const char* Name>
class Logged : public GameState {
public:
    // Also the key for lookups by name: GetState("A") finds Logged<kA>.
    static constexpr std::string_view className = Name;
    void OnEnter(State* previous) override {
        // Logged before the base hook runs, so the entry precedes anything that hook may cause.
        // previous is null on the entry made by Init.
        g_log.push_back(std::string("enter ") + Name + " from " + (previous ? previous->typeName() : "none"));
        GameState::OnEnter(previous);
    }
    void OnExit(State* next) override {
        g_log.push_back(std::string("exit ") + Name + " to " + (next ? next->typeName() : "none"));
        GameState::OnExit(next);
    }
};

// A pointer used as a template argument must point to an object with static storage, not to a
// string literal, so each name has its own array. Distinct arrays give distinct state types.
constexpr char kA[] = "A", kB[] = "B", kC[] = "C", kD[] = "D", kE[] = "E", kF[] = "F", kG[] = "G", kH[] = "H";
using A = Logged<kA>;
using B = Logged<kB>;
using C = Logged<kC>;
using D = Logged<kD>;
using E = Logged<kE>;
using F = Logged<kF>;
using G = Logged<kG>;
using H = Logged<kH>;

// Same class name as the flow machine's own Menu, declared by the base machine.
class InheritedMenu : public GameState {
public:
    static constexpr std::string_view className = "Menu";
};
class OwnMenu : public GameState {
public:
    static constexpr std::string_view className = "Menu";
};
class Play : public BaseGameStateMachine::BaseGame {
public:
    static constexpr std::string_view className = "Play";
};

class Flow : public BaseGameStateMachine {
public:
    // Declared is static because it runs before the base is constructed, when no Flow member
    // exists yet.
    Flow() : BaseGameStateMachine(Declared()) {}
    std::string_view MachineName() const override { return "Flow"; }
    static StateClasses<GameState> Declared() {
        StateClasses<GameState> c;
        c.Add<OwnMenu>().Add<Play>().Add<A>().Add<B>().Add<C>().Add<D>().Add<E>().Add<F>().Add<G>().Add<H>();
        // The base chain after the machine's own classes: its abstract states are skipped
        // and a second "Menu" loses to the first.
        c.Append(BaseStates()).Add<InheritedMenu>();
        return c;
    }
};

// Turns an expected exception into a string so that its exact wording can be compared. A call that
// returns normally gives "no error", which then shows up as a plain mismatch.
std::string Message(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "no error";
}

class StateMachineTest : public ::testing::Test {
protected:
    void SetUp() override { g_log.clear(); }
    Flow flow;
};

TEST_F(StateMachineTest, RegistersOwnClassesFirstAndSkipsAbstractOnes) {
    EXPECT_TRUE(flow.ContainsState("Menu"));
    // Both menu classes answer to "Menu", so the name cannot tell them apart; the cast shows which
    // one was kept.
    EXPECT_NE(dynamic_cast<OwnMenu*>(flow.GetState("Menu")), nullptr) << "the first registration of a name wins";
    EXPECT_FALSE(flow.ContainsState("BaseMenu"));
    EXPECT_TRUE(flow.ContainsState<Play>());
    EXPECT_EQ(flow.GetState("A")->machine(), &flow);
    EXPECT_EQ(flow.currentState, nullptr) << "no current state before Init";
}

TEST_F(StateMachineTest, InitEntersAndStartsTheHistory) {
    flow.Init<A>();
    EXPECT_EQ(flow.currentStateName, "A");
    EXPECT_TRUE(flow.IsState<A>());
    // The extra parentheses keep the comma between the template arguments from splitting the macro
    // argument. A list of classes matches if the current state is one of them.
    EXPECT_TRUE((flow.IsState<B, A>()));
    EXPECT_FALSE(flow.IsState<B>());
    EXPECT_EQ(g_log, (std::vector<std::string>{"enter A from none"}));
    ASSERT_EQ(flow.stateHistory.size(), 1u);
    // Init stores the state it enters, so the history has an entry although nothing has been left
    // yet.
    EXPECT_EQ(flow.stateHistory[0], flow.GetState("A"));
}

TEST_F(StateMachineTest, RegularSwitchExitsThenCallsTheTransitionThenEnters) {
    flow.Init<A>();
    g_log.clear();
    int calls = 0;
    auto cb = StateMachine<GameState>::TransitionDelegate::Lambda(&calls, [&] { g_log.push_back("A->B"); ++calls; });
    flow.TransitionSubscribe<A, B>(cb);
    flow.ChangeState<B>();
    EXPECT_EQ(g_log, (std::vector<std::string>{"exit A to B", "A->B", "enter B from A"}));
    flow.TransitionUnsubscribe<A, B>(cb);
    // Only a switch from A to B could raise the count, so the machine returns to A and repeats it.
    flow.ChangeState<A>();
    flow.ChangeState<B>();
    EXPECT_EQ(calls, 1) << "unsubscribed";
}

TEST_F(StateMachineTest, SwitchTypesChooseTheHooksButTransitionsAlwaysRun) {
    struct Case {
        StateMachine<GameState>::SwitchType type;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {StateMachine<GameState>::NoEvents, {"A->B"}},
        {StateMachine<GameState>::FirePrevExitEvent, {"exit A to B", "A->B"}},
        {StateMachine<GameState>::FireNextEnterEvent, {"A->B", "enter B from A"}},
        {StateMachine<GameState>::Regular, {"exit A to B", "A->B", "enter B from A"}},
    };
    for (const Case& c : cases) {
        // A fresh machine per row, so no state or subscription carries over from the row before.
        Flow m;
        m.Init<A>();
        m.TransitionSubscribe<A, B>(StateMachine<GameState>::TransitionDelegate::Lambda(&m, [] { g_log.push_back("A->B"); }));
        g_log.clear();
        m.SwitchToState("B", c.type, true);
        EXPECT_EQ(g_log, c.expected) << "switch type " << int(c.type);
        EXPECT_EQ(m.currentStateName, "B");
    }
}

TEST_F(StateMachineTest, SwitchingToTheCurrentStateCallsNoHooksButStillStoresHistory) {
    flow.Init<A>();
    g_log.clear();
    flow.ChangeState<A>();
    EXPECT_TRUE(g_log.empty());
    EXPECT_EQ(flow.stateHistory.size(), 2u);
    flow.SwitchToState("A", false);
    EXPECT_EQ(flow.stateHistory.size(), 2u) << "without history nothing is stored";
}

TEST_F(StateMachineTest, HistoryKeepsTheFiveMostRecentStatesLeft) {
    flow.Init<A>();
    // Init stores A, then each switch stores the state it leaves, which makes A, A, B, C, D, E, F,
    // G. The newest five remain, and the current state H is not among them.
    for (const char* s : {"B", "C", "D", "E", "F", "G", "H"}) flow.SwitchToState(s);
    std::vector<std::string> names;
    for (auto* s : flow.stateHistory) names.push_back(s->typeName());
    EXPECT_EQ(names, (std::vector<std::string>{"C", "D", "E", "F", "G"}));

    // Going back takes the newest entry and stores nothing.
    flow.ChangeToPrevState(false);
    EXPECT_EQ(flow.currentStateName, "G");
    EXPECT_EQ(flow.stateHistory.size(), 4u);
    // C, D, E and F are left, and each step takes the newest, so the fourth one lands on C and
    // empties the history.
    for (int i = 0; i < 4; ++i) flow.BackToPreviousState();
    EXPECT_EQ(flow.currentStateName, "C");
    EXPECT_NO_THROW(flow.BackToPreviousState()) << "safe: an empty history does nothing";
    EXPECT_EQ(flow.currentStateName, "C");
    // On an empty history this call throws, while BackToPreviousState above left C current.
    EXPECT_EQ(Message([&] { flow.ChangeToPrevState(false); }), "There is no previous states to go");
}

TEST_F(StateMachineTest, HistoryGoesBackByThePublicName) {
    flow.Init<A>();
    flow.ChangeState<B>();
    // Going back looks the state up by this field, so after the change it asks for a name that no
    // class was registered under.
    flow.GetState("A")->name = "Renamed";
    EXPECT_NE(Message([&] { flow.BackToPreviousState(); }).find("dont have state [Renamed]"), std::string::npos);
}

TEST_F(StateMachineTest, UnknownStatesNameTheMachineTheStateAndTheCaller) {
    EXPECT_EQ(Message([&] { flow.Init("Nowhere"); }), "Machine [Flow] dont have state [Nowhere]");
    flow.Init<A>();
    // With a current state the message gains a part naming it; the failed Init above had none. The
    // doubled backslashes are a literal backslash and n in the text, beside one real line break.
    EXPECT_EQ(Message([&] { flow.SwitchToState("Nowhere"); }),
              "Machine [Flow] dont have state [Nowhere] \\n\n             Transition called from [A] \\n");
    EXPECT_EQ(flow.stateHistory.size(), 2u) << "the history entry is stored before the error";
    EXPECT_EQ(flow.currentStateName, "A");
    EXPECT_THROW(flow.GetState("Nowhere"), std::out_of_range);
    // Registering a taken name directly is an error, whereas a repeated name in StateClasses
    // quietly loses to the first.
    EXPECT_THROW(flow.RegisterStateByName("A", std::make_unique<B>()), std::logic_error);
}

TEST_F(StateMachineTest, FramesAndGoToReachTheCurrentState) {
    flow.Init<A>();
    int updates = 0;
    flow.GetState("A")->add_update(StateCallbacks::Handler::Lambda(&updates, [&] { ++updates; }));
    flow.Update();
    flow.LateUpdate();
    flow.FixedUpdate();
    // Three frame calls ran, but only Update reaches the add_update handler.
    EXPECT_EQ(updates, 1);
    flow.currentState->GoTo<C>();
    EXPECT_EQ(flow.currentStateName, "C");
}

class Owner : public Base {};
class OwnerState : public HostedState<Owner, GameState> {
public:
    static constexpr std::string_view className = "OwnerState";
    Owner* owner() const { return host; }
};

// A machine that does not name itself is called by its class name in messages.
class TrafficLights : public StateMachine<GameState> {
public:
    explicit TrafficLights(const StateClasses<GameState>& c) : StateMachine<GameState>(c) {}
};

TEST(StateMachineNames, AMachineIsNamedByItsClassByDefault) {
    StateClasses<GameState> c;
    c.Add<A>();
    TrafficLights lights(c);
    EXPECT_EQ(lights.MachineName(), "TrafficLights");
    EXPECT_EQ(Message([&] { lights.Init("Nowhere"); }), "Machine [TrafficLights] dont have state [Nowhere]");
    StateMachine<GameState> plain(c);
    EXPECT_EQ(plain.MachineName(), "StateMachine") << "template arguments are not part of the name";
}

TEST(StateMachineNames, TheUiMachineHasThePlainUiState) {
    BaseUIStateMachine ui;
    EXPECT_TRUE(ui.ContainsState("UIState"));
}

TEST(HostedStateMachine, StatesOfTheHostGetTheHost) {
    Owner owner;
    // Plain states and states that need the host come in separate lists, yet both are found
    // through the same lookup.
    StateClasses<GameState> machine, hosted;
    machine.Add<A>();
    hosted.Add<OwnerState>();
    HostedStateMachine<GameState> m(owner, machine, hosted);
    EXPECT_TRUE(m.ContainsState("A"));
    ASSERT_TRUE(m.ContainsState("OwnerState"));
    EXPECT_EQ(m.GetState<OwnerState>()->owner(), &owner);
}

}  // namespace

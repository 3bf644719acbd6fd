/*
 * Gives screens and popups their states and moves between them in two ways: screens change through
 * the base machine's SwitchToState, while popups are entered directly and tracked on a stack, so
 * opening one leaves currentState alone. Construction fills the state table. OverrideState has to
 * come before LinkToState, because the show and hide hooks live on the state object and do not
 * move to its replacement.
 */
#include "framework/states/BaseUIStateMachine.hpp"

#include "engine/core/Log.hpp"
#include "framework/presentations/Popup.hpp"
#include "framework/presentations/Screen.hpp"

namespace vantor::framework {

// The base gets an empty list so that extraStates can wait until the presentations' states are in.
BaseUIStateMachine::BaseUIStateMachine(const StateClasses<UIState>& extraStates)
    : StateMachine<UIState>(StateClasses<UIState>()) {
    popupsStack_.reserve(storedHystorySize + 1);
    GatherPresentationStates(extraStates);
}

std::string BaseUIStateMachine::ShortName(const std::string& registered) { return ShortClassName(registered); }

void BaseUIStateMachine::GatherPresentationStates(const StateClasses<UIState>& extraStates) {
    // Registered node classes stand in for the code modules' reflection; only concrete
    // classes can be registered, so none is abstract here.
    for (const NodeType& t : NodeTypes::All()) {
        bool screen = t.Is<Screen>(), popup = t.Is<Popup>();
        if (!screen && !popup) continue;
        std::string name = ShortName(t.name);
        (screen ? screenNames_ : popupNames_).push_back(name);
        // Names that shorten alike share one state; RegisterStateByName would throw on the second.
        if (ContainsState(name)) continue;
        auto state = std::make_unique<UIState>();
        // Must equal the key: ChangeToPrevState looks a stored state up by this name.
        state->name = name;
        state->SetMachine(this);
        RegisterStateByName(name, std::move(state));
    }
    GatherStates(extraStates);
    // The plain UIState is a UIState class too: registered under its class name.
    const std::string plain(UIState::className);
    // extraStates may already have filled this slot, with UIState or a class that inherits its
    // className.
    if (!ContainsState(plain)) {
        auto state = std::make_unique<UIState>();
        state->name = plain;
        state->SetMachine(this);
        RegisterStateByName(plain, std::move(state));
    }
}

void BaseUIStateMachine::OverrideState(std::unique_ptr<UIState> state) {
    std::string key = state->typeName().empty() ? state->name : state->typeName();
    PutState(key, std::move(state));
}

void BaseUIStateMachine::LinkToState(Presentation& p) {
    const std::string& name = p.ClassName();
    if (!ContainsState(name)) throw std::logic_error("Link is impossible. There is no state " + name);
    UIState* state = GetState(name);
    Presentation* target = &p;
    state->add_enter(StateCallbacks::Handler::Lambda(target, [target] { target->Show(); }));
    state->add_exit(StateCallbacks::Handler::Lambda(target, [target] { target->Hide(); }));
    state->screen = target;
}

void BaseUIStateMachine::ChangeScreen(const std::string& name) {
    CloseAllPopups();
    SwitchToState(name, Regular, true);
    Tell(currentStateName, "null");
}

// An unknown name throws in GetState before anything is told or pushed.
void BaseUIStateMachine::ShowPopup(const std::string& name) {
    UIState* popup = GetState(name);
    UIState* previous = popupsStack_.empty() ? currentState : popupsStack_.back();
    Tell(currentStateName, name);
    popup->OnEnter(previous);
    popupsStack_.push_back(popup);
}

void BaseUIStateMachine::ClosePopup() {
    if (popupsStack_.empty()) {
        engine::Log::Warning("Cannot close popup");
        return;
    }
    UIState* popped = popupsStack_.back();
    // Popped first, so back() is then the popup beneath: with [A, B], closing B tells A, and
    // closing A tells "null".
    popupsStack_.pop_back();
    Tell(currentStateName, popupsStack_.empty() ? std::string("null") : popupsStack_.back()->name);
    popped->CloseState();
}

void BaseUIStateMachine::CloseAllPopups() {
    // Top popup first; the stack is cleared only after the exit hooks have run.
    for (size_t i = popupsStack_.size(); i-- > 0;) popupsStack_[i]->OnExit(nullptr);
    popupsStack_.clear();
}

void BaseUIStateMachine::CloseScreen() {
    CloseAllPopups();
    if (currentState) currentState->CloseState();
}

void BaseUIStateMachine::BackToPreviousScreen() {
    CloseScreen();
    Tell(currentStateName, "null");
}

}  // namespace vantor::framework

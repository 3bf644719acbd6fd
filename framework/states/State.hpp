#pragma once
// framework/states: a generic state machine keyed by state class name, with a short
// history for going back, enter/exit hooks by switch type and callbacks per transition.
// States are declared to a machine explicitly (StateClasses below), in the order a
// machine's own classes come first and its bases' after them; the first class
// registered under a name wins.
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "framework/entities/Base.hpp"
#include "framework/events/Delegate.hpp"

namespace vantor::framework {

// A class's own name, without namespaces, enclosing classes or template arguments
// ("StateMachine" for vantor::framework::StateMachine<vantor::framework::UIState>).
std::string ShortTypeName(const std::type_info& type);

class Presentation;

// What a state may ask of its machine.
class IStateMachine {
public:
    virtual ~IStateMachine() = default;
    virtual void InitByName(std::string_view stateName) = 0;
    virtual void ChangeStateByName(std::string_view stateName) = 0;
    virtual void BackToPreviousState() = 0;
};

// A list of argument-less handlers, added and removed by identity.
class StateCallbacks {
public:
    using Handler = Delegate<void()>;
    void Add(Handler h) { handlers_.push_back(std::move(h)); }
    void Remove(const Handler& h) {
        for (size_t i = 0; i < handlers_.size(); ++i)
            if (handlers_[i] == h) {
                handlers_.erase(handlers_.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
    }
    bool empty() const { return handlers_.empty(); }
    void Call() const {
        // A copy: a handler may change the list while it runs.
        auto copy = handlers_;
        for (auto& h : copy) h();
    }

private:
    std::vector<Handler> handlers_;
};

class State {
public:
    // Every state class names itself: `static constexpr std::string_view className`.
    // A class that does not declare one inherits its base's name, and with it the
    // base's slot in a machine.
    static constexpr std::string_view className = "State";

    virtual ~State() = default;

    std::string name;

    IStateMachine* machine() const { return machine_; }
    // Only the first machine counts.
    void SetMachine(IStateMachine* m) {
        if (!machine_) machine_ = m;
    }

    StateCallbacks enter, exit, update, lateUpdate, fixedUpdate;
    void add_enter(StateCallbacks::Handler h) { enter.Add(std::move(h)); }
    void remove_enter(const StateCallbacks::Handler& h) { enter.Remove(h); }
    void add_exit(StateCallbacks::Handler h) { exit.Add(std::move(h)); }
    void remove_exit(const StateCallbacks::Handler& h) { exit.Remove(h); }
    void add_update(StateCallbacks::Handler h) { update.Add(std::move(h)); }
    void remove_update(const StateCallbacks::Handler& h) { update.Remove(h); }
    void add_lateUpdate(StateCallbacks::Handler h) { lateUpdate.Add(std::move(h)); }
    void remove_lateUpdate(const StateCallbacks::Handler& h) { lateUpdate.Remove(h); }
    void add_fixedUpdate(StateCallbacks::Handler h) { fixedUpdate.Add(std::move(h)); }
    void remove_fixedUpdate(const StateCallbacks::Handler& h) { fixedUpdate.Remove(h); }

    virtual void OnEnter(State* previousState);
    virtual void OnExit(State* nextState);
    virtual void Update();
    virtual void LateUpdate();
    virtual void FixedUpdate();
    virtual void GoTo(std::string_view stateClassName);
    template <typename S>
    void GoTo() {
        GoTo(S::className);
    }

    // Hosted machines hand their host to every state; states that keep it override.
    virtual void SetHost(Base*) {}

    // The name of the class the state was made as (set when it is declared).
    const std::string& typeName() const { return typeName_; }

private:
    template <typename>
    friend class StateClasses;
    IStateMachine* machine_ = nullptr;
    std::string typeName_;
};

// A state of the application flow.
class GameState : public State {
public:
    static constexpr std::string_view className = "GameState";
    virtual void Next() {}
};

// A state that wraps a presentation: entering shows it, leaving hides it (once linked).
class UIState : public State {
public:
    static constexpr std::string_view className = "UIState";
    Presentation* screen = nullptr;
    virtual void CloseState();
};

// A state that keeps the host object of a hosted machine, as the host's own type.
template <typename Host, typename S = State>
class HostedState : public S {
public:
    void SetHost(Base* h) override {
        if (!host) host = dynamic_cast<Host*>(h);
    }

protected:
    Host* host = nullptr;
};

}  // namespace vantor::framework

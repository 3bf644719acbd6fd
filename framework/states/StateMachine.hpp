/*
 * Keeps a table from name to state and moves one current state through it. Factories from
 * StateClasses build the states during construction, owned_ holds them for the machine's lifetime,
 * and the map, currentState and stateHistory only point at them. ChangeState, going back and the
 * shorter overloads all end in the three-argument SwitchToState, which fixes the order of hooks
 * and callbacks. Init starts the machine by entering a state without leaving one.
 */
#pragma once
// A machine of states of type T, keyed by name. Switching stores the state left in a
// history of at most five, fires the exit and enter hooks the switch type asks for and
// calls the callbacks registered for that pair of state classes. Nothing is discovered
// by itself: a machine is given its StateClasses, own classes first.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "framework/states/State.hpp"

namespace vantor::framework {

// The state classes a machine makes, in registration order. Abstract classes may be
// listed (as the reflective original would see them) and are skipped.
template <typename T>
class StateClasses {
public:
    struct Entry {
        std::string name;
        // Makes a new instance on each call, so one list can serve several machines.
        std::function<std::unique_ptr<T>()> make;
    };

    template <typename S>
    StateClasses& Add() {
        static_assert(std::is_base_of_v<T, S>, "a machine only holds states of its own state type");
        // Abstract classes have to be dropped at compile time, since make_unique<S> would not
        // build for them.
        if constexpr (!std::is_abstract_v<S>) {
            entries_.push_back({std::string(S::className), [] {
                                    auto s = std::make_unique<S>();
                                    s->typeName_ = std::string(S::className);
                                    // History goes back by this public name.
                                    if (s->name.empty()) s->name = std::string(S::className);
                                    return std::unique_ptr<T>(std::move(s));
                                }});
        }
        return *this;
    }
    StateClasses& Append(const StateClasses& more) {
        // Duplicates stay in the list; RegisterState settles them in favour of the earlier entry.
        entries_.insert(entries_.end(), more.entries_.begin(), more.entries_.end());
        return *this;
    }
    const std::vector<Entry>& entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
};

template <typename T>
class StateMachine : public IStateMachine {
public:
    static constexpr int storedHystorySize = 5;
    static constexpr int defStateCount = 20;

    // Bit flags: Regular is 1 | 2 = 3, so both hooks fire. NoEvents skips the hooks, but
    // transition callbacks still run.
    enum SwitchType : uint8_t {
        NoEvents = 0,
        FirePrevExitEvent = 1,
        FireNextEnterEvent = 2,
        Regular = 3,
    };
    using TransitionDelegate = Delegate<void()>;

    explicit StateMachine(const StateClasses<T>& classes) {
        stateHistory.reserve(storedHystorySize + 1);
        // A virtual call from a constructor reaches this class's version, so a derived override of
        // GatherStates does not run here.
        GatherStates(classes);
    }
    // A hosted machine: the machine's classes, then the host's, each told the host.
    StateMachine(const StateClasses<T>& classes, const StateClasses<T>& hostClasses, Base* host) {
        stateHistory.reserve(storedHystorySize + 1);
        GatherHostedStates(classes, hostClasses, host);
    }
    ~StateMachine() override = default;

    // For messages: the machine's class name (without namespaces or template arguments).
    virtual std::string_view MachineName() const {
        // typeid(*this) names the most derived class. The result is kept in a member because the
        // returned view points into it.
        if (machineName_.empty()) machineName_ = ShortTypeName(typeid(*this));
        return machineName_;
    }

    // Registration. By class name the first one wins; by an explicit name a duplicate
    // is an error.
    void RegisterState(std::unique_ptr<T> state) {
        std::string key = state->typeName();
        if (key.empty()) key = state->name;
        // The rejected duplicate is destroyed on return, as its unique_ptr was never moved.
        if (states_.count(key)) return;
        T* raw = state.get();
        owned_.push_back(std::move(state));
        states_.emplace(std::move(key), raw);
    }
    void RegisterStateByName(const std::string& name, std::unique_ptr<T> state) {
        if (states_.count(name))
            throw std::logic_error("An item with the same key has already been added. Key: " + name);
        T* raw = state.get();
        owned_.push_back(std::move(state));
        states_.emplace(name, raw);
    }

    template <typename S>
    void Init() {
        Init(S::className);
    }
    virtual void Init(std::string_view initialState) {
        auto it = states_.find(std::string(initialState));
        if (it == states_.end())
            throw std::logic_error("Machine [" + std::string(MachineName()) + "] dont have state [" +
                                   std::string(initialState) + "]");
        // Reached only for a known name, so an Init that throws here has changed nothing. A state
        // already current gets no OnExit.
        currentState = it->second;
        currentStateName = it->first;
        currentState->OnEnter(nullptr);
        // Cleared after OnEnter, which may itself switch: if entering P goes on to M, P's entry is
        // wiped and the history is just [M].
        stateHistory.clear();
        stateHistory.push_back(currentState);
    }
    void InitByName(std::string_view stateName) override { Init(stateName); }

    template <typename S>
    void ChangeState() {
        ChangeState(S::className);
    }
    virtual void ChangeState(std::string_view stateClassName) { SwitchToState(std::string(stateClassName)); }
    void ChangeStateByName(std::string_view stateName) override { ChangeState(stateName); }

    virtual void ChangeToPrevState(bool safe) {
        if (!stateHistory.empty()) {
            T* entry = stateHistory.back();
            stateHistory.pop_back();
            // Looks up the public name, not the key, so the two must agree for a state that can
            // land in the history. Nothing is stored, or the next step back would return to the
            // state being left now.
            SwitchToState(entry->name, false);
            return;
        }
        if (!safe) throw std::logic_error("There is no previous states to go");
    }
    void BackToPreviousState() override { ChangeToPrevState(true); }

    virtual void SwitchToState(const std::string& nextStateName) { SwitchToState(nextStateName, Regular, true); }
    virtual void SwitchToState(const std::string& nextStateName, bool storeHistory) {
        SwitchToState(nextStateName, Regular, storeHistory);
    }
    virtual void SwitchToState(const std::string& nextStateName, SwitchType switchType, bool storeHistory) {
        if (storeHistory && currentState) {
            stateHistory.push_back(currentState);
            // The oldest entry goes once a sixth is pushed: after leaving s1 to s6, s2 to s6
            // remain.
            if (stateHistory.size() == static_cast<size_t>(storedHystorySize + 1)) stateHistory.erase(stateHistory.begin());
        }
        auto it = states_.find(nextStateName);
        if (it == states_.end())
            throw std::logic_error("Machine [" + std::string(MachineName()) + "] dont have state [" + nextStateName +
                                   "] \\n\n             Transition called from [" +
                                   (currentState ? currentState->typeName() : std::string("null")) + "] \\n");
        T* next = it->second;
        T* previous = currentState;
        // Switching to the current state fires no hooks and no callbacks.
        if (next == currentState) return;
        // Leaving runs while currentState and currentStateName still describe the old state; the
        // callback lookup below needs that old name.
        if ((switchType & FirePrevExitEvent) && currentState) currentState->OnExit(next);
        if (auto cb = transitionCallbacks_.find({currentStateName, nextStateName}); cb != transitionCallbacks_.end())
            cb->second.Call();
        // Set before OnEnter, so that a state which switches again while entering leaves from
        // itself and not from previous.
        currentState = next;
        currentStateName = nextStateName;
        if (switchType & FireNextEnterEvent) next->OnEnter(previous);
    }

    template <typename... S>
    bool IsState() const {
        // Compares exact types, so a state derived from S does not match. With no current state
        // the answer is false.
        return currentState && ((typeid(*currentState) == typeid(S)) || ...);
    }

    template <typename S>
    S* GetState() const {
        // Null means the name is held by a state of another type; an unregistered name throws
        // instead.
        return dynamic_cast<S*>(GetState(std::string(S::className)));
    }
    T* GetState(const std::string& name) const {
        auto it = states_.find(name);
        if (it == states_.end())
            throw std::out_of_range("The given key '" + name + "' was not present in the dictionary.");
        return it->second;
    }
    template <typename S>
    bool ContainsState() const {
        return ContainsState(std::string(S::className));
    }
    bool ContainsState(const std::string& name) const { return states_.count(name) > 0; }

    template <typename From, typename To>
    void TransitionSubscribe(TransitionDelegate action) {
        // Creates the pair's list on first use, and neither class has to be registered yet.
        // SwitchToState searches by table key, so the callback fires only for states registered
        // under their className.
        transitionCallbacks_[{std::string(From::className), std::string(To::className)}].Add(std::move(action));
    }
    template <typename From, typename To>
    void TransitionUnsubscribe(const TransitionDelegate& action) {
        auto it = transitionCallbacks_.find({std::string(From::className), std::string(To::className)});
        if (it != transitionCallbacks_.end()) it->second.Remove(action);
    }

    // The owner calls these every frame, after it and every physics step.
    virtual void Update() {
        if (currentState) currentState->Update();
    }
    virtual void LateUpdate() {
        if (currentState) currentState->LateUpdate();
    }
    virtual void FixedUpdate() {
        if (currentState) currentState->FixedUpdate();
    }

    // The table key of currentState and the "from" half of the transition lookup, so both fields
    // have to change together.
    std::string currentStateName;
    T* currentState = nullptr;
    // States left, oldest first.
    std::vector<T*> stateHistory;
    const std::map<std::string, T*, std::less<>>& states() const { return states_; }

protected:
    virtual void GatherStates(const StateClasses<T>& classes) {
        for (auto& e : classes.entries()) {
            auto s = e.make();
            s->SetMachine(this);
            RegisterState(std::move(s));
        }
    }
    virtual void GatherHostedStates(const StateClasses<T>& classes, const StateClasses<T>& hostClasses, Base* host) {
        // Works on a copy, as the caller's list is const. The machine's classes come first and so
        // win over a host class of the same name.
        StateClasses<T> all = classes;
        all.Append(hostClasses);
        for (auto& e : all.entries()) {
            auto s = e.make();
            s->SetMachine(this);
            s->SetHost(host);
            RegisterState(std::move(s));
        }
    }
    // Replaces whatever is registered under the name.
    void PutState(const std::string& name, std::unique_ptr<T> state) {
        // The replaced state stays in owned_, so pointers to it in currentState or stateHistory
        // remain valid. If it is current, it stays so until the next switch.
        T* raw = state.get();
        owned_.push_back(std::move(state));
        states_[name] = raw;
    }

private:
    mutable std::string machineName_;
    std::vector<std::unique_ptr<T>> owned_;
    std::map<std::string, T*, std::less<>> states_;
    // Keyed by (from, to), so A to B and B to A have separate lists.
    std::map<std::pair<std::string, std::string>, StateCallbacks> transitionCallbacks_;
};

// A machine whose states may reach the object it belongs to (HostedState<Host>).
template <typename T>
class HostedStateMachine : public StateMachine<T> {
public:
    // Taking a reference means SetHost receives a real object. States may keep that pointer, so
    // the host has to outlive their use of it.
    HostedStateMachine(Base& host, const StateClasses<T>& classes, const StateClasses<T>& hostClasses = {})
        : StateMachine<T>(classes, hostClasses, &host) {}
    std::string_view MachineName() const override { return "HostedStateMachine"; }
};

// The shape of an application flow machine: a concrete machine derives its own
// menu, game and finish states from these and lists them before BaseStates().
class BaseGameStateMachine : public StateMachine<GameState> {
public:
    class BaseMenu : public GameState {
    public:
        static constexpr std::string_view className = "BaseMenu";
        // Pure only to make the class abstract. The definition at the end of the header is still
        // needed, because a derived destructor calls it.
        ~BaseMenu() override = 0;
    };
    class BaseGame : public GameState {
    public:
        static constexpr std::string_view className = "BaseGame";
        ~BaseGame() override = 0;
    };
    class BaseFinish : public GameState {
    public:
        static constexpr std::string_view className = "BaseFinish";
        ~BaseFinish() override = 0;
    };

    static StateClasses<GameState> BaseStates() {
        StateClasses<GameState> c;
        // All three are abstract, so Add skips them and the list comes back empty.
        c.Add<BaseMenu>().Add<BaseGame>().Add<BaseFinish>();
        return c;
    }
    std::string_view MachineName() const override { return "BaseGameStateMachine"; }

protected:
    explicit BaseGameStateMachine(const StateClasses<GameState>& classes) : StateMachine<GameState>(classes) {}
};

inline BaseGameStateMachine::BaseMenu::~BaseMenu() = default;
inline BaseGameStateMachine::BaseGame::~BaseGame() = default;
inline BaseGameStateMachine::BaseFinish::~BaseFinish() = default;

}  // namespace vantor::framework

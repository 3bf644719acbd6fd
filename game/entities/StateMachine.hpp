#pragma once
// A light state machine on a scene object: it owns one instance of each of its state
// classes, keyed by the class's short name ("Run"), and forwards frames, after-frames,
// contacts, trigger entries and touches to the current state. The racers are such
// machines. States are written once (WriteStates<Idle, Run, Fall>()), then entered
// with SetState<T>() and changed with SwitchState<T>() or State::GoTo<T>().
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.hpp"
#include "framework/events/Delegate.hpp"
#include "game/entities/Element.hpp"
#include "game/entities/State.hpp"

namespace vantor::application::entities {

// "vantor::application::entities::Player::Fall" -> "Fall".
const std::string& ShortTypeName(const std::type_info& type);

class StateMachine : public Element {
public:
    using StateChanged = framework::Delegate<void(State* previous, State* next)>;
    static constexpr std::string_view noStateName = "No setted";

    StateMachine() { states_.reserve(20); }

    // Other objects (the racer's particles) follow the machine's changes.
    void AddStateChanged(StateChanged handler) { stateChanged_.push_back(std::move(handler)); }
    void RemoveStateChanged(const StateChanged& handler);

    template <typename... Ts>
    void WriteStates() {
        states_.clear();
        (AddState<Ts>(), ...);
    }

    // First entry: no exit of any earlier state.
    template <typename T>
    void SetState() {
        if (IsCurrentType(typeid(T))) return WarnSame(typeid(T));
        ValidateState(typeid(T));
        State* previous = nullptr;
        currentState_ = states_.at(ShortTypeName(typeid(T))).get();
        currentStateType_ = &typeid(T);
        currentState_->OnEnter(previous);
        currentStateName_ = ShortTypeName(typeid(T));
        RaiseStateChanged(previous, currentState_);
    }

    template <typename T>
    void SwitchState() {
        if (IsCurrentType(typeid(T))) return WarnSame(typeid(T));
        ValidateState(typeid(T));
        State* next = states_.at(ShortTypeName(typeid(T))).get();
        // During the exit and the entry the machine still points at the old state.
        if (currentState_) currentState_->OnExit(next);
        next->OnEnter(currentState_);
        RaiseStateChanged(currentState_, next);
        currentState_ = next;
        currentStateType_ = &typeid(T);
        currentStateName_ = ShortTypeName(typeid(T));
    }

    void ValidateState(const std::type_info& type) const;

    State* currentState() const { return currentState_; }
    const std::type_info* currentStateType() const { return currentStateType_; }
    const std::string& currentStateName() const { return currentStateName_; }
    template <typename T>
    T* GetState() const {
        auto it = states_.find(ShortTypeName(typeid(T)));
        return it == states_.end() ? nullptr : dynamic_cast<T*>(it->second.get());
    }
    size_t stateCount() const { return states_.size(); }

    // Forwarding.
    void Update() override;
    void LateUpdate() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider&) override {}
    virtual void OnInteraction(engine::Collider* subject, bool isStick, const engine::Collision* contact);
    void PointerDown();
    void PointerUp();

    void OnDestroy() override;

private:
    template <typename T>
    void AddState() {
        std::string name = ShortTypeName(typeid(T));
        if (states_.count(name)) throw std::logic_error("StateMachine already has a state named <b>" + name + "</b>");
        auto state = std::make_unique<T>();
        state->host_ = this;
        states_.emplace(std::move(name), std::move(state));
    }
    bool IsCurrentType(const std::type_info& t) const { return currentStateType_ && *currentStateType_ == t; }
    void WarnSame(const std::type_info& t) const;
    void RaiseStateChanged(State* previous, State* next);

    std::unordered_map<std::string, std::unique_ptr<State>> states_;
    std::vector<StateChanged> stateChanged_;
    State* currentState_ = nullptr;
    const std::type_info* currentStateType_ = nullptr;
    std::string currentStateName_{noStateName};
};

template <typename T>
void State::GoTo() {
    host_->template SwitchState<T>();
}

}  // namespace vantor::application::entities

/*
 * Forwards frame, physics and pointer callbacks to the one current state and drops them while
 * there is none. Collisions and triggers both pass through OnInteraction, so a state handles them
 * in one place. States are identified by short type name, and subscribed handlers are told of each
 * change raised.
 */
#include "game/entities/StateMachine.hpp"

#include <stdexcept>
#include <typeindex>
#include <unordered_map>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Format.hpp"
#include "framework/states/State.hpp"

namespace vantor::application::entities {

namespace {
std::string Demangle(const std::type_info& type) { return framework::ShortTypeName(type); }
}  // namespace

// Racers change state many times a second: demangle each class once.
const std::string& ShortTypeName(const std::type_info& type) {
    // Adding names later does not move existing entries of an unordered_map, so the returned
    // references stay valid.
    static std::unordered_map<std::type_index, std::string> names;
    auto it = names.find(std::type_index(type));
    if (it == names.end()) it = names.emplace(std::type_index(type), Demangle(type)).first;
    return it->second;
}

// Removes only the first match: a handler subscribed twice stays subscribed once.
void StateMachine::RemoveStateChanged(const StateChanged& handler) {
    for (auto it = stateChanged_.begin(); it != stateChanged_.end(); ++it)
        if (*it == handler) {
            stateChanged_.erase(it);
            return;
        }
}

void StateMachine::ValidateState(const std::type_info& type) const {
    if (!states_.count(ShortTypeName(type)))
        throw std::logic_error(engine::Format("StateMachine does not have state {0}", ShortTypeName(type)));
}

void StateMachine::WarnSame(const std::type_info& t) const {
    engine::Log::Warning("Attempting to set same state [" + ShortTypeName(t) + "] multiple times");
}

void StateMachine::RaiseStateChanged(State* previous, State* next) {
    // A copy: a handler may remove itself.
    auto handlers = stateChanged_;
    // Because of the copy, a handler removed during this round is still called in it, and one
    // added now waits for the next change.
    for (auto& h : handlers) h(previous, next);
}

void StateMachine::Update() {
    if (currentState_) currentState_->OnFrame();
}

void StateMachine::LateUpdate() {
    if (currentState_) currentState_->OnAfterFrame();
}

void StateMachine::OnCollisionEnter(const engine::Collision& collision) {
    OnInteraction(collision.collider, false, &collision);
}

// A trigger has no contact data, so a state must check contact for null before reading it.
void StateMachine::OnTriggerEnter(engine::Collider& other) { OnInteraction(&other, false, nullptr); }

void StateMachine::OnInteraction(engine::Collider* subject, bool isStick, const engine::Collision* contact) {
    if (currentState_) currentState_->OnInteraction(subject, isStick, contact);
}

void StateMachine::PointerDown() {
    if (currentState_) currentState_->OnPointerDown();
}

void StateMachine::PointerUp() {
    if (currentState_) currentState_->OnPointerUp();
}

void StateMachine::OnDestroy() {
    Element::OnDestroy();
    // Callbacks that arrive after this meet the null checks above. OnExit is not called by this
    // method, so a state should not count on it for clean-up at destruction.
    currentState_ = nullptr;
    currentStateType_ = nullptr;
    currentStateName_ = std::string(noStateName);
}

}  // namespace vantor::application::entities

#include "game/entities/StateMachine.hpp"

#include <cxxabi.h>

#include <cstdlib>
#include <stdexcept>
#include <typeindex>
#include <unordered_map>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Format.hpp"

namespace vantor::application::entities {

namespace {
std::string Demangle(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string full = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    // Template arguments may hold "::" too; the class's own name follows the last one
    // outside angle brackets.
    int depth = 0;
    size_t start = 0;
    for (size_t i = 0; i < full.size(); ++i) {
        char c = full[i];
        if (c == '<') ++depth;
        else if (c == '>') --depth;
        else if (depth == 0 && c == ':' && i + 1 < full.size() && full[i + 1] == ':') start = i + 2;
    }
    return full.substr(start);
}
}  // namespace

// Racers change state many times a second: demangle each class once.
const std::string& ShortTypeName(const std::type_info& type) {
    static std::unordered_map<std::type_index, std::string> names;
    auto it = names.find(std::type_index(type));
    if (it == names.end()) it = names.emplace(std::type_index(type), Demangle(type)).first;
    return it->second;
}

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
    currentState_ = nullptr;
    currentStateType_ = nullptr;
    currentStateName_ = std::string(noStateName);
}

}  // namespace vantor::application::entities

#include "framework/states/State.hpp"

namespace vantor::framework {

void State::OnEnter(State*) {
    if (!enter.empty()) enter.Call();
}
void State::OnExit(State*) {
    if (!exit.empty()) exit.Call();
}
void State::Update() {
    if (!update.empty()) update.Call();
}
void State::LateUpdate() {
    if (!lateUpdate.empty()) lateUpdate.Call();
}
void State::FixedUpdate() {
    if (!fixedUpdate.empty()) fixedUpdate.Call();
}
void State::GoTo(std::string_view stateClassName) {
    if (machine_) machine_->ChangeStateByName(stateClassName);
}

void UIState::CloseState() {
    if (IStateMachine* m = machine()) m->BackToPreviousState();
}

}  // namespace vantor::framework

/*
 * Reduces a C++ type name to the bare class name and gives states their default behaviour: each
 * hook runs its callback list, while GoTo and CloseState hand over to the machine and do nothing
 * when none is set. A subclass that overrides a hook without calling the base version silences the
 * callbacks added to it.
 */
#include "framework/states/State.hpp"

#include <cxxabi.h>

#include <cstdlib>

namespace vantor::framework {

std::string ShortTypeName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string full = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    // Template arguments may hold "::" too: the class's own name follows the last one
    // outside angle brackets, and ends where its arguments start.
    int depth = 0;
    // For a::M<a::U>, the first "::" sets start to 3 and "<" sets end to 4, giving "M".
    size_t start = 0, end = full.size();
    for (size_t i = 0; i < full.size(); ++i) {
        char c = full[i];
        if (c == '<') {
            if (depth++ == 0) end = i;
        } else if (c == '>') {
            --depth;
        } else if (depth == 0 && c == ':' && i + 1 < full.size() && full[i + 1] == ':') {
            start = i + 2;
            // Drops an end set by an enclosing class's arguments, as in A<int>::B.
            end = full.size();
        }
    }
    return full.substr(start, end - start);
}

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

/*
 * Buffers platform events and turns them into one frame's view. Push calls only append to the
 * queue; BeginFrame takes the queue over and derives held, down, up and position, which the
 * getters report until the next call.
 */
#include "engine/core/Input.hpp"

namespace engine {

Input::State Input::s_;

void Input::Push(const InputEvent& e) { s_.queue.push_back(e); }

void Input::PushPointer(PointerPhase phase, Vector2 p) {
    InputEvent e;
    e.kind = InputEvent::Kind::Pointer;
    e.phase = phase;
    e.position = p;
    s_.queue.push_back(std::move(e));
}

void Input::PushKey(std::string name) {
    InputEvent e;
    e.kind = InputEvent::Kind::Key;
    e.key = std::move(name);
    e.position = s_.position;
    s_.queue.push_back(std::move(e));
}

void Input::BeginFrame() {
    s_.down = s_.up = false;
    s_.frameEvents.clear();
    // frameEvents was just emptied, so the swap also leaves the queue empty for new events.
    s_.frameEvents.swap(s_.queue);
    for (auto& e : s_.frameEvents) {
        if (e.kind != InputEvent::Kind::Pointer) continue;
        s_.position = e.position;
        // Down and Up within one frame set both edges and leave held false, so a quick tap still
        // registers.
        if (e.phase == PointerPhase::Down && !s_.held) {
            s_.held = true;
            s_.down = true;
        } else if (e.phase == PointerPhase::Up && s_.held) {
            s_.held = false;
            s_.up = true;
        }
    }
}

bool Input::GetKeyDown(const std::string& name) {
    for (auto& e : s_.frameEvents)
        if (e.kind == InputEvent::Kind::Key && e.key == name) return true;
    return false;
}

void Input::SetScreenSize(int width, int height) {
    s_.width = width;
    s_.height = height;
}

void Input::Reset() { s_ = State{}; }

}  // namespace engine

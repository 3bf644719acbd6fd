#pragma once
#include "engine/math/Math.hpp"

namespace engine {

class GameObject;

// What a pointer handler learns about the single pointer.
struct PointerEventData {
    Vector2 position{0.0f};              // window pixels, origin top left
    Vector2 delta{0.0f};                 // since the previous event
    Vector2 pressPosition{0.0f};         // where the current press went down
    bool pressed = false;                // the pointer is held
    GameObject* pointerPress = nullptr;  // the receiver that got the down
    GameObject* pointerEnter = nullptr;  // the receiver under the pointer
    GameObject* rawTarget = nullptr;     // the topmost raycast target hit, if any
    bool eligibleForClick = false;       // released over the receiver that got the down
    bool used = false;
    void Use() { used = true; }
};

// Implemented by components that take pointers. The receiver of an event is the
// nearest object, from the topmost raycast target hit up through its parents, that
// carries a live handler; every live handler on that object gets it.
// Down goes to the receiver under the pointer; Up always goes to the object that got
// the Down, and Click follows only when the pointer is released over it. Enter/Exit
// follow the receiver under the pointer; Move goes to the pressed receiver while held,
// else to the one under the pointer. Select goes with a Down to a new receiver (Deselect
// to the previous one).
class IPointerHandler {
public:
    virtual ~IPointerHandler() = default;
    virtual void OnPointerDown(PointerEventData&) {}
    virtual void OnPointerUp(PointerEventData&) {}
    virtual void OnPointerClick(PointerEventData&) {}
    virtual void OnPointerEnter(PointerEventData&) {}
    virtual void OnPointerExit(PointerEventData&) {}
    virtual void OnPointerMove(PointerEventData&) {}
    virtual void OnSelect(PointerEventData&) {}
    virtual void OnDeselect(PointerEventData&) {}
};

}  // namespace engine

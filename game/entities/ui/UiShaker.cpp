/*
 * Shakes a node with a chain of relative moves and keeps its rest position, saved on waking, to
 * restore on later enables. After moving the node for good, call UpdateStartPosition, or the next
 * enable puts it back.
 */
#include "game/entities/ui/UiShaker.hpp"

#include "game/Events.hpp"

namespace vantor::application::entities {

void UiShaker::Awake() { UpdateStartPosition(); }

void UiShaker::OnEnable() {
    if (isStartPositionSaved) SetPosition(startPos);
    else
        UpdateStartPosition();
}

void UiShaker::UpdateStartPosition() {
    startPos = GetPosition();
    isStartPositionSaved = true;
}

void UiShaker::Shake() {
    // Offsets sum to zero, so the node ends where it started.
    constexpr float p = positionFactor, t = timeFactor;
    // The x offset runs 10, -10, 2, -4, 0 over 0.44 seconds.
    Sequence({MoveBy(0.1f * t, 10.0f * p, 0.0f, true), MoveBy(0.2f * t, -20.0f * p, 0.0f, true),
              MoveBy(0.15f * t, 12.0f * p, 0.0f, true), MoveBy(0.07f * t, -6.0f * p, 0.0f, true),
              MoveBy(0.03f * t, 4.0f * p, 0.0f, true)});
    Events::ButtonShaked.Call();
}

}  // namespace vantor::application::entities

/*
 * Keeps the hint in step with the connected controllers. Update compares a generation number each
 * frame, and the text is rewritten only when that number has moved.
 */
#include "game/entities/ui/InputHint.hpp"

#include "engine/platform/GameControllers.hpp"

namespace vantor::application::entities {

// Both lines are static, so the returned reference stays valid after the call.
const std::string& InputHint::Line(int controllers) {
    // Keys in the gold of the coins, the controller's button in its own green.
    static const std::string keys = "Hold <color=#FFD21F>SPACE</color> / <color=#FFD21F>click</color> to vault";
    static const std::string withPad =
        "Hold <color=#FFD21F>SPACE</color> / <color=#FFD21F>click</color> / <color=#6BE35A>(A)</color> to vault";
    return controllers > 0 ? withPad : keys;
}

void InputHint::OnEnable() {
    Text::OnEnable();
    // Forgets the generation last shown, so the text is written again on every enable.
    shownGeneration_ = UINT32_MAX;
    Refresh();
}

void InputHint::Update() { Refresh(); }

void InputHint::Refresh() {
    const uint32_t generation = engine::GameControllers::generation();
    if (generation == shownGeneration_) return;
    shownGeneration_ = generation;
    SetValue(Line(engine::GameControllers::Count()));
}

}  // namespace vantor::application::entities

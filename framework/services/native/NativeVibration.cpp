#include "framework/services/native/NativeVibration.hpp"

#include "engine/platform/GameControllers.hpp"

namespace vantor::framework::services {

Rumble RumbleFor(Vibration::Style style) {
    // A tick, a knock and a thump: the heavy one is the switch's own confirmation, so it
    // must be felt unmistakably.
    switch (style) {
        case Vibration::Style::Light: return {0.15f, 0.35f, 40};
        case Vibration::Style::Medium: return {0.45f, 0.6f, 80};
        case Vibration::Style::Heavy: return {1.0f, 1.0f, 180};
    }
    return {0.0f, 0.0f, 0};
}

void FillVibrationSlots() {
    Vibration::isAvailable = [] { return engine::GameControllers::RumbleCount() > 0; };
    Vibration::vibrate = [](Vibration::Style style) {
        const Rumble r = RumbleFor(style);
        engine::GameControllers::Rumble(r.lowFrequency, r.highFrequency, r.milliseconds);
    };
}

}  // namespace vantor::framework::services

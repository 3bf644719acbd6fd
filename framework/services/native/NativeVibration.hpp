#pragma once
// The desktop's vibration: the rumble of the connected game controllers.
#include <cstdint>

#include "framework/services/Switches.hpp"

namespace vantor::framework::services {

struct Rumble {
    float lowFrequency, highFrequency;
    uint32_t milliseconds;
};

// The motor strengths and length of one pulse of each strength.
Rumble RumbleFor(Vibration::Style style);

// Fills Vibration's slots: available while a controller that can rumble is connected.
void FillVibrationSlots();

}  // namespace vantor::framework::services

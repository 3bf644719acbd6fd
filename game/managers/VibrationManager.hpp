#pragma once
// Which game moments vibrate and how hard. Every request goes through
// Vibration::Vibrate, so nothing vibrates while the player has switched it off; turning
// it on confirms itself with one heavy pulse (the switch is stored before it is
// announced).
#include "framework/services/Switches.hpp"

namespace vantor::application::managers {

class VibrationManager {
public:
    using Style = framework::services::Vibration::Style;
    static void Initialise();

private:
    template <Style style, typename... Args>
    static void Vibrate(Args...) {
        framework::services::Vibration::Vibrate(style);
    }
};

}  // namespace vantor::application::managers

#pragma once
// The device's rotation rate, behind the player's switch (persisted). Reads zero while
// switched off or without a gyroscope.
#include "engine/math/Math.hpp"
#include "framework/services/Slot.hpp"

namespace vantor::framework::services {

class Gyroscope {
public:
    enum class State { Enabled = 0,
                       Disabled = 1 };
    static constexpr const char* storageKey = "states.gyroscope";
    static inline Slot<bool()> isAvailable{"Gyroscope.isAvailable"};

    // Reads the stored state and points the slot at the engine's sensor.
    static void Initialise();
    static State state() { return state_; }
    static bool IsAvailable() { return isAvailable(); }
    static engine::Vector3 GetRotation();
    static State ChangeState(State s);
    static State ToggleState();
    static void SaveState();

private:
    static void Announce();
    static inline State state_ = State::Enabled;
};

}  // namespace vantor::framework::services

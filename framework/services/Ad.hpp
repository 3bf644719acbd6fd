#pragma once
// The global switch of paid-for advertising, kept in the save. While it is off the
// banner, interstitials and the square view stay away; rewarded videos are the
// player's own choice and do not look at it.
#include <cstdint>

namespace vantor::framework::services {

class Ad {
public:
    enum class State : int32_t { Enabled = 0,
                                 Disabled = 1 };
    static constexpr const char* storageKey = "states.ad";

    // Subscribes the stored state's read to ApplicationLoaded.
    static void Initialise();
    static State state() { return state_; }
    static bool IsEnabled() { return state_ == State::Enabled; }

    static void Enable();
    static void Disable();
    // Sets the state only: nothing saved, nothing raised.
    static void SetState(State s) { state_ = s; }
    static State ChangeState(State s);
    static State ToggleState();
    static void SaveState();
    // Writes a state to the save without raising anything, for the next load to read
    // (a command line choice made before the game starts).
    static void StoreState(State s);

private:
    static void OnApplicationLoaded();
    static inline State state_ = State::Enabled;
};

}  // namespace vantor::framework::services

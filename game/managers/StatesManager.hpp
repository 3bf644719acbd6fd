#pragma once
// The one global flow state. ChangeState is the only way to move it; each change raises
// the new state's event, and screens, camera, racers and managers react to those.
// Entering the menu after a level (anything but the tutorial or the store) first runs
// the reset cycle, which builds the next level. Entries into Menu and Finish raise only
// their state's event: the ad rules (AdManager) complete them with StateChanged once
// an interstitial has closed or been skipped.
#include <cstdint>
#include <string_view>

namespace vantor::application::managers {

class StatesManager {
public:
    enum class State : int32_t {
        None = 0,
        Preload = 1,
        Rate = 2,
        Menu = 3,
        Tutorial = 4,
        Game = 5,
        Finish = 6,
        Store = 7,
        PreFinish = 8,
    };

    static inline State currentState = State::None;
    static inline State previousState = State::None;

    static void Initialise();
    static void ChangeState(State state);
    static void ChangeStateToPrevious() { ChangeState(previousState); }

    static std::string_view Name(State state);
    // Back to None, for tests that run the flow more than once in one process.
    static void ResetForTests();

private:
    static void OnApplicationStarted();
    static void CompleteIfStill(State state);
};

}  // namespace vantor::application::managers

#pragma once
// The built-in player's hand on the screens after a race (with --autoplay): it waits
// for a button to settle on screen, as a person reads before tapping, and taps it
// through the engine's input like a finger. In the chest room it opens every chest it
// has keys for and takes the video for more keys once; on the finish screen it takes
// the lucky box's offer and then goes on to the next race. Ad cards it sits through to
// their end and closes; notices it closes; the rate popup it closes unrated once the
// close button works.
#include <vector>

namespace vantor::framework {
class Button;
}

namespace vantor::application::entities {

class ScreensAutoPlayer {
public:
    // Frames a button must have been still and tappable before the tap.
    static constexpr int settleFrames = 24;
    // Off: the built-in player plays the races only (--autoplay-race).
    static inline bool enabled = true;

    static void Initialise();
    static void OnUpdate();
    // Whether the button is on screen, full size and takes taps now.
    static bool IsTappable(const framework::Button* b);

private:
    static framework::Button* Choose();
    static void Tap(framework::Button* b);
    static inline framework::Button* candidate_ = nullptr;
    static inline int settled_ = 0;
    static inline int releaseIn_ = -1;
    static inline bool moreKeysTaken_ = false;
};

}  // namespace vantor::application::entities

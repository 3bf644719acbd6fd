#pragma once
// Routes the flow after the race: from PreFinish to the chest room when three keys open
// it, otherwise straight to the finish screen; from Rate on to the finish screen unless
// a rate popup takes the player there itself.
namespace vantor::application::managers {

class PreFinishManager {
public:
    static void Initialise();
    static void OnPreFinishState();
    static void OnChestsPopupHidden();
    static void OnRateState();

    // Set by a rate popup that shows itself in the Rate state and moves on to Finish
    // from its own buttons. Without one the Rate state passes straight through.
    static inline bool ratePopupPresent = false;
};

}  // namespace vantor::application::managers

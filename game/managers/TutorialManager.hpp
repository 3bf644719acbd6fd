#pragma once
// The in-race lesson. When the player's pole enters a tutorial trigger the race slows
// to a stop and waits: a hold plants the pole and the race runs again; at the start of
// the perfect window it stops once more and waits for the release, which launches the
// vault and restores normal speed. Every tutorial trigger on the course is switched off
// at the first one, so the lesson shows once per course, and only the first time
// through the level list. The HUD draws the prompt from
// `step()`; --autoplay answers it like a player.
#include <string_view>

namespace vantor::application::managers {

class TutorialManager {
public:
    enum class Step { None,
                      WaitingForHold,
                      Vaulting,
                      WaitingForRelease };

    // Time slows to a stop over this long (unscaled seconds) at the trigger...
    static constexpr float stopTime = 0.5f;
    // ...and over this long in the swing, so the stop falls inside the perfect window.
    static constexpr float releaseStopTime = 0.15f;
    // Back to normal speed after the hold and after the release.
    static constexpr float resumeTime = 0.25f;
    // Into the swing by this much past the start of the perfect window, the second stop
    // begins (scaled seconds).
    static constexpr float releaseStopLead = 0.01f;

    // A tutorial trigger has been entered and its pause is running.
    static inline bool isTutorialStepActionGoingOn = false;

    static void RegisterTypes();
    static void Initialise();

    static Step step() { return step_; }
    // The authored levels come round again after the last one; their lessons are for the
    // first time through (a veteran on the first level's course again is not stopped).
    static bool IsFirstTimeThrough();
    static bool IsWaitingForHold() { return step_ == Step::WaitingForHold; }
    static bool IsWaitingForRelease() { return step_ == Step::WaitingForRelease; }

    // Handlers (public for tests).
    static void OnTutorialTriggerEnter();
    static void OnPreReset();
    static void OnPointerDown();
    static void OnPointerUp();
    static void OnUpdate();
    static void OnQuitPopupHidden();

private:
    static void DisableTriggers();
    static void Finish();
    static inline Step step_ = Step::None;
    static inline bool vaultSeen_ = false;
};

}  // namespace vantor::application::managers

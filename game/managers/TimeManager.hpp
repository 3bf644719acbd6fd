#pragma once
// The engine's time scale (pause, slow motion, resume), the physics step kept in
// proportion to it, and the smoothed per-frame factor every movement multiplies by: 1
// at 60 frames per second and normal speed, smaller in slow motion, 0 while paused.
#include <string_view>

namespace vantor::application::managers {

class TimeManager {
public:
    static constexpr std::string_view timeScaleTweenName = "TimeScaleTween";
    static constexpr float minSmoothDeltaTime = 0.016666668f;
    static constexpr float maxSmoothDeltaTime = 0.06666667f;

    static inline float defaultFixedDeltaTime = 1.0f / 60.0f;
    static inline float customTimeScale = 1.0f;
    static inline float finishFixedDeltaTime = 1.0f / 60.0f;
    static inline float smoothDeltaTime = 0.0f;
    static inline float lastDeltaTime = 0.0f;
    // The speed the game was asked to run at last, and the one the quit popup stopped:
    // closing the popup gives back that speed (a slow motion stays slow), not always 1.
    static inline float requestedTimeScale = 1.0f;
    static inline float timeScaleBeforeQuitPopup = 1.0f;

    static void Initialise();
    // Tweens the time scale to `endValue` over `duration` unscaled seconds (0: at the
    // next tween update) and raises GameSpeedChanged at once.
    static void ChangeGameSpeed(float duration, float endValue);
    static float GetTimeModification() { return smoothDeltaTime * 60.0f; }

    // The per-frame step (on Update).
    static void FrameStep();

private:
    static void OnApplicationResumed();
    static void OnPreReset();
    static void OnQuitPopupShown();
    static void OnQuitPopupHidden();
};

}  // namespace vantor::application::managers

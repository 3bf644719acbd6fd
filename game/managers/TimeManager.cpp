/*
 * Owns changes of the engine's time scale and derives two values from it each frame.
 * ChangeGameSpeed is the single way in: the resume, reset and quit popup handlers and
 * TutorialManager all go through it. It starts a named tween and sets the target that FrameStep
 * then eases the physics step towards.
 */
#include "game/managers/TimeManager.hpp"

#include <algorithm>

#include "engine/core/Time.hpp"
#include "engine/math/Math.hpp"
#include "engine/tween/Tween.hpp"
#include "game/Events.hpp"

namespace vantor::application::managers {

void TimeManager::Initialise() {
    // A step of zero or less falls back to 1/60, since the other physics steps are multiples of
    // this one.
    defaultFixedDeltaTime = engine::Time::fixedDeltaTime() > 0 ? engine::Time::fixedDeltaTime() : 1.0f / 60.0f;
    finishFixedDeltaTime = defaultFixedDeltaTime;
    customTimeScale = 1.0f;
    smoothDeltaTime = 0.0f;
    lastDeltaTime = 0.0f;
    requestedTimeScale = 1.0f;
    timeScaleBeforeQuitPopup = 1.0f;
    Events::Update += framework::Function<&TimeManager::FrameStep>();
    Events::ApplicationResumed += framework::Function<&TimeManager::OnApplicationResumed>();
    Events::PreReset += framework::Function<&TimeManager::OnPreReset>();
    Events::QuitPopupShown += framework::Function<&TimeManager::OnQuitPopupShown>();
    // TutorialManager stops the race again on this same event, so this handler has to be
    // subscribed first.
    Events::QuitPopupHidden += framework::Function<&TimeManager::OnQuitPopupHidden>();
}

void TimeManager::ChangeGameSpeed(float duration, float endValue) {
    // Ends the previous change, so that two tweens never write the time scale in turn.
    engine::Tweens::Kill(timeScaleTweenName);
    // Unscaled, so that it completes even while the game stands still.
    engine::Tweens::To([] { return engine::Time::timeScale(); },
                       [](float v) {
                           customTimeScale = v;
                           engine::Time::SetTimeScale(v);
                       },
                       endValue, duration)
        .SetUpdate(true)
        .SetId(timeScaleTweenName);
    // Slow motion at 0.5 with a default step of 0.02 aims for 0.01, which keeps the number of
    // physics steps per frame about the same.
    finishFixedDeltaTime = defaultFixedDeltaTime * endValue;
    requestedTimeScale = endValue;
    Events::GameSpeedChanged.Call(endValue);
}

void TimeManager::FrameStep() {
    float scale = engine::Time::timeScale();
    // Uses the frame time stored at the end of the previous call. From 0 with a last frame of 0.02
    // the blend gives 0.001, the clamp lifts it to 0.01667, and at scale 1 GetTimeModification
    // returns 1. The scale is applied after the clamp, otherwise a pause could not reach 0.
    smoothDeltaTime =
        std::clamp(engine::math::LerpUnclamped(smoothDeltaTime, lastDeltaTime, 0.05f), minSmoothDeltaTime, maxSmoothDeltaTime) *
        scale;
    engine::Time::SetFixedDeltaTime(engine::math::LerpUnclamped(engine::Time::fixedDeltaTime(), finishFixedDeltaTime, 0.05f));
    lastDeltaTime = engine::Time::deltaTime();
}

void TimeManager::OnApplicationResumed() { ChangeGameSpeed(0.0f, customTimeScale == 1.0f ? 1.0f : 0.0f); }
void TimeManager::OnPreReset() { ChangeGameSpeed(0.0f, 1.0f); }
void TimeManager::OnQuitPopupShown() {
    // Saved before ChangeGameSpeed overwrites it with 0. The requested speed is kept, not the
    // current one: a tween from 1 to 0.5 caught at 0.8 comes back as 0.5.
    timeScaleBeforeQuitPopup = requestedTimeScale;
    ChangeGameSpeed(0.0f, 0.0f);
}
void TimeManager::OnQuitPopupHidden() { ChangeGameSpeed(0.0f, timeScaleBeforeQuitPopup); }

}  // namespace vantor::application::managers

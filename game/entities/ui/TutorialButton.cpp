/*
 * Runs the looping pulse as one named sequence, which a press pauses and the end of the press
 * resumes, whether by release, by leaving the button or by lost focus.
 */
#include "game/entities/ui/TutorialButton.hpp"

namespace vantor::application::entities {

using engine::Ease;

void TutorialButton::AnimateIdle() {
    ExtendedButton::AnimateIdle();
    StopTween(idleAnimationTweenName, false);
    // One round lasts 1.5 + 0.07 + 0.07 + 0.1 + 0.07 + 0.07 = 1.88 seconds.
    idleSequence = Sequence({Delay(delay), Scale(scaleUpTime, pulseScale).SetEase(Ease::OutSine),
                             Scale(scaleDownTime, 1.0f), Delay(delayBetweenScale),
                             Scale(scaleUpTime, pulseScale).SetEase(Ease::OutSine), Scale(scaleDownTime, 1.0f), Loops(),
                             Name(idleAnimationTweenName)});
}

void TutorialButton::ButtonDown() {
    ExtendedButton::ButtonDown();
    PauseSequence(idleSequence);
}

void TutorialButton::ButtonUp() {
    ExtendedButton::ButtonUp();
    ResumeSequence(idleSequence);
}

void TutorialButton::ButtonExit() {
    ExtendedButton::ButtonExit();
    ResumeSequence(idleSequence);
}

void TutorialButton::OnApplicationFocus(bool focused) {
    // Read before the base call, which may drop the press and clear it.
    const bool wasPressed = isPressed();
    ExtendedButton::OnApplicationFocus(focused);
    if (focused || !wasPressed) return;
    isOverButton = false;
    ResumeSequence(idleSequence);
}

}  // namespace vantor::application::entities

/*
 * Turns pointer callbacks into the shared press and release events, through virtual hooks that a
 * derived button can replace. Leaving the button sends the release and clears isOverButton, so
 * letting go outside afterwards does not send another.
 */
#include "game/entities/ui/ExtendedButton.hpp"

#include "game/Events.hpp"

namespace vantor::application::entities {

void ExtendedButton::OnPointerDown() {
    framework::Button::OnPointerDown();
    isOverButton = true;
    ButtonDown();
}

void ExtendedButton::OnPointerUp() {
    framework::Button::OnPointerUp();
    if (isOverButton) ButtonUp();
}

void ExtendedButton::OnPointerExit() {
    framework::Button::OnPointerExit();
    isOverButton = false;
    ButtonExit();
}

// AnimateIdle starts only when the pop has ended, so the two do not pull at the scale together.
void ExtendedButton::AnimateShow() {
    Sequence({Scale(0.3f, 1.0f).SetEase(engine::Ease::OutBack), Finish([this] { AnimateIdle(); })});
}

void ExtendedButton::ButtonDown() { Events::DefaultButtonPointerDown.Call(); }
void ExtendedButton::ButtonExit() { Events::DefaultButtonPointerUp.Call(); }
void ExtendedButton::ButtonUp() { Events::DefaultButtonPointerUp.Call(); }

}  // namespace vantor::application::entities

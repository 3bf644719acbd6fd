#pragma once
// A button that reports press and release to the sound and vibration feedback: a
// press raises DefaultButtonPointerDown, a release over the button or the pointer
// leaving it raises DefaultButtonPointerUp. Derived buttons (rate stars, the tutorial
// button) give it their own idle animation.
#include "framework/entities/Button.hpp"

namespace vantor::application::entities {

class ExtendedButton : public framework::Button {
public:
    std::string_view TypeName() const override { return "Vantor.Application.Entities.ExtendedButton"; }

    // True between a press on the button and the pointer leaving it.
    bool isOverButton = false;

    using framework::Button::OnPointerDown;
    using framework::Button::OnPointerExit;
    using framework::Button::OnPointerUp;
    void OnPointerDown() override;
    void OnPointerUp() override;
    void OnPointerExit() override;

    virtual void AnimateShow();
    virtual void AnimateIdle() {}
    virtual void ButtonDown();
    virtual void ButtonExit();
    virtual void ButtonUp();
};

}  // namespace vantor::application::entities

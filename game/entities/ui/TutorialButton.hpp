#pragma once
// The how-to-play screen's got-it button: after its show animation it pulses twice every
// second and a half, and holds still while a finger is on it.
#include "engine/tween/Tween.hpp"
#include "game/entities/ui/ExtendedButton.hpp"

namespace vantor::application::entities {

class TutorialButton : public ExtendedButton {
public:
    static constexpr const char* idleAnimationTweenName = "IdleButtonAnimaton";
    static constexpr float scaleUpTime = 0.07f;
    static constexpr float scaleDownTime = 0.07f;
    static constexpr float delayBetweenScale = 0.1f;
    static constexpr float delay = 1.5f;
    static constexpr float pulseScale = 1.1f;

    std::string_view TypeName() const override { return "Vantor.Application.Entities.TutorialButton"; }

    engine::Tween idleSequence;

    void AnimateIdle() override;
    void ButtonDown() override;
    void ButtonUp() override;
    void ButtonExit() override;
    // Losing the focus mid-press drops the press, so the pulse goes on.
    void OnApplicationFocus(bool focused) override;
};

}  // namespace vantor::application::entities

#pragma once
// The rate popup's buttons: a star that lights when chosen (and flashes with the hint
// animation's taps), and the close button that stays dim and dead until allowed.
#include <string>

#include "game/entities/ui/ExtendedButton.hpp"

namespace vantor::application::entities {

class RateStarButton : public ExtendedButton {
public:
    static constexpr const char* pressSkeletonEventName = "Press";
    static constexpr float flashTime = 0.15f;

    std::string_view TypeName() const override { return "Vantor.Application.Entities.RateStarButton"; }
    void VisitFields(engine::FieldVisitor& v) override;
    void Subscribe() override;
    void Unsubscribe() override;

    std::string activeSprite;
    std::string inactiveSprite;
    bool isActive = false;

    using ExtendedButton::OnPointerDown;
    void OnPointerDown() override;
    void SetButtonActivation(bool active);
    bool GetActivation() const { return isActive; }
    void OnSkeletonEvent(const std::string& name);

protected:
    void OnEnable() override;
};

class RateCloseButton : public ExtendedButton {
public:
    std::string_view TypeName() const override { return "Vantor.Application.Entities.RateCloseButton"; }
    void VisitFields(engine::FieldVisitor& v) override;

    framework::Node* background = nullptr;
    engine::Color activeColor = engine::Color::White();
    engine::Color inactiveColor = engine::Color::White();

    void SetButtonActivation(bool active);

protected:
    void OnEnable() override;
};

}  // namespace vantor::application::entities

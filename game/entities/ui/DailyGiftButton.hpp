#pragma once
// The menu's gift button: opens the daily rewards, and wears a badge while a reward or
// the free gift is ready, bobbing to be noticed.
#include "framework/entities/Button.hpp"

namespace vantor::application::entities {

class DailyGiftButton : public framework::Button {
public:
    static constexpr const char* bobTweenName = "gift.bob";

    std::string_view TypeName() const override { return "Vantor.Application.Entities.DailyGiftButton"; }
    void VisitFields(engine::FieldVisitor& v) override;
    using framework::Button::OnPointerClick;
    void OnPointerClick() override;
    void OnCreate() override;

    framework::Node* badge = nullptr;

    void Open();

protected:
    void Update() override;

private:
    void ShowBadge(bool on);
    bool badgeShown_ = false;
    float checkTimer_ = 0.0f;
};

}  // namespace vantor::application::entities

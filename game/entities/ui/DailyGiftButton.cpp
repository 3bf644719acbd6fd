/*
 * Opens the daily rewards popup on a click and keeps the badge in step with whether something can
 * be collected. That is asked once on creation and then every half second in Update, and both
 * answers go through ShowBadge.
 */
#include "game/entities/ui/DailyGiftButton.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "game/popups/DailyRewards.hpp"

namespace vantor::application::entities {

void DailyGiftButton::VisitFields(engine::FieldVisitor& v) {
    framework::Button::VisitFields(v);
    engine::ReferenceComponent<framework::Node>(v, "badge", badge);
}

void DailyGiftButton::OnPointerClick() {
    framework::Button::OnPointerClick();
    Open();
}

void DailyGiftButton::OnCreate() {
    framework::Button::OnCreate();
    badgeShown_ = false;
    checkTimer_ = 0.0f;
    ShowBadge(popups::DailyRewards::AnythingToCollect());
}

void DailyGiftButton::Open() {
    if (auto* popup = popups::DailyRewards::Find()) popup->Show();
}

// The active flag is applied on every call, but the bob is touched only on a change; otherwise
// each poll would start it over.
void DailyGiftButton::ShowBadge(bool on) {
    if (badge) badge->gameObject().SetActive(on);
    if (on == badgeShown_) return;
    badgeShown_ = on;
    if (!badge) return;
    badge->StopTween(bobTweenName, false);
    // A bob stopped halfway leaves the badge enlarged, so the scale is put back.
    badge->SetScale(engine::Vector3(1.0f, 1.0f, 1.0f));
    if (on)
        badge->Sequence({badge->Scale(0.25f, 1.2f).SetEase(engine::Ease::OutSine),
                         badge->Scale(0.25f, 1.0f).SetEase(engine::Ease::InSine), badge->Delay(1.2f), badge->Loops(),
                         badge->Name(bobTweenName)});
}

void DailyGiftButton::Update() {
    framework::Button::Update();
    // Unscaled time keeps the check running while the game's time scale is zero.
    checkTimer_ -= engine::Time::unscaledDeltaTime();
    if (checkTimer_ > 0.0f) return;
    checkTimer_ = 0.5f;
    ShowBadge(popups::DailyRewards::AnythingToCollect());
}

}  // namespace vantor::application::entities

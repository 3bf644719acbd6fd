/*
 * Two buttons whose look follows an activation flag. The star swaps sprites and, while not chosen,
 * lights briefly on each matching skeleton event; the close button changes its background and
 * whether it takes input. Both go back to inactive whenever they are enabled, so whoever shows
 * them must activate them afterwards.
 */
#include "game/entities/ui/RateButtons.hpp"

#include "framework/events/Events.hpp"

namespace vantor::application::entities {

void RateStarButton::VisitFields(engine::FieldVisitor& v) {
    ExtendedButton::VisitFields(v);
    v.Field("activeSprite", activeSprite);
    v.Field("inactiveSprite", inactiveSprite);
}

void RateStarButton::Subscribe() {
    framework::Events::SkeletonEvent += framework::Method<&RateStarButton::OnSkeletonEvent>(this);
}

void RateStarButton::Unsubscribe() {
    framework::Events::SkeletonEvent -= framework::Method<&RateStarButton::OnSkeletonEvent>(this);
}

void RateStarButton::OnEnable() {
    ExtendedButton::OnEnable();
    SetScale(1.0f);
    SetButtonActivation(false);
}

void RateStarButton::OnPointerDown() {
    ExtendedButton::OnPointerDown();
    StopTweens(false, false);
}

void RateStarButton::SetButtonActivation(bool active) {
    isActive = active;
    SetSprite(active ? activeSprite : inactiveSprite);
}

// Every star flashes with the hint hand's tap; a chosen star stays lit.
void RateStarButton::OnSkeletonEvent(const std::string& name) {
    // A chosen star is skipped, since the end of a flash would have nothing to restore.
    if (name != pressSkeletonEventName || !gameObject().activeInHierarchy() || isActive) return;
    SetSprite(activeSprite);
    // A new press restarts the flash: the earlier timer would otherwise switch the sprite off too
    // soon.
    StopTween("star.flash", false);
    Sequence({Delay(flashTime), Finish([this] {
                  // Checked again because the star may have been chosen during the flash.
                  if (!isActive) SetSprite(inactiveSprite);
              }),
              Name("star.flash")});
}

void RateCloseButton::VisitFields(engine::FieldVisitor& v) {
    ExtendedButton::VisitFields(v);
    engine::ReferenceComponent<framework::Node>(v, "background", background);
    v.Field("activeColor", activeColor);
    v.Field("inactiveColor", inactiveColor);
}

void RateCloseButton::OnEnable() {
    ExtendedButton::OnEnable();
    SetScale(0.0f);
    AnimateShow();
    // Shown growing from zero scale but taking no input until SetButtonActivation(true).
    SetButtonActivation(false);
}

void RateCloseButton::SetButtonActivation(bool active) {
    SetInteractions(active);
    if (!background) return;
    background->SetScale(active ? 1.0f : 0.9f);
    background->SetColor(active ? activeColor : inactiveColor);
}

}  // namespace vantor::application::entities

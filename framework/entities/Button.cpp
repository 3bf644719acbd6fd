/*
 * Turns pointer events into callbacks, global button events and a pressed look made of sprite,
 * scale, colour and shifted children. The handlers taking event data check interactable and track
 * the press, then call the overload without arguments, which runs the callbacks and visuals. The
 * global event comes last, unless disableStaticHandlers is set. Running colour and scale
 * animations are stopped before new ones start, so two never write the same value.
 */
#include "framework/entities/Button.hpp"

#include "engine/ui/Graphic.hpp"
#include "engine/ui/Image.hpp"
#include "framework/events/Events.hpp"
#include "framework/managers/Registries.hpp"

namespace vantor::framework {

void ButtonScale::VisitFields(engine::FieldVisitor& v) {
    v.Field("onPointerEnter", onPointerEnter);
    v.Field("onPointerExit", onPointerExit);
    v.Field("onPointerDown", onPointerDown);
    v.Field("onPointerUp", onPointerUp);
    v.Field("onPointerClick", onPointerClick);
    v.Field("onSelect", onSelect);
}

void ButtonSprites::VisitFields(engine::FieldVisitor& v) {
    v.Field("onPointerEnter", onPointerEnter);
    v.Field("onPointerExit", onPointerExit);
    v.Field("onPointerDown", onPointerDown);
    v.Field("onPointerUp", onPointerUp);
    v.Field("onPointerClick", onPointerClick);
    v.Field("onSelect", onSelect);
    v.Field("onDisabled", onDisabled);
    v.Field("onEnabled", onEnabled);
}

void Button::VisitFields(engine::FieldVisitor& v) {
    Node::VisitFields(v);
    v.Field("disableStaticHandlers", disableStaticHandlers);
    v.Field("interactable", interactable);
    v.Field("buttonSprites", buttonSprites);
    v.Field("buttonScale", buttonScale);
    // A component reference, so it goes through ReferenceComponent instead of a plain Field.
    engine::ReferenceComponent<engine::Graphic>(v, "targetGraphic", targetGraphic);
    v.Field("normalColor", normalColor);
    v.Field("pressedColor", pressedColor);
    v.Field("fadeDuration", fadeDuration);
    v.Field("isDependentContent", isDependentContent);
    v.Field("contentOffset", contentOffset);
}

void Button::OnPointerDown(engine::PointerEventData&) {
    // Set before the interactable check, so a press on a disabled button is still tracked and move
    // callbacks begin if it is enabled while held.
    active_ = true;
    if (!interactable) return;
    isPressed_ = true;
    FadeTo(pressedColor);
    OnPointerDown();
    if (!disableStaticHandlers) Events::ButtonDown.Call();
}

void Button::OnPointerUp(engine::PointerEventData&) {
    // Cleared even when disabled, so that Update stops reporting moves after the release.
    active_ = false;
    if (!interactable) return;
    isPressed_ = false;
    FadeTo(normalColor);
    OnPointerUp();
    if (!disableStaticHandlers) Events::ButtonUp.Call();
}

void Button::OnPointerClick(engine::PointerEventData&) {
    if (!interactable) return;
    OnPointerClick();
    if (!disableStaticHandlers) Events::ButtonClicked.Call();
}

void Button::OnPointerEnter(engine::PointerEventData&) {
    // Entering counts only while a press that began on this button is held; plain hovering changes
    // nothing.
    if (active_ && interactable) OnPointerEnter();
}

void Button::OnPointerExit(engine::PointerEventData&) {
    if (!active_ || !interactable) return;
    // Only isPressed_ is dropped here. active_ stays set, so sliding back in before the release
    // triggers OnPointerEnter again.
    isPressed_ = false;
    OnPointerExit();
}

void Button::OnSelect(engine::PointerEventData&) {
    if (interactable) OnSelect();
}

void Button::OnPointerEnter() {
    ShowSprite(buttonSprites.onPointerEnter);
    RunScale(buttonScale.onPointerEnter);
}

void Button::OnPointerExit() {
    ShowSprite(buttonSprites.onPointerExit);
    RunScale(buttonScale.onPointerExit);
    MoveContent(false);
}

void Button::OnPointerDown() {
    // Callbacks run before the sprite and scale are applied, so the button's own look for this
    // state has the last word.
    for (auto& cb : pointerDown) cb();
    ShowSprite(buttonSprites.onPointerDown);
    RunScale(buttonScale.onPointerDown);
    if (isDependentContent) MoveContent(true);
}

void Button::OnPointerUp() {
    for (auto& cb : pointerUp) cb();
    ShowSprite(buttonSprites.onPointerUp);
    RunScale(buttonScale.onPointerUp);
    // Needs no isDependentContent check: MoveContent returns at once if the children were never
    // shifted.
    MoveContent(false);
}

void Button::OnPointerClick() {
    for (auto& cb : pointerClick) cb();
    ShowSprite(buttonSprites.onPointerClick);
    RunScale(buttonScale.onPointerClick);
}

void Button::OnPointerMove() {
    for (auto& cb : pointerMove) cb();
}

void Button::OnInteractionsEnable() { ShowSprite(buttonSprites.onEnabled); }
void Button::OnInteractionsDisable() { ShowSprite(buttonSprites.onDisabled); }

void Button::EnableInteractions() {
    interactable = true;
    OnInteractionsEnable();
}

void Button::DisableInteractions() {
    interactable = false;
    OnInteractionsDisable();
}

void Button::Update() {
    // Runs on each update while the press is held, whether or not the pointer has moved.
    if (active_ && interactable) OnPointerMove();
}

void Button::OnApplicationFocus(bool focused) {
    if (focused || !isPressed_) return;
    // Losing focus mid-press: drop the pressed look at once.
    colorFade_.Kill();
    // Written directly after the fade is killed; a fade still running would overwrite it.
    if (targetGraphic) targetGraphic->color = normalColor;
    StopTween(buttonScaleAnimationTweenName, false);
    // Takes 1 as the resting scale on all axes.
    SetScale(1.0f);
    isPressed_ = false;
}

void Button::ShowSprite(const std::string& name) {
    // An empty name means the state has no sprite of its own, so the current one stays.
    if (name.empty()) return;
    if (auto* img = GetComponent<engine::Image>()) img->overrideSprite = SpritesManager::GetSpritesByName(name);
}

void Button::RunScale(const ButtonScaleParameter& p) {
    // A scale of 0 marks a state without animation, so it cannot be used to shrink the button to
    // nothing.
    if (p.scale == 0) return;
    StopTween(buttonScaleAnimationTweenName, false);
    Sequence({Scale(p.time, p.scale), Name(buttonScaleAnimationTweenName)});
}

void Button::FadeTo(const engine::Color& c) {
    if (!targetGraphic) return;
    colorFade_.Kill();
    // The lambdas hold the graphic itself, so assigning another targetGraphic does not redirect a
    // fade under way. The fade starts from the current colour, which keeps a quick release from
    // jumping.
    engine::Graphic* g = targetGraphic;
    colorFade_ = engine::Tweens::To([g] { return g->color; }, [g](const engine::Color& v) { g->color = v; }, c,
                                    fadeDuration)
                     .SetUpdate(true)
                     .SetTarget(this);
}

void Button::MoveContent(bool pressed) {
    // Stops the offset from adding up. With an offset of (0, -4, 0), a child at y = 10 goes to 6,
    // a second press call changes nothing, and the release brings it back to 10. This relies on
    // contentOffset staying the same in between.
    if (pressed == isContentMoved_) return;
    Vector3 d = pressed ? contentOffset : -contentOffset;
    for (engine::Transform* child : transform().children())
        child->SetLocalPosition(child->localPosition() + d);
    isContentMoved_ = pressed;
}

}  // namespace vantor::framework

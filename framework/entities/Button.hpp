/*
 * The button is a node that also receives engine pointer events: the overloads taking
 * PointerEventData are the engine's way in, and the no-argument virtuals are hooks a subclass can
 * replace. Look and callbacks are authored data, while pressed, content-moved and colour-tween
 * state are private to each button.
 */
#pragma once
// A pressable UI node: pressed look (sprite, scale, colour cross-fade, content offset),
// authored callbacks and the global ButtonDown / ButtonUp / ButtonClicked events.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/PointerEvents.hpp"
#include "framework/entities/Node.hpp"

namespace engine {
class Graphic;
struct Sprite;
}  // namespace engine

namespace vantor::framework {

struct ButtonScaleParameter : engine::Fields {
    float scale = 0;  // 0: no animation
    float time = 0;
    void VisitFields(engine::FieldVisitor& v) override {
        v.Field("scale", scale);
        v.Field("time", time);
    }
};

// One parameter set per event, each starting at scale 0, so an event left out of the authored data
// has no scale animation.
struct ButtonScale : engine::Fields {
    ButtonScaleParameter onPointerEnter, onPointerExit, onPointerDown, onPointerUp, onPointerClick, onSelect;
    void VisitFields(engine::FieldVisitor& v) override;
};

struct ButtonSprites : engine::Fields {
    std::string onPointerEnter, onPointerExit, onPointerDown, onPointerUp, onPointerClick, onSelect, onDisabled,
        onEnabled;
    void VisitFields(engine::FieldVisitor& v) override;
};

class Button : public Node, public engine::IPointerHandler {
public:
    std::string_view TypeName() const override { return "Vantor.Framework.Button"; }
    void VisitFields(engine::FieldVisitor& v) override;

    // Authored.
    bool disableStaticHandlers = false;
    bool interactable = true;
    ButtonSprites buttonSprites;
    ButtonScale buttonScale;
    engine::Graphic* targetGraphic = nullptr;
    // Both colours start white, so without authored colours pressed and normal look the same.
    engine::Color normalColor = engine::Color::White();
    engine::Color pressedColor = engine::Color::White();
    float fadeDuration = 0.1f;
    bool isDependentContent = true;
    Vector3 contentOffset{0.0f};
    // Each list can hold several callbacks. Anything a callback captures by pointer must outlive
    // its place in the list.
    std::vector<std::function<void()>> pointerClick, pointerUp, pointerDown, pointerMove;

    bool active() const { return active_; }
    bool isPressed() const { return isPressed_; }

    // Engine pointer receivers.
    void OnPointerDown(engine::PointerEventData&) override;
    void OnPointerUp(engine::PointerEventData&) override;
    void OnPointerClick(engine::PointerEventData&) override;
    void OnPointerEnter(engine::PointerEventData&) override;
    void OnPointerExit(engine::PointerEventData&) override;
    void OnSelect(engine::PointerEventData&) override;
    using engine::IPointerHandler::OnPointerMove;  // the no-argument one below is the button's own

    // These share names with the receivers above, so a subclass that overrides one form hides the
    // other from calls made through the subclass type.
    virtual void OnPointerEnter();
    virtual void OnPointerExit();
    virtual void OnPointerDown();
    virtual void OnPointerUp();
    virtual void OnPointerClick();
    virtual void OnPointerMove();
    virtual void OnSelect() {}
    virtual void OnInteractionsEnable();
    virtual void OnInteractionsDisable();
    void EnableInteractions();
    void DisableInteractions();
    // Sets the flag alone: neither OnInteractionsEnable nor OnInteractionsDisable is called from
    // here.
    void SetInteractions(bool on) { interactable = on; }
    bool IsInteractable() const { return interactable; }

    // Node::Create runs this only with action set and only on a node not yet created, so
    // Create(false) leaves active_ as it was.
    void OnCreate() override { active_ = false; }
    void Update() override;
    void OnApplicationFocus(bool focused) override;

private:
    void ShowSprite(const std::string& name);
    void RunScale(const ButtonScaleParameter& p);
    void FadeTo(const engine::Color& c);
    void MoveContent(bool pressed);
    bool active_ = false;
    bool isPressed_ = false;
    bool isContentMoved_ = false;
    engine::Tween colorFade_;
};

}  // namespace vantor::framework

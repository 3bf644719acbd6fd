#pragma once
// The race HUD the screen tests draw: place, level and course progress at the top,
// coin counter, a perfect banner, a hint and a pill button, over a full-screen layer
// that takes every pointer no button takes.
#include <memory>

#include "engine/ui/Ui.hpp"

namespace uiscreen {

// Counts the pointer events a UI object receives.
class PointerCounter : public engine::Component, public engine::IPointerHandler {
public:
    int downs = 0, ups = 0, clicks = 0;
    void OnPointerDown(engine::PointerEventData&) override { ++downs; }
    void OnPointerUp(engine::PointerEventData&) override { ++ups; }
    void OnPointerClick(engine::PointerEventData&) override { ++clicks; }
};

// A pill button: shows its pressed sprite and sinks its label while held.
class PillButton : public engine::Component, public engine::IPointerHandler {
public:
    std::shared_ptr<engine::Sprite> normal, pressed;
    engine::RectTransform* label = nullptr;
    int clicks = 0;
    void OnPointerDown(engine::PointerEventData&) override;
    void OnPointerUp(engine::PointerEventData&) override;
    void OnPointerClick(engine::PointerEventData&) override { ++clicks; }
};

struct DemoHud {
    engine::RectTransform* root = nullptr;
    engine::RectTransform* layer = nullptr;
    engine::RectTransform* title = nullptr;
    engine::RectTransform* barBack = nullptr;
    engine::RectTransform* barFill = nullptr;
    engine::RectTransform* button = nullptr;
    engine::RectTransform* coins = nullptr;
    PointerCounter* layerCounter = nullptr;
    PillButton* buttonHandler = nullptr;
    float fill = 0.62f;
};

// Builds the HUD under a new canvas; `atlas` may be null (plain colours then).
DemoHud BuildDemoHud(engine::SpriteAtlas* atlas);

}  // namespace uiscreen

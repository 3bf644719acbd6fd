#pragma once
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/math/Math.hpp"

namespace engine {

class RectTransform;

// How the reference resolution maps to the window.
enum class CanvasScaleMode : uint8_t {
    // Scale by a blend (in log space) of the width and height ratios: 0 = width, 1 = height.
    MatchWidthOrHeight,
    // The whole reference area always fits: matches width on windows narrower than the
    // reference aspect and height on wider ones, so a portrait layout stays whole and
    // centred on a landscape window while edge-anchored pieces follow the window edges.
    Expand,
    // The reference area always covers the window (parts may fall outside).
    Shrink,
};

// The root of a UI tree. Its object's Transform is placed so that world space is the
// drawable in pixels (origin bottom left, y up) and its RectTransform covers the
// window in reference units. Children draw in hierarchy order, parents first.
class Canvas : public Component {
public:
    ~Canvas() override;
    std::string_view TypeName() const override { return "Canvas"; }
    void VisitFields(FieldVisitor& v) override;

    Vector2 referenceResolution{1080.0f, 1920.0f};
    CanvasScaleMode scaleMode = CanvasScaleMode::Expand;
    float matchWidthOrHeight = 0.0f;
    // Canvases draw in increasing order (and the later one takes pointers first).
    int sortingOrder = 0;

    static float ComputeScaleFactor(Vector2 screen, Vector2 reference, CanvasScaleMode mode, float match);

    // Drawable pixels per canvas unit, as of the last Resize.
    float scaleFactor() const { return scaleFactor_; }
    // The canvas size in reference units (the root rectangle).
    Vector2 size() const { return size_; }
    Vector2 screenSize() const { return screen_; }
    // Lays the root out for a drawable of that size (the UI module calls it each frame).
    void Resize(int drawableWidth, int drawableHeight);
    RectTransform& rectTransform();

    // Live canvases in the order they became live (the UI module skips nested ones).
    static const std::vector<Canvas*>& Roots();
    // The root canvas a drawable point (pixels, origin top left) maps through.
    Vector2 ScreenToCanvasWorld(Vector2 drawablePixels) const { return {drawablePixels.x, screen_.y - drawablePixels.y}; }

protected:
    void OnLiveChanged(bool live) override;

private:
    float scaleFactor_ = 1.0f;
    Vector2 size_{1080.0f, 1920.0f};
    Vector2 screen_{0.0f};
    RectTransform* rect_ = nullptr;
};

}  // namespace engine

/*
 * Scales a UI root to the window and keeps the list of live canvases. Resize derives one uniform
 * scale from the window and reference sizes, stores the window size divided by it, and writes the
 * result to the transform and the RectTransform, which rectTransform() finds or adds on first use.
 * OnLiveChanged maintains the list that Roots() exposes.
 */
#include "engine/ui/Canvas.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine {
namespace {
std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> canvases;
    return canvases;
}
}  // namespace

void Canvas::VisitFields(FieldVisitor& v) {
    v.Field("referenceResolution", referenceResolution);
    v.Enum("scaleMode", scaleMode,
           {{"MatchWidthOrHeight", CanvasScaleMode::MatchWidthOrHeight},
            {"Expand", CanvasScaleMode::Expand},
            {"Shrink", CanvasScaleMode::Shrink}});
    v.Field("matchWidthOrHeight", matchWidthOrHeight);
    v.Field("sortingOrder", sortingOrder);
}

float Canvas::ComputeScaleFactor(Vector2 screen, Vector2 reference, CanvasScaleMode mode, float match) {
    if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1.0f;
    float rw = screen.x / reference.x, rh = screen.y / reference.y;
    switch (mode) {
        // A 1920x1080 window on a 1080x1920 reference has ratios 1.78 and 0.5625; the smaller
        // keeps the full height visible.
        case CanvasScaleMode::Expand: return std::min(rw, rh);
        case CanvasScaleMode::Shrink: return std::max(rw, rh);
        case CanvasScaleMode::MatchWidthOrHeight:
        default: {
            // Blending in log space makes 0.5 treat halving and doubling alike.
            float t = math::Clamp01(match);
            // Ratios 2 and 0.5 at t = 0.5 give 2^0 = 1, where a plain average would give 1.25.
            return std::exp2(math::LerpUnclamped(std::log2(rw), std::log2(rh), t));
        }
    }
}

RectTransform& Canvas::rectTransform() {
    if (!rect_) {
        rect_ = gameObject().GetComponent<RectTransform>();
        if (!rect_) rect_ = &gameObject().AddComponent<RectTransform>();
        rect_->drivenByCanvas_ = true;
        rect_->pivot_ = Vector2(0.5f);
    }
    return *rect_;
}

void Canvas::Resize(int drawableWidth, int drawableHeight) {
    Vector2 screen(float(std::max(drawableWidth, 1)), float(std::max(drawableHeight, 1)));
    RectTransform& r = rectTransform();
    float s = ComputeScaleFactor(screen, referenceResolution, scaleMode, matchWidthOrHeight);
    if (screen == screen_ && s == scaleFactor_ && r.canvasSize_ == screen / s) return;
    screen_ = screen;
    scaleFactor_ = s;
    size_ = screen / s;
    r.canvasSize_ = size_;
    Transform& t = transform();
    // The pivot is the centre, so half the window puts the bottom left corner at world (0, 0).
    t.SetLocalPositionAndRotation(Vector3(screen.x * 0.5f, screen.y * 0.5f, 0.0f), math::Identity());
    t.SetLocalScale(Vector3(s, s, 1.0f));
}

// Unlists the canvas here because a virtual call from the base destructor would no longer reach
// this override.
Canvas::~Canvas() { OnLiveChanged(false); }

const std::vector<Canvas*>& Canvas::Roots() { return Registry(); }

void Canvas::OnLiveChanged(bool live) {
    auto& all = Registry();
    auto it = std::find(all.begin(), all.end(), this);
    if (live && it == all.end()) all.push_back(this);
    if (!live && it != all.end()) all.erase(it);
}

}  // namespace engine

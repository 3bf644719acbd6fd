/*
 * Turns anchors, pivot, size and anchored position into a local rectangle and a Transform
 * position, and turns outside moves of the Transform back into an anchored position. Setters share
 * one order: Adopt takes in an outside move while the old layout values still hold, the fields
 * change, then Apply writes the new local position. A Transform position that differs from the
 * last one written marks an outside move. Rectangles driven by the canvas skip both steps.
 */
#include "engine/ui/RectTransform.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Layers.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/Canvas.hpp"

namespace engine {

void RectTransform::VisitFields(FieldVisitor& v) {
    v.Field("anchorMin", anchorMin_);
    v.Field("anchorMax", anchorMax_);
    v.Field("pivot", pivot_);
    v.Field("sizeDelta", sizeDelta_);
    // The position passes through a copy and its setter, so a value changed by the visitor also
    // reaches the Transform.
    Vector2 p = anchoredPosition();
    v.Field("anchoredPosition", p);
    if (p != anchoredPosition()) SetAnchoredPosition(p);
}

RectTransform& RectTransform::Create(std::string name, Transform* parent, bool active) {
    auto& go = GameObject::Create(std::move(name), parent, active);
    int ui = Layers::NameToLayer("UI");
    if (ui >= 0) go.SetLayer(ui);
    return go.AddComponent<RectTransform>();
}

Rect RectTransform::parentRect() const {
    Transform* p = transform().parent();
    if (!p) return {};
    if (auto* r = p->gameObject().GetComponent<RectTransform>()) return r->rect();
    return {};
}

Rect RectTransform::rect() const { return RectIn(drivenByCanvas_ ? Rect{} : parentRect()); }

Rect RectTransform::RectIn(const Rect& p) const {
    Vector2 size;
    if (drivenByCanvas_) {
        size = canvasSize_;
    } else {
        // With a parent 200 wide starting at x = -100, anchors 0.25 and 0.75 give -50 and 50, so a
        // sizeDelta of 20 makes the width 120; a pivot of 0.5 then puts x at -60.
        Vector2 lo = p.min() + p.size() * anchorMin_;
        Vector2 hi = p.min() + p.size() * anchorMax_;
        size = hi - lo + sizeDelta_;
    }
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

// The point anchored positions are measured from, at the pivot's fraction between the two anchors;
// changing anchors or pivot moves it.
Vector2 RectTransform::AnchorReference(const Rect& p) const {
    Vector2 lo = p.min() + p.size() * anchorMin_;
    Vector2 hi = p.min() + p.size() * anchorMax_;
    return lo + (hi - lo) * pivot_;
}

void RectTransform::Adopt(const Rect* parent) const {
    if (drivenByCanvas_) return;
    const Vector3& local = transform().localPosition();
    // Nobody else moved the object, so anchored_ stands; this lets the object follow when its
    // parent is resized.
    if (local == written_) return;
    Vector2 ref = AnchorReference(parent ? *parent : parentRect());
    anchored_ = Vector3(local.x - ref.x, local.y - ref.y, local.z);
    written_ = local;
}

Vector3 RectTransform::anchoredPosition3D() const {
    Adopt();
    return anchored_;
}

Vector2 RectTransform::offsetMin() const { return anchoredPosition() - sizeDelta_ * pivot_; }
Vector2 RectTransform::offsetMax() const { return anchoredPosition() + sizeDelta_ * (Vector2(1.0f) - pivot_); }

void RectTransform::Apply() {
    if (drivenByCanvas_) return;
    ApplyIn(parentRect());
}

void RectTransform::ApplyIn(const Rect& parent) {
    if (drivenByCanvas_) return;
    Adopt(&parent);
    Vector2 ref = AnchorReference(parent);
    Vector3 local(ref.x + anchored_.x, ref.y + anchored_.y, anchored_.z);
    if (local != transform().localPosition()) transform().SetLocalPosition(local);
    // Read back rather than copied from local, so the next Adopt compares with exactly what the
    // Transform holds.
    written_ = transform().localPosition();
    hasWritten_ = true;
}

void RectTransform::SetAnchorMin(Vector2 v) {
    Adopt();
    anchorMin_ = v;
    Apply();
}

void RectTransform::SetAnchorMax(Vector2 v) {
    Adopt();
    anchorMax_ = v;
    Apply();
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    Adopt();
    anchorMin_ = min;
    anchorMax_ = max;
    Apply();
}

void RectTransform::SetPivot(Vector2 v) {
    Adopt();
    pivot_ = v;
    Apply();
}

void RectTransform::SetSizeDelta(Vector2 v) {
    Adopt();
    sizeDelta_ = v;
    Apply();
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
    Adopt();
    anchored_.x = v.x;
    anchored_.y = v.y;
    Apply();
}

void RectTransform::SetAnchoredPosition3D(Vector3 v) {
    Adopt();
    anchored_ = v;
    Apply();
}

void RectTransform::SetOffsetMin(Vector2 v) {
    Adopt();
    // Keeps the upper right edge in place. With pivot 0.5, position 0 and sizeDelta 100, moving
    // this offset from -50 to -30 gives delta 20, sizeDelta 80 and position 10, so the other
    // offset stays 50.
    Vector2 delta = v - (Vector2(anchored_) - sizeDelta_ * pivot_);
    sizeDelta_ -= delta;
    Vector2 move = delta * (Vector2(1.0f) - pivot_);
    anchored_.x += move.x;
    anchored_.y += move.y;
    Apply();
}

void RectTransform::SetOffsetMax(Vector2 v) {
    Adopt();
    Vector2 delta = v - (Vector2(anchored_) + sizeDelta_ * (Vector2(1.0f) - pivot_));
    sizeDelta_ += delta;
    Vector2 move = delta * pivot_;
    anchored_.x += move.x;
    anchored_.y += move.y;
    Apply();
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    Rect p = parentRect();
    // Stretched anchors already supply part of the size: under a parent 200 wide, anchors 0 and 1
    // need a sizeDelta of -50 for a width of 150.
    float anchorSpan = (axis == 0 ? p.width * (anchorMax_.x - anchorMin_.x) : p.height * (anchorMax_.y - anchorMin_.y));
    Vector2 s = sizeDelta_;
    s[axis] = size - anchorSpan;
    SetSizeDelta(s);
}

void RectTransform::Set(Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 anchoredPosition,
                        Vector2 sizeDelta) {
    Adopt();
    anchorMin_ = anchorMin;
    anchorMax_ = anchorMax;
    pivot_ = pivot;
    anchored_.x = anchoredPosition.x;
    anchored_.y = anchoredPosition.y;
    sizeDelta_ = sizeDelta;
    Apply();
}

void RectTransform::Stretch(Vector2 insetMin, Vector2 insetMax) {
    Adopt();
    anchorMin_ = Vector2(0.0f);
    anchorMax_ = Vector2(1.0f);
    // Offsets in one go: min edge at +insetMin, max edge at -insetMax.
    sizeDelta_ = -(insetMin + insetMax);
    // Insets 10 and 30 with pivot 0.5 give a sizeDelta of -40 and a position of -10, which puts
    // the offsets at 10 and -30.
    Vector2 centre = insetMin + (-insetMax - insetMin) * pivot_;
    anchored_.x = centre.x;
    anchored_.y = centre.y;
    Apply();
}

void RectTransform::GetWorldCorners(Vector3 out[4]) const {
    Rect r = rect();
    const Matrix4& m = transform().localToWorldMatrix();
    Vector2 c[4] = {{r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
    for (int i = 0; i < 4; ++i) out[i] = Vector3(m * Vector4(c[i].x, c[i].y, 0.0f, 1.0f));
}

Rect RectTransform::worldRect() const {
    Vector3 c[4];
    GetWorldCorners(c);
    // Rotation or mirroring can change which corner is lowest, so all four are compared.
    Vector2 lo(c[0]), hi(c[0]);
    for (int i = 1; i < 4; ++i) {
        lo = glm::min(lo, Vector2(c[i]));
        hi = glm::max(hi, Vector2(c[i]));
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Canvas* RectTransform::canvas() const { return gameObject().GetComponentInParent<Canvas>(); }

}  // namespace engine

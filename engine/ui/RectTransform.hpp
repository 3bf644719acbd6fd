#pragma once
// A UI rectangle: anchors in the parent's rectangle, a pivot, a size and an anchored
// position. It drives the object's Transform: the local position is the pivot's place
// relative to the parent's pivot, so code that moves the Transform and code that sets
// the anchored position see the same object (the layout pass adopts outside moves).
#include <string>

#include "engine/core/Component.hpp"
#include "engine/math/Math.hpp"

namespace engine {

class Canvas;
class GameObject;

// Axis-aligned rectangle, y up.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vector2 min() const { return {x, y}; }
    Vector2 max() const { return {x + width, y + height}; }
    Vector2 size() const { return {width, height}; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(Vector2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
    bool operator==(const Rect&) const = default;
};

class RectTransform : public Component {
public:
    std::string_view TypeName() const override { return "RectTransform"; }
    void VisitFields(FieldVisitor& v) override;

    // A new object under `parent` (or a root) with a RectTransform, on the "UI" layer
    // when that layer exists.
    static RectTransform& Create(std::string name, Transform* parent = nullptr, bool active = true);

    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    Vector2 pivot() const { return pivot_; }
    Vector2 sizeDelta() const { return sizeDelta_; }
    Vector2 anchoredPosition() const { return Vector2(anchoredPosition3D()); }
    // z is the local position's z.
    Vector3 anchoredPosition3D() const;
    // Edges relative to the anchors: lower left and upper right.
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;

    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    // Moves the pivot without moving the rectangle's size (the rectangle shifts, as
    // the anchored position stays).
    void SetPivot(Vector2 v);
    void SetSizeDelta(Vector2 v);
    void SetAnchoredPosition(Vector2 v);
    void SetAnchoredPosition3D(Vector3 v);
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);
    // The size along one axis whatever the anchors (sizeDelta adjusted).
    void SetSizeWithCurrentAnchors(int axis, float size);
    // One call for the common cases.
    void Set(Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 anchoredPosition, Vector2 sizeDelta);
    // Stretch to the parent's edges with the given insets (left, bottom) and (right, top).
    void Stretch(Vector2 insetMin = Vector2(0.0f), Vector2 insetMax = Vector2(0.0f));

    // The rectangle in local space (units of the canvas, relative to the pivot).
    Rect rect() const;
    Vector2 size() const { return rect().size(); }
    // The parent's rectangle in the parent's local space (zero size without one).
    Rect parentRect() const;
    // Bounds of the four corners in the canvas's world space: drawable pixels,
    // origin bottom left, y up.
    Rect worldRect() const;
    void GetWorldCorners(Vector3 out[4]) const;

    // The canvas this rectangle belongs to (the nearest above, itself included).
    Canvas* canvas() const;

    // Writes the local position from the anchored position (adopting a move made
    // through the Transform since the last write). The UI module calls it top down
    // each frame; setters call it at once.
    void Apply();
    // The same two with the parent's rectangle given: the layout walk passes each
    // node's rectangle down instead of every node asking its whole chain of parents.
    Rect RectIn(const Rect& parent) const;
    void ApplyIn(const Rect& parent);

private:
    friend class Canvas;
    Vector2 AnchorReference(const Rect& parent) const;
    // `parent` null: looked up when needed.
    void Adopt(const Rect* parent = nullptr) const;

    Vector2 anchorMin_{0.5f}, anchorMax_{0.5f}, pivot_{0.5f};
    Vector2 sizeDelta_{100.0f};
    mutable Vector3 anchored_{0.0f};
    mutable Vector3 written_{0.0f};
    mutable bool hasWritten_ = false;
    // Set on a canvas root: the canvas sets the size and the position.
    bool drivenByCanvas_ = false;
    Vector2 canvasSize_{0.0f};
};

}  // namespace engine

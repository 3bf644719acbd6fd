/*
 * Turns the capsule's fields and the object's scale into a Bullet capsule. Setters store the field
 * and call ShapeChanged; UpdateShape works out the real dimensions and reports whether the shape
 * had to be replaced.
 */
#include "engine/physics/CapsuleCollider.hpp"

#include <stdexcept>
#include <string>

#include "engine/core/GameObject.hpp"
#include "PhysicsState.hpp"

namespace engine {

void CapsuleCollider::SetCenter(const Vector3& c) {
    center_ = c;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float r) {
    radius_ = r;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float h) {
    height_ = h;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    if (axis < 0 || axis > 2)
        throw std::invalid_argument("CapsuleCollider::SetDirection: axis " + std::to_string(axis) +
                                    " is not 0 (x), 1 (y) or 2 (z)");
    direction_ = axis;
    ShapeChanged();
}

void CapsuleCollider::VisitFields(FieldVisitor& v) {
    Collider::VisitFields(v);
    v.Field("center", center_);
    v.Field("radius", radius_);
    v.Field("height", height_);
    v.Field("direction", direction_);
}

ShapeUpdate CapsuleCollider::UpdateShape(detail::ColliderState& s, const Vector3& worldScale) const {
    Vector3 a = glm::abs(worldScale);
    // A direction read through VisitFields skips SetDirection's check, so it is clamped before it
    // indexes the scale.
    int axis = std::clamp(direction_, 0, 2);
    // The caps stay round, so the larger of the two cross scales sets the radius.
    float across = std::max(a[(axis + 1) % 3], a[(axis + 2) % 3]);
    float r = std::max(std::abs(radius_) * across, 0.001f);
    // Bullet wants only the part between the caps: height 2 and radius 0.5 at scale 1 give 2 - 1 =
    // 1, and a short capsule gives 0, a sphere.
    float cylinder = std::max(std::abs(height_) * a[axis] - 2.0f * r, 0.0f);
    // The axis is part of the key, so a change of direction alone also rebuilds the shape.
    Vector3 dims(r, cylinder, float(axis));
    if (s.shape && dims == s.builtDims) return ShapeUpdate::Same;
    // Bullet's capsule cannot be resized in place; capsules are few and rarely scaled.
    s.retired = std::move(s.shape);
    if (axis == 0) s.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
    else if (axis == 1)
        s.shape = std::make_unique<btCapsuleShape>(r, cylinder);
    else
        s.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
    s.builtDims = dims;
    return ShapeUpdate::Replaced;
}

}  // namespace engine

/*
 * Supplies a sphere collider's fields and its Bullet shape. The setters only store a value and
 * report the change; UpdateShape later builds or resizes the sphere and says which it did.
 */
#include "engine/physics/SphereCollider.hpp"

#include "PhysicsState.hpp"

namespace engine {

void SphereCollider::SetCenter(const Vector3& c) {
    center_ = c;
    ShapeChanged();
}

void SphereCollider::SetRadius(float r) {
    radius_ = r;
    ShapeChanged();
}

void SphereCollider::VisitFields(FieldVisitor& v) {
    Collider::VisitFields(v);
    v.Field("center", center_);
    v.Field("radius", radius_);
}

ShapeUpdate SphereCollider::UpdateShape(detail::ColliderState& s, const Vector3& worldScale) const {
    Vector3 a = glm::abs(worldScale);
    // A ball scaled to nothing (a cannon ball shrinking away) stays a valid tiny shape.
    float r = std::max(std::abs(radius_) * std::max({a.x, a.y, a.z}), 0.001f);
    if (!s.shape) {
        s.shape = std::make_unique<btSphereShape>(r);
        s.builtDims = Vector3(r);
        return ShapeUpdate::Replaced;
    }
    if (s.builtDims.x == r) return ShapeUpdate::Same;
    // Resizing in place keeps the shape's address, so pointers to it stay good. The cast holds
    // because this method makes the shape.
    static_cast<btSphereShape&>(*s.shape).setUnscaledRadius(r);
    s.builtDims = Vector3(r);
    return ShapeUpdate::Resized;
}

}  // namespace engine

#include "engine/physics/BoxCollider.hpp"

#include "PhysicsState.hpp"

namespace engine {
namespace {
// Bullet keeps a box's margin inside its half extents; a small margin keeps thin
// boxes (planks, walls) true to size, and the floor keeps the shape valid at scale 0.
constexpr float BoxMargin = 0.01f;
constexpr float MinBoxSize = 0.03f;
}  // namespace

void BoxCollider::SetCenter(const Vector3& c) {
    center_ = c;
    ShapeChanged();
}

void BoxCollider::SetSize(const Vector3& s) {
    size_ = s;
    ShapeChanged();
}

void BoxCollider::VisitFields(FieldVisitor& v) {
    Collider::VisitFields(v);
    v.Field("center", center_);
    v.Field("size", size_);
}

ShapeUpdate BoxCollider::UpdateShape(detail::ColliderState& s, const Vector3& worldScale) const {
    Vector3 dims = glm::max(glm::abs(size_ * worldScale), Vector3(MinBoxSize));
    if (!s.shape) {
        // A unit box scaled to size: resizing later is then in place, with no allocation.
        auto box = std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f));
        box->setMargin(BoxMargin);
        box->setLocalScaling(detail::ToBt(dims));
        s.shape = std::move(box);
        s.builtDims = dims;
        return ShapeUpdate::Replaced;
    }
    if (dims == s.builtDims) return ShapeUpdate::Same;
    s.shape->setLocalScaling(detail::ToBt(dims));
    s.builtDims = dims;
    return ShapeUpdate::Resized;
}

}  // namespace engine

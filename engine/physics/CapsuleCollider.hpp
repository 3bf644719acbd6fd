#pragma once
#include "engine/physics/Collider.hpp"

namespace engine {

// A capsule along a local axis (direction 0 = x, 1 = y, 2 = z); `height` is the whole
// length, caps included, so a height below twice the radius is a sphere.
class CapsuleCollider : public Collider {
public:
    ColliderKind kind() const override { return ColliderKind::Capsule; }
    const Vector3& center() const { return center_; }
    float radius() const { return radius_; }
    float height() const { return height_; }
    int direction() const { return direction_; }
    void SetCenter(const Vector3& c);
    void SetRadius(float r);
    void SetHeight(float h);
    void SetDirection(int axis);
    Vector3 shapeCenter() const override { return center_; }

    std::string_view TypeName() const override { return "CapsuleCollider"; }
    void VisitFields(FieldVisitor& v) override;

protected:
    ShapeUpdate UpdateShape(detail::ColliderState& state, const Vector3& worldScale) const override;

private:
    Vector3 center_{0.0f};
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace engine

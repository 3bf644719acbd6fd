#pragma once
#include "engine/physics/Collider.hpp"

namespace engine {

// A sphere of `radius` at `center`; a non-uniform scale uses its largest axis.
class SphereCollider : public Collider {
public:
    ColliderKind kind() const override { return ColliderKind::Sphere; }
    const Vector3& center() const { return center_; }
    float radius() const { return radius_; }
    void SetCenter(const Vector3& c);
    void SetRadius(float r);
    Vector3 shapeCenter() const override { return center_; }

    std::string_view TypeName() const override { return "SphereCollider"; }
    void VisitFields(FieldVisitor& v) override;

protected:
    ShapeUpdate UpdateShape(detail::ColliderState& state, const Vector3& worldScale) const override;

private:
    Vector3 center_{0.0f};
    float radius_ = 0.5f;
};

}  // namespace engine

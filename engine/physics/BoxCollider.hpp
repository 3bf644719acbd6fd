#pragma once
#include "engine/physics/Collider.hpp"

namespace engine {

// A box of `size` (object-local units, scaled by the object) centred at `center`.
class BoxCollider : public Collider {
public:
    ColliderKind kind() const override { return ColliderKind::Box; }
    const Vector3& center() const { return center_; }
    const Vector3& size() const { return size_; }
    void SetCenter(const Vector3& c);
    void SetSize(const Vector3& s);
    Vector3 shapeCenter() const override { return center_; }

    std::string_view TypeName() const override { return "BoxCollider"; }
    void VisitFields(FieldVisitor& v) override;

protected:
    ShapeUpdate UpdateShape(detail::ColliderState& state, const Vector3& worldScale) const override;

private:
    Vector3 center_{0.0f};
    Vector3 size_{1.0f};
};

}  // namespace engine

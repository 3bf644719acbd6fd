#pragma once
#include <cstdint>
#include <vector>

#include "engine/physics/Collider.hpp"

namespace engine {

// A static triangle mesh (object-local vertices, three indices per triangle). Meant for
// course pieces and other things that do not fly about: a mesh on a dynamic body
// collides only with convex shapes. An empty mesh stays out of the world.
class MeshCollider : public Collider {
public:
    ColliderKind kind() const override { return ColliderKind::Mesh; }
    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }
    // Copies the arrays; indices out of range or a count not a multiple of three are a
    // programming fault and throw.
    void SetMesh(std::vector<Vector3> vertices, std::vector<uint32_t> indices);

    std::string_view TypeName() const override { return "MeshCollider"; }

protected:
    ShapeUpdate UpdateShape(detail::ColliderState& state, const Vector3& worldScale) const override;

private:
    std::vector<Vector3> vertices_;
    std::vector<uint32_t> indices_;
    uint64_t meshVersion_ = 0;
};

}  // namespace engine

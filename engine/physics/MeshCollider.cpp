/*
 * Owns a triangle mesh and builds the Bullet shape that reads it in place. The vertex and index
 * vectors must therefore stay unchanged for as long as the shape is used: SetMesh replaces them,
 * raises the version and at once has the shape rebuilt.
 */
#include "engine/physics/MeshCollider.hpp"

#include <stdexcept>
#include <string>

#include "engine/core/GameObject.hpp"
#include "PhysicsState.hpp"

namespace engine {

static_assert(sizeof(Vector3) == 3 * sizeof(btScalar), "mesh vertices are handed to Bullet as they are");

void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<uint32_t> indices) {
    if (indices.size() % 3 != 0)
        throw std::invalid_argument("MeshCollider::SetMesh: " + std::to_string(indices.size()) +
                                    " indices is not a whole number of triangles");
    // Checked before anything is assigned, so a bad call leaves the old mesh in use.
    for (uint32_t i : indices)
        if (i >= vertices.size())
            throw std::invalid_argument("MeshCollider::SetMesh: index " + std::to_string(i) + " is past the " +
                                        std::to_string(vertices.size()) + " vertices");
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    ++meshVersion_;
    // The world must drop the old shape now: it points into the arrays just replaced.
    ShapeChanged();
}

ShapeUpdate MeshCollider::UpdateShape(detail::ColliderState& s, const Vector3& worldScale) const {
    // Emptying a mesh retires its shape, and Replaced makes the caller take it out of the
    // simulation.
    if (indices_.empty()) {
        if (!s.shape) return ShapeUpdate::Same;
        s.retired = std::move(s.shape);
        s.retiredArrays = std::move(s.meshArrays);
        return ShapeUpdate::Replaced;
    }
    if (!s.shape || s.meshVersion != meshVersion_) {
        // The old shape may still be set on a Bullet object, so it is only put aside; the caller
        // frees it once the object is out or has a new shape. The arrays go with it because the
        // shape refers to them.
        s.retired = std::move(s.shape);
        s.retiredArrays = std::move(s.meshArrays);
        // Bullet reads the arrays in place (three floats per vertex, 32-bit indices).
        s.meshArrays = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(indices_.size() / 3),
            reinterpret_cast<int*>(const_cast<uint32_t*>(indices_.data())), static_cast<int>(3 * sizeof(uint32_t)),
            static_cast<int>(vertices_.size()), reinterpret_cast<btScalar*>(const_cast<Vector3*>(vertices_.data())),
            static_cast<int>(sizeof(Vector3)));
        auto mesh = std::make_unique<btBvhTriangleMeshShape>(s.meshArrays.get(), true);
        mesh->setMargin(0.0f);
        // The scale keeps its sign here; box and capsule take its absolute value.
        mesh->setLocalScaling(detail::ToBt(worldScale));
        s.shape = std::move(mesh);
        s.meshVersion = meshVersion_;
        s.builtScale = worldScale;
        return ShapeUpdate::Replaced;
    }
    if (worldScale == s.builtScale) return ShapeUpdate::Same;
    s.shape->setLocalScaling(detail::ToBt(worldScale));  // rebuilds the tree: meshes are rarely rescaled
    s.builtScale = worldScale;
    return ShapeUpdate::Resized;
}

}  // namespace engine

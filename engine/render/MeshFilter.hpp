#pragma once
// Holds the mesh a MeshRenderer on the same object draws.
#include <memory>

#include "engine/core/Component.hpp"
#include "engine/render/Mesh.hpp"

namespace engine {

class MeshFilter : public Component {
public:
    void VisitFields(FieldVisitor& v) override;
    MeshFilter() = default;
    explicit MeshFilter(std::shared_ptr<Mesh> mesh) : mesh_(std::move(mesh)) {}
    std::string_view TypeName() const override { return "MeshFilter"; }
    const std::shared_ptr<Mesh>& sharedMesh() const { return mesh_; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }
    // A mesh by name from the mesh library (throws for an unknown name).
    void SetMesh(const std::string& name);

private:
    std::shared_ptr<Mesh> mesh_;
};

}  // namespace engine

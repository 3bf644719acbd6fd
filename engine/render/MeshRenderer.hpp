#pragma once
// Draws the mesh of the object's MeshFilter, one material per sub-mesh. Renderers
// with the same mesh and material are drawn together as one instanced call.
#include <memory>

#include "engine/render/MeshFilter.hpp"
#include "engine/render/Renderer.hpp"

namespace engine {

class GameObject;

class MeshRenderer : public Renderer {
public:
    std::string_view TypeName() const override { return "MeshRenderer"; }
    Kind kind() const override { return Kind::Mesh; }
    Bounds bounds() const override;
    // The filter's mesh (null without a filter or mesh).
    Mesh* mesh() const;

protected:
    void OnLiveChanged(bool live) override;

private:
    mutable MeshFilter* filter_ = nullptr;
};

// Adds a MeshFilter and a MeshRenderer in one go. When no material is given, the
// materials a model file named for its sub-meshes are used, else a white "Lit" one.
MeshRenderer& AddMeshRenderer(GameObject& go, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material = nullptr);

}  // namespace engine

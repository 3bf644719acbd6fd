#pragma once
// A mesh bent by bones (the racers). Each vertex follows up to four bones by weight;
// skinning runs on the CPU into a world-space copy, only for frames it is drawn or
// its bounds are asked for.
#include <memory>
#include <vector>

#include "engine/render/Mesh.hpp"
#include "engine/render/Renderer.hpp"

namespace engine {

class Transform;

class SkinnedMeshRenderer : public Renderer {
public:
    SkinnedMeshRenderer();
    std::string_view TypeName() const override { return "SkinnedMeshRenderer"; }
    Kind kind() const override { return Kind::Skinned; }

    const std::shared_ptr<Mesh>& sharedMesh() const { return mesh_; }
    // With a screen to draw on, the skinned copy gets its room here (a pooled copy is
    // made while loading), not on the frame that first draws it.
    void SetSharedMesh(std::shared_ptr<Mesh> mesh);
    // The same room for a mesh this renderer will be given later.
    void KeepRoomFor(const Mesh& mesh);
    // One transform per bind pose of the mesh.
    std::vector<Transform*> bones;

    // The skinned mesh in world space (the shared mesh under the object's transform
    // when there are no bones).
    const Mesh& SkinnedMesh() const;
    Bounds bounds() const override;
    // True when the skinned copy is in world space (bones present).
    bool skinned() const;

private:
    std::shared_ptr<Mesh> mesh_;
    mutable Mesh skinned_;
    mutable std::vector<Matrix4> palette_;
    mutable uint64_t stamp_ = 0;
    mutable uint64_t meshVersion_ = 0;
};

}  // namespace engine

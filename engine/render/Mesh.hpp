#pragma once
// Triangle meshes: positions, normals, colours, texture coordinates, optional
// sub-meshes (each drawn with its own material) and bone weights for skinning.
// The GPU copy is made on first draw and refreshed after Changed().
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.hpp"
#include "engine/render/Bounds.hpp"

namespace engine {

struct MeshVertex {
    Vector3 position{0.0f};
    Vector3 normal{0.0f, 1.0f, 0.0f};
    Color color = Color::White();
    Vector2 uv{0.0f};
};

struct SubMesh {
    uint32_t indexStart = 0;
    uint32_t indexCount = 0;
    std::string material;  // the material a model file named for this part, if any
};

struct BoneWeight {
    int index[4] = {0, 0, 0, 0};
    float weight[4] = {1, 0, 0, 0};
};

class Mesh {
public:
    explicit Mesh(std::string name = {});
    ~Mesh();
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh&) = delete;

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }

    std::vector<MeshVertex>& vertices() { return vertices_; }
    const std::vector<MeshVertex>& vertices() const { return vertices_; }
    std::vector<uint32_t>& indices() { return indices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }
    // Empty means one sub-mesh over every index.
    std::vector<SubMesh>& subMeshes() { return subMeshes_; }
    const std::vector<SubMesh>& subMeshes() const { return subMeshes_; }
    size_t subMeshCount() const { return subMeshes_.empty() ? 1 : subMeshes_.size(); }
    // Part `i` (the whole mesh when it has no parts); a reference, since the renderer
    // asks for every part of every mesh each frame and a copy would copy the name.
    const SubMesh& subMesh(size_t i) const;

    std::vector<BoneWeight>& boneWeights() { return boneWeights_; }
    const std::vector<BoneWeight>& boneWeights() const { return boneWeights_; }
    // Inverse bind pose of each bone (mesh space to bone space).
    std::vector<Matrix4>& bindposes() { return bindposes_; }
    const std::vector<Matrix4>& bindposes() const { return bindposes_; }

    // Call after editing vertices or indices: bounds are recomputed, the GPU copy is
    // refreshed before the next draw.
    void Changed();
    const Bounds& bounds() const { return bounds_; }
    uint64_t version() const { return version_; }
    size_t triangleCount() const { return indices_.size() / 3; }
    // A mesh rewritten every frame (skinning) keeps a growing GPU buffer.
    bool dynamic = false;

    // Renderer's side: vertex array, buffers and the version they hold.
    struct GpuState {
        uint32_t vao = 0, vbo = 0, ibo = 0, generation = 0;
        uint64_t version = 0;
        size_t vertexCapacity = 0, indexCapacity = 0;
    };
    mutable GpuState gpu;

private:
    std::string name_;
    std::vector<MeshVertex> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<SubMesh> subMeshes_;
    mutable SubMesh whole_;
    std::vector<BoneWeight> boneWeights_;
    std::vector<Matrix4> bindposes_;
    Bounds bounds_;
    uint64_t version_ = 1;
};

}  // namespace engine

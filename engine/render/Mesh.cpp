/*
 * Keeps a mesh's bounds, version and sub-mesh view in step with its data, and frees its GPU
 * objects.
 */
#include "engine/render/Mesh.hpp"

#include "Gl.hpp"

namespace engine {

Mesh::Mesh(std::string name) : name_(std::move(name)) {}

// Leaves out gpu and version_: the copy starts without GPU handles, so two destructors cannot
// delete the same buffers.
Mesh::Mesh(const Mesh& o)
    : dynamic(o.dynamic),
      name_(o.name_),
      vertices_(o.vertices_),
      indices_(o.indices_),
      subMeshes_(o.subMeshes_),
      boneWeights_(o.boneWeights_),
      bindposes_(o.bindposes_),
      bounds_(o.bounds_) {}

Mesh::~Mesh() {
    if (gpu.vao && gpu.generation == gl::Generation() && gl::Available()) {
        glDeleteVertexArrays(1, &gpu.vao);
        glDeleteBuffers(1, &gpu.vbo);
        glDeleteBuffers(1, &gpu.ibo);
    }
}

const SubMesh& Mesh::subMesh(size_t i) const {
    if (subMeshes_.empty()) {
        // Refreshed on each call because indices_ can change through its accessor; the returned
        // reference shares this one member.
        whole_.indexCount = static_cast<uint32_t>(indices_.size());
        return whole_;
    }
    return subMeshes_.at(i);
}

void Mesh::Changed() {
    ++version_;
    if (vertices_.empty()) {
        bounds_ = Bounds();
        return;
    }
    Vector3 mn = vertices_[0].position, mx = mn;
    for (const auto& v : vertices_) {
        mn = glm::min(mn, v.position);
        mx = glm::max(mx, v.position);
    }
    bounds_ = Bounds::FromMinMax(mn, mx);
}

}  // namespace engine

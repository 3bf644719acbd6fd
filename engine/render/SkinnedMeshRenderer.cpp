/*
 * Deforms a mesh on the CPU by its bones and keeps the result in skinned_ until a bone or the mesh
 * changes. Bone matrices map to world space, so skinned vertices are already placed in the world,
 * while the unskinned fallback stays in the mesh's own space.
 */
#include "engine/render/SkinnedMeshRenderer.hpp"

#include "engine/core/Transform.hpp"
#include "Gl.hpp"

namespace engine {

SkinnedMeshRenderer::SkinnedMeshRenderer() { skinned_.dynamic = true; }

void SkinnedMeshRenderer::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
    mesh_ = std::move(mesh);
    if (mesh_) KeepRoomFor(*mesh_);
}

void SkinnedMeshRenderer::KeepRoomFor(const Mesh& mesh) {
    if (!gl::Available()) return;
    palette_.reserve(mesh.bindposes().size());
    skinned_.vertices().reserve(mesh.vertices().size());
    skinned_.indices().reserve(mesh.indices().size());
    skinned_.subMeshes().reserve(mesh.subMeshes().size());
}

// Skinning needs one bind pose per bone and one weight entry per vertex; otherwise the indexing in
// SkinnedMesh would not line up.
bool SkinnedMeshRenderer::skinned() const {
    return mesh_ && !bones.empty() && mesh_->bindposes().size() == bones.size() &&
           mesh_->boneWeights().size() == mesh_->vertices().size();
}

const Mesh& SkinnedMeshRenderer::SkinnedMesh() const {
    if (!skinned()) return mesh_ ? *mesh_ : skinned_;
    // Skip the work when no bone moved since the last skin.
    uint64_t stamp = mesh_->version() * 1000003u;
    for (Transform* b : bones) stamp = stamp * 31u + (b ? b->changeStamp() : 0u);
    if (stamp == stamp_ && meshVersion_ == mesh_->version() && !skinned_.vertices().empty()) return skinned_;
    stamp_ = stamp;
    meshVersion_ = mesh_->version();
    palette_.resize(bones.size());
    // The bind pose takes a vertex into the bone's space and the bone's matrix takes it to the
    // world. A null bone counts as identity.
    for (size_t i = 0; i < bones.size(); ++i)
        palette_[i] = (bones[i] ? bones[i]->localToWorldMatrix() : Matrix4(1.0f)) * mesh_->bindposes()[i];
    const auto& src = mesh_->vertices();
    const auto& w = mesh_->boneWeights();
    auto& dst = skinned_.vertices();
    dst.resize(src.size());
    for (size_t v = 0; v < src.size(); ++v) {
        Matrix4 m(0.0f);
        for (int k = 0; k < 4; ++k) {
            float wk = w[v].weight[k];
            if (wk <= 0) continue;
            size_t bi = static_cast<size_t>(w[v].index[k]);
            if (bi < palette_.size()) m += palette_[bi] * wk;
        }
        dst[v] = src[v];
        // Weights are not normalised: 0.75 and 0.25 blend two bones fully, but a sum of 0.5 would
        // pull the vertex halfway to the world origin.
        dst[v].position = Vector3(m * Vector4(src[v].position, 1.0f));
        // With w = 0 the translation drops out, so the normal only turns and scales before being
        // normalised.
        dst[v].normal = math::Normalize(Vector3(m * Vector4(src[v].normal, 0.0f)));
    }
    if (skinned_.indices().size() != mesh_->indices().size()) {
        skinned_.indices() = mesh_->indices();
        skinned_.subMeshes() = mesh_->subMeshes();
    }
    skinned_.Changed();
    return skinned_;
}

Bounds SkinnedMeshRenderer::bounds() const {
    if (!mesh_) return Bounds(transform().position(), Vector3(0.0f));
    // Already in world space, so transforming these bounds again would apply the placement twice.
    if (skinned()) return SkinnedMesh().bounds();
    return mesh_->bounds().Transformed(transform().localToWorldMatrix());
}

}  // namespace engine

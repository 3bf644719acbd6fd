/*
 * Links a renderer to the mesh held by the MeshFilter on the same object. The filter is looked up
 * on first need and its pointer kept, so mesh() and bounds() search again only while none has been
 * found. AddMeshRenderer sets up both components and works out one material per sub-mesh before
 * the renderer is added.
 */
#include "engine/render/MeshRenderer.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/MeshLibrary.hpp"

namespace engine {

// Find throws for an unknown name, which leaves the current mesh in place.
void MeshFilter::SetMesh(const std::string& name) { mesh_ = MeshLibrary::Find(name); }

void MeshRenderer::OnLiveChanged(bool live) {
    if (live && !filter_) filter_ = GetComponent<MeshFilter>();
    Renderer::OnLiveChanged(live);
}

// Retries the lookup while no filter is known, so one added after the renderer went live is still
// found.
Mesh* MeshRenderer::mesh() const {
    if (!filter_) filter_ = GetComponent<MeshFilter>();
    return filter_ ? filter_->sharedMesh().get() : nullptr;
}

Bounds MeshRenderer::bounds() const {
    Mesh* m = mesh();
    Bounds local = m ? m->bounds() : Bounds();
    return local.Transformed(transform().localToWorldMatrix());
}

MeshRenderer& AddMeshRenderer(GameObject& go, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material) {
    MeshFilter* f = go.GetComponent<MeshFilter>();
    if (!f) f = &go.AddComponent<MeshFilter>();
    std::vector<std::shared_ptr<Material>> mats;
    if (material) {
        mats.assign(mesh ? mesh->subMeshCount() : 1, material);
    } else if (mesh) {
        for (size_t i = 0; i < mesh->subMeshCount(); ++i) {
            const std::string& hint = mesh->subMesh(i).material;
            auto m = hint.empty() ? nullptr : Material::TryFind(hint);
            if (!hint.empty() && !m)
                Log::Warning("mesh '" + mesh->name() + "' names material '" + hint + "', which does not exist; drawing it white");
            mats.push_back(m ? m : std::make_shared<Material>("Lit", "Default"));
        }
    }
    // Reached empty when there is neither mesh nor material, or when the mesh has no sub-meshes.
    if (mats.empty()) mats.push_back(std::make_shared<Material>("Lit", "Default"));
    // The mesh is moved away here, so the sub-mesh loop above has to come first.
    f->SetSharedMesh(std::move(mesh));
    // The filter is set before the renderer goes live, so it finds its mesh at once.
    auto& r = go.AddComponent<MeshRenderer>();
    r.SetSharedMaterials(std::move(mats));
    return r;
}

}  // namespace engine

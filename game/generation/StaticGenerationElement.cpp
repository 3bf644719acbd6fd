/*
 * Dresses a pooled piece with the mesh, materials, shadow mode and transform of its block record.
 * AwakeEntity makes sure the needed components exist and reserves the material lists; each
 * placement then reuses them. The collider takes a separate path: SetBlockInfo leaves it alone,
 * and SetColliderInfo has to be called afterwards to shape and enable it.
 */
#include "game/generation/StaticGenerationElement.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "game/managers/LocationsManager.hpp"

namespace vantor::application::generation {

namespace {
// One default for sub-meshes whose model names no material.
std::shared_ptr<engine::Material> FallbackMaterial() {
    // Built on first use and shared by every element, so changing it would alter all the
    // sub-meshes that fall back to it.
    static auto m = std::make_shared<engine::Material>("Lit", "Default");
    return m;
}
}  // namespace

void StaticGenerationElement::AwakeEntity() {
    engine::GameObject& go = gameObject();
    meshFilter_ = go.GetComponent<engine::MeshFilter>();
    // Components already on the object are kept and only absent ones are added, so running this
    // again adds no duplicates.
    if (!meshFilter_) meshFilter_ = &go.AddComponent<engine::MeshFilter>();
    if (!go.GetComponent<engine::MeshRenderer>()) go.AddComponent<engine::MeshRenderer>();
    boxCollider_ = go.GetComponent<engine::BoxCollider>();
    if (!boxCollider_) boxCollider_ = &go.AddComponent<engine::BoxCollider>();
    boxCollider_->SetEnabled(false);
    // The renderer is added before the base call, and the inherited meshRenderer_ is used only
    // after it.
    GenerationElement::AwakeEntity();
    // Made with room for any mesh of the location, so placing a copy takes nothing.
    materials_.reserve(managers::LocationsManager::mostSubMeshes);
    if (meshRenderer_) meshRenderer_->ReserveMaterials(managers::LocationsManager::mostSubMeshes);
}

void StaticGenerationElement::OnCreate() {
    // A reused copy may still have its collider enabled from the previous placement.
    if (boxCollider_) boxCollider_->SetEnabled(false);
}

void StaticGenerationElement::SetBlockInfo(const BlockData& data, int index) {
    const auto& r = data.staticGenerationElementsData[static_cast<size_t>(index)];
    SetMeshInfo(r);
    SetShadowsInfo(r.shadowsInfo);
    SetTransformInfo(r.transformInfo);
}

void StaticGenerationElement::SetMeshInfo(const BlockData::StaticGenerationElementData& r) {
    // Without this, an element placed before waking would have a null meshFilter_ just below.
    if (!isAwaked()) AwakeEntity();
    auto mesh = managers::LocationsManager::GetMeshByName(r.meshName);
    meshFilter_->SetSharedMesh(mesh);
    if (!meshRenderer_) return;
    // A missing mesh still gets one material slot.
    size_t parts = mesh ? mesh->subMeshCount() : 1;
    // Built in a list the element keeps, and handed over only when it differs: a copy
    // placed again for the same kind of piece leaves its renderer as it is.
    std::vector<std::shared_ptr<engine::Material>>& mats = materials_;
    mats.clear();
    for (size_t i = 0; i < parts; ++i) {
        // A material in the record overrides the mesh's own for all its parts.
        if (r.material) {
            mats.push_back(r.material);
            continue;
        }
        // Say a mesh has three parts naming a known material, none, and an unknown one: the list
        // becomes the known material followed by the fallback twice.
        std::shared_ptr<engine::Material> m;
        if (mesh && !mesh->subMesh(i).material.empty()) m = engine::Material::TryFind(mesh->subMesh(i).material);
        mats.push_back(m ? m : FallbackMaterial());
    }
    // Compares pointers, not contents: an equal-looking but distinct material counts as a change.
    if (mats != meshRenderer_->sharedMaterials()) meshRenderer_->AssignSharedMaterials(mats);
}

void StaticGenerationElement::SetShadowsInfo(const BlockData::ShadowsInfo& info) {
    if (meshRenderer_) meshRenderer_->shadowCastingMode = info.shadowCastingMode;
}

void StaticGenerationElement::SetColliderInfo(const BlockData& data, int index) {
    const auto& c = data.staticGenerationElementsData[static_cast<size_t>(index)].collidersInfo;
    if (!boxCollider_) return;
    boxCollider_->SetTrigger(c.isTrigger);
    boxCollider_->SetCenter(c.center);
    boxCollider_->SetSize(c.size);
    // Enabled last, so the collider never becomes active with the trigger flag, centre or size of
    // an earlier placement.
    boxCollider_->SetEnabled(c.isEnabled);
}

}  // namespace vantor::application::generation

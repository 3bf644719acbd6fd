/*
 * Prepares the stands once and varies them at each placement. AwakeEntity finds the mesh filter
 * and the viewers, OnPooledCopyMade runs it early and builds the viewers' renderers, and OnCreate
 * then only draws a mesh and switches viewers on or off.
 */
#include "game/generation/Tribune.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Random.hpp"
#include "engine/render/MeshFilter.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "framework/managers/Extensions.hpp"
#include "framework/managers/Registries.hpp"
#include "game/generation/TribuneViewer.hpp"

namespace vantor::application::generation {

void Tribune::VisitFields(engine::FieldVisitor& v) {
    DynamicGenerationElement::VisitFields(v);
    v.Field("randomMeshes", randomMeshes);
    v.Field("material", material);
}

void Tribune::AwakeEntity() {
    DynamicGenerationElement::AwakeEntity();
    meshFilter_ = gameObject().GetComponentInChildren<engine::MeshFilter>(true);
    if (meshFilter_)
        if (auto* r = meshFilter_->gameObject().GetComponent<engine::MeshRenderer>(); r && r->sharedMaterials().empty())
            r->SetSharedMaterial(framework::MaterialsManager::GetMaterialByName(material));
    // Emptied before refilling, so a second waking cannot list a viewer twice.
    viewers_.clear();
    gameObject().GetComponentsInChildren(viewers_, true);
}

void Tribune::OnPooledCopyMade() {
    DynamicGenerationElement::OnPooledCopyMade();
    // Woken when made, not when first placed mid-race: its material and crowd list are
    // ready, and waking it again on placement finds them there.
    AwakeEntity();
    // Every viewer is built, since which of them will show is drawn only in OnCreate.
    for (TribuneViewer* viewer : viewers_) viewer->BuildRenderer();
}

void Tribune::OnCreate() {
    if (!isAwaked()) AwakeEntity();
    for (TribuneViewer* viewer : viewers_) {
        // Each viewer draws for itself, so the number shown varies: 0.80 shows one, 0.75 exactly
        // does not.
        bool show = engine::Random::Global().Value() > 0.75f;
        viewer->gameObject().SetActive(show);
    }
    // With no names to draw from, the stands keep the mesh they have.
    if (meshFilter_ && !randomMeshes.empty())
        meshFilter_->SetSharedMesh(framework::MeshesManager::GetMeshesByName(framework::RandomElement(randomMeshes)));
}

}  // namespace vantor::application::generation

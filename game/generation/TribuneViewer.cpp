/*
 * Builds a figure's renderer from its authored fields once: the stands may call BuildRenderer
 * early, and a later Awake then finds the renderer and changes nothing.
 */
#include "game/generation/TribuneViewer.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "framework/managers/Registries.hpp"

namespace vantor::application::generation {

void TribuneViewer::VisitFields(engine::FieldVisitor& v) {
    Node::VisitFields(v);
    v.Field("mesh", mesh);
    v.Field("material", material);
    v.Field("color", color);
}

void TribuneViewer::Awake() { BuildRenderer(); }

void TribuneViewer::BuildRenderer() {
    if (mesh.empty() || gameObject().GetComponent<engine::MeshRenderer>()) return;
    auto& r = engine::AddMeshRenderer(gameObject(), framework::MeshesManager::GetMeshesByName(mesh),
                                      framework::MaterialsManager::GetMaterialByName(material));
    // The colour sits in a property block, so figures can share one material and still differ in
    // colour.
    engine::MaterialPropertyBlock block;
    block.SetColor("_BaseColor", color);
    r.SetPropertyBlock(block);
}

}  // namespace vantor::application::generation

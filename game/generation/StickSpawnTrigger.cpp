#include "game/generation/StickSpawnTrigger.hpp"

#include "engine/core/GameObject.hpp"

namespace vantor::application::generation {

void StickSpawnTrigger::VisitFields(engine::FieldVisitor& v) {
    DynamicGenerationElement::VisitFields(v);
    v.Reference("stickMesh", [this](engine::GameObject* go) { stickMesh = go; });
}

void StickSpawnTrigger::OnCreate() {
    DynamicGenerationElement::OnCreate();
    collected_ = false;
    if (stickMesh) stickMesh->SetActive(true);
}

void StickSpawnTrigger::SetPosition(const engine::Vector3& position) {
    transform().SetLocalPosition(position);
    SetStickMesh();
}

void StickSpawnTrigger::SetStickMesh() {
    // Pole skins come with the store; until then both lanes show the one pole mesh.
}

void StickSpawnTrigger::Collect() {
    collected_ = true;
    if (stickMesh) stickMesh->SetActive(false);
}

}  // namespace vantor::application::generation

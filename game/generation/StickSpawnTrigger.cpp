/*
 * Dresses a pole pickup in the right skin and tracks whether it has been taken. SetPosition places
 * the element and picks the skin, and a pole chosen in the store while the pickup is subscribed
 * runs the same choice again through OnStoreItemSelected. Collect hides the pole, and OnCreate
 * undoes that for the next use of the same pooled object.
 */
#include "game/generation/StickSpawnTrigger.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/render/MeshFilter.hpp"
#include "engine/render/MeshLibrary.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "game/Events.hpp"
#include "game/entities/store/ModelMaterials.hpp"
#include "game/managers/ItemsManager.hpp"

namespace vantor::application::generation {

void StickSpawnTrigger::VisitFields(engine::FieldVisitor& v) {
    DynamicGenerationElement::VisitFields(v);
    // The pointer is borrowed from the scene and may stay null, so the methods below test it
    // before use.
    v.Reference("stickMesh", [this](engine::GameObject* go) { stickMesh = go; });
}

void StickSpawnTrigger::OnPooledCopyMade() {
    DynamicGenerationElement::OnPooledCopyMade();
    Events::StoreItemSelected.KeepRoomFor(1);  // subscribed while in use
    // Room for eight parts is set aside here, so refilling the list during a race need not
    // allocate up to that count.
    materials_.reserve(mostPoleParts);
    if (auto* renderer = stickMesh ? stickMesh->GetComponent<engine::MeshRenderer>() : nullptr)
        renderer->ReserveMaterials(mostPoleParts);
}

// A reused copy may still be marked collected with its pole hidden, so both are reset.
void StickSpawnTrigger::OnCreate() {
    DynamicGenerationElement::OnCreate();
    collected_ = false;
    if (stickMesh) stickMesh->SetActive(true);
}

// The position is written first because SetStickMesh reads the resulting world x to tell whose
// lane this is.
void StickSpawnTrigger::SetPosition(const engine::Vector3& position) {
    transform().SetLocalPosition(position);
    SetStickMesh();
}

void StickSpawnTrigger::Subscribe() {
    DynamicGenerationElement::Subscribe();
    Events::StoreItemSelected += framework::Method<&StickSpawnTrigger::OnStoreItemSelected>(this);
}

// Must name the same method and object as Subscribe, or the handler would stay attached.
void StickSpawnTrigger::Unsubscribe() {
    DynamicGenerationElement::Unsubscribe();
    Events::StoreItemSelected -= framework::Method<&StickSpawnTrigger::OnStoreItemSelected>(this);
}

void StickSpawnTrigger::OnStoreItemSelected(managers::ItemCell* cell) {
    if (cell && cell->type() == managers::ItemType::Stick) SetStickMesh();
}

void StickSpawnTrigger::SetStickMesh() {
    using managers::ItemsManager;
    using managers::ItemType;
    if (!stickMesh || ItemsManager::itemCells.empty()) return;
    managers::ItemCell* cell = nullptr;
    // The comparison is strict and uses world x: a pickup at 2.5 takes the player's selected pole,
    // one at exactly 2.0 does not.
    if (transform().position().x > playerLaneX) {
        cell = ItemsManager::GetSelectedItemOfType(ItemType::Stick);
    } else {
        cell = ItemsManager::GetItemCellOfType(ItemType::Stick, 1);
    }
    if (!cell) return;
    auto mesh = engine::MeshLibrary::TryFind(cell->data.GetMesh());
    auto* filter = stickMesh->GetComponent<engine::MeshFilter>();
    auto* renderer = stickMesh->GetComponent<engine::MeshRenderer>();
    // With the mesh already in place the materials are left alone too, so placing the pickup again
    // with the same skin costs only the lookups.
    if (!mesh || !filter || !renderer || filter->sharedMesh() == mesh) return;
    filter->SetSharedMesh(mesh);
    // A pole to pick up glows like every reward on the course.
    store::ModelMaterials(*mesh, materials_, "Reward");
    renderer->AssignSharedMaterials(materials_);
}

void StickSpawnTrigger::Collect() {
    collected_ = true;
    if (stickMesh) stickMesh->SetActive(false);
}

}  // namespace vantor::application::generation

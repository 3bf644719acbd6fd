/*
 * Dresses the object it sits on with the selected item of one type. Awake finds what can be
 * dressed, OnEnable starts listening and applies the current selection, and later selections
 * arrive through the event; both ways end in Apply. Skins go to the figure, other types to a pole
 * or a plain mesh.
 */
#include "game/entities/store/StoreSkinMeshChanger.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/render/MeshFilter.hpp"
#include "engine/render/MeshLibrary.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "game/Events.hpp"
#include "game/entities/characters/CharacterSkin.hpp"
#include "game/entities/characters/RacerFigure.hpp"
#include "game/entities/pole/Stick.hpp"
#include "game/entities/store/ModelMaterials.hpp"
#include "game/managers/StatesManager.hpp"

namespace vantor::application::entities {

using managers::ItemType;

void StoreSkinMeshChanger::VisitFields(engine::FieldVisitor& v) {
    Node::VisitFields(v);
    v.Enum("itemType", itemType, {{"None", ItemType::None}, {"Skin", ItemType::Skin}, {"Stick", ItemType::Stick}});
}

void StoreSkinMeshChanger::Awake() {
    Node::Awake();
    meshFilter = gameObject().GetComponent<RacerFigure>();
    stick_ = gameObject().GetComponent<Stick>();
    model_ = gameObject().GetComponent<engine::MeshFilter>();
    modelRenderer_ = gameObject().GetComponent<engine::MeshRenderer>();
}

// One that goes with its world (no disable first) must not stay on the event.
StoreSkinMeshChanger::~StoreSkinMeshChanger() { Listen(false); }

void StoreSkinMeshChanger::Listen(bool on) {
    // The flag makes repeated calls harmless: the destructor after OnDisable removes nothing
    // twice, and a second enable adds no second handler.
    if (on == listening_) return;
    listening_ = on;
    if (on) Events::StoreItemSelected += framework::Method<&StoreSkinMeshChanger::OnStoreItemSelected>(this);
    else
        Events::StoreItemSelected -= framework::Method<&StoreSkinMeshChanger::OnStoreItemSelected>(this);
}

void StoreSkinMeshChanger::OnEnable() {
    Node::OnEnable();
    Listen(true);
    // Catches up with selections made while disabled, when no event was heard. With no item cells
    // yet there is nothing to apply.
    if (itemType != ItemType::None && !managers::ItemsManager::itemCells.empty())
        Apply(*managers::ItemsManager::GetSelectedItemOfType(itemType));
}

void StoreSkinMeshChanger::OnDisable() {
    Node::OnDisable();
    Listen(false);
}

void StoreSkinMeshChanger::OnStoreItemSelected(managers::ItemCell* cell) {
    if (!cell || cell->type() != itemType) return;
    // The choice is not lost: the next OnEnable reads the current selection again.
    if (managers::StatesManager::currentState == managers::StatesManager::State::Finish) return;
    Apply(*cell);
}

void StoreSkinMeshChanger::Apply(const managers::ItemCell& cell) {
    const std::string& mesh = cell.data.GetMesh();
    if (itemType == ItemType::Skin) {
        if (meshFilter) meshFilter->ApplySkin(CharacterSkin::Find(mesh));
        return;
    }
    // A pole component wins over a mesh filter, so an object with both is dressed through
    // SetSkinModel alone.
    if (stick_) {
        stick_->SetSkinModel(mesh);
    } else if (model_) {
        auto m = engine::MeshLibrary::TryFind(mesh);
        // An unknown mesh name leaves the old model and its materials in place. Otherwise both
        // change together, as the list holds one material per sub-mesh.
        if (!m) return;
        model_->SetSharedMesh(m);
        if (modelRenderer_) modelRenderer_->SetSharedMaterials(store::ModelMaterials(*m));
    }
}

}  // namespace vantor::application::entities

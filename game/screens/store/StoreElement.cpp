/*
 * Keeps one tile in step with its item. The look is worked out afresh from the connected cell on
 * creation, on enabling and on each StoreItemUpdated. The picture is rendered into the tile's own
 * texture, which is released while the tile is off screen. A tap acts on the look last set, while
 * the roulette's flash is laid over it and leaves currentState alone.
 */
#include "game/screens/store/StoreElement.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/render/RenderTexture.hpp"
#include "engine/ui/RawImage.hpp"
#include "game/Events.hpp"
#include "game/entities/ui/UiShaker.hpp"
#include "game/managers/ItemsManager.hpp"
#include "game/managers/ModelsRendererManager.hpp"
#include "game/screens/store/StoreScroll.hpp"

namespace vantor::application::screens {

using managers::ItemCell;
using managers::ItemsManager;

void StoreElement::VisitFields(engine::FieldVisitor& v) {
    Button::VisitFields(v);
    engine::ReferenceComponent<framework::Node>(v, "deactivatedContainer", deactivatedContainer);
    engine::ReferenceComponent<framework::Node>(v, "activatedContainer", activatedContainer);
    engine::ReferenceComponent<framework::Node>(v, "selectedContainer", selectedContainer);
    engine::ReferenceComponent<framework::Node>(v, "randomSelect", randomSelect);
}

void StoreElement::OnCreate() {
    Button::OnCreate();
    // The texture is made once and kept if OnCreate runs again. All the tile's images share it, so
    // one render updates the icon in each look.
    if (!skinTexture) {
        skinTexture = std::make_shared<engine::RenderTexture>(textureSize, textureSize, 24, "store.element");
        avatars = gameObject().GetComponentsInChildren<engine::RawImage>(true);
        for (engine::RawImage* a : avatars) a->texture = skinTexture;
        shaker = GetComponent<entities::UiShaker>();
    }
    UpdateCellState();
    UpdateCellTexture();
}

void StoreElement::Subscribe() {
    Button::Subscribe();
    Events::StoreItemUpdated += framework::Method<&StoreElement::OnStoreItemUpdated>(this);
}

void StoreElement::Unsubscribe() {
    Button::Unsubscribe();
    Events::StoreItemUpdated -= framework::Method<&StoreElement::OnStoreItemUpdated>(this);
}

void StoreElement::OnEnable() {
    Button::OnEnable();
    UpdateCellState();
    UpdateCellTexture();
}

void StoreElement::OnDisable() {
    Button::OnDisable();
    // Off screen the icon needs no picture: OnEnable draws it again.
    if (skinTexture) skinTexture->Release();
    if (randomSelect) randomSelect->SetFade(0.0f);
}

void StoreElement::SetPosition(const engine::Vector3& p) {
    Button::SetPosition(p);
    // A shake always comes back here.
    if (shaker) shaker->UpdateStartPosition();
}

// Only stores the cell. The look and the picture follow at the next UpdateCellState and
// UpdateCellTexture, which leave both as they are while there is no cell.
void StoreElement::SetCell(ItemCell* cell) { connectedCell = cell; }

// The cell passed in is ignored: selecting one item also takes the tick off another, so each tile
// checks itself again.
void StoreElement::OnStoreItemUpdated(ItemCell*) { UpdateCellState(); }

void StoreElement::UpdateCellState() {
    if (randomSelect) randomSelect->SetFade(0.0f);
    if (!connectedCell) return;
    // The lock is tested first, so a locked item is never shown as selected. The selection is
    // looked up by type, so poles and skins each have their own selected tile.
    if (connectedCell->IsLocked()) SetState(State::Deactivated);
    else if (ItemsManager::GetSelectionIndexOfType(connectedCell->type()) == connectedCell->index)
        SetState(State::Selected);
    else
        SetState(State::Activated);
}

void StoreElement::SetState(State s) {
    currentState = s;
    // All three go off before one comes on, so exactly one look is left whatever was active
    // before.
    for (framework::Node* c : {deactivatedContainer, activatedContainer, selectedContainer})
        if (c) c->Deactivate();
    framework::Node* shown = s == State::Deactivated ? deactivatedContainer
                             : s == State::Activated ? activatedContainer
                                                     : selectedContainer;
    if (shown) shown->Activate();
}

void StoreElement::UpdateCellTexture() {
    if (!connectedCell || !skinTexture) return;
    managers::ModelsRendererManager::RenderItemToTexture(skinTexture, connectedCell->data);
    // A tile made while the store is closed is drawn (the driver's work is done in the
    // preload) but keeps no picture: OnEnable draws it again when the store opens.
    if (!gameObject().activeInHierarchy()) skinTexture->Release();
}

void StoreElement::OnPointerClick() {
    Button::OnPointerClick();
    // A press that became a swipe ends here, so turning the page neither selects an item nor
    // closes the store.
    if (!connectedCell || (scroll && scroll->WasDragged())) return;
    switch (currentState) {
        case State::Deactivated:
            if (shaker) shaker->Shake();
            break;
        case State::Activated: ItemsManager::SetItemSelected(connectedCell); break;
        case State::Selected: Events::StoreSelectedItemClick.Call(); break;
    }
}

void StoreElement::RandomSelect() {
    if (!randomSelect) return;
    framework::Node* r = randomSelect;
    // Both tweens below carry this name, so one call stops the pair. The first two flashes of the
    // roulette are 0.16 s apart and a flash lasts 0.2 s, so a tile drawn twice running has to
    // restart cleanly.
    r->StopTween(randomTweenName, false);
    r->SetFade(1.0f);
    r->SetScale(1.2f);
    // Two separate sequences, so the shrink from 1.2 to 1 and the fade to nothing run side by
    // side, not one after the other.
    r->Sequence({r->Scale(randomAnimationTime, 1.0f), r->Name(randomTweenName)});
    r->Sequence({r->Fade(randomAnimationTime, 0.0f), r->Name(randomTweenName)});
}

}  // namespace vantor::application::screens

/*
 * Shows and hides the store's stage as the game state changes, and keeps at most one racer on it.
 * Entering the store hangs the stage on the main camera and queues a new racer; selecting an item
 * there replaces the racer, and returning to the menu removes it. Creation always goes through
 * ReturnCharacter first, so currentStoreCharacter is the one record of who is standing there.
 */
#include "game/entities/store/StoreScene.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/render/Camera.hpp"
#include "framework/managers/PoolsManager.hpp"
#include "game/Events.hpp"
#include "game/entities/store/StoreCharacter.hpp"
#include "game/managers/ItemsManager.hpp"
#include "game/managers/StatesManager.hpp"

namespace vantor::application::entities {

void StoreScene::VisitFields(engine::FieldVisitor& v) {
    Element::VisitFields(v);
    engine::ReferenceComponent<framework::Node>(v, "spawnPoint", spawnPoint);
    engine::ReferenceComponent<framework::Node>(v, "landPoint", landPoint);
    v.Field("cameraOffset", cameraOffset);
}

void StoreScene::Subscribe() {
    Element::Subscribe();
    Events::StoreState += framework::Method<&StoreScene::OnStoreState>(this);
    Events::MenuState += framework::Method<&StoreScene::OnMenuState>(this);
    Events::StoreItemSelected += framework::Method<&StoreScene::OnStoreItemSelected>(this);
}

// Mirrors Subscribe: a handler added there must also be removed here, or the event would go on
// calling this object.
void StoreScene::Unsubscribe() {
    Element::Unsubscribe();
    Events::StoreState -= framework::Method<&StoreScene::OnStoreState>(this);
    Events::MenuState -= framework::Method<&StoreScene::OnMenuState>(this);
    Events::StoreItemSelected -= framework::Method<&StoreScene::OnStoreItemSelected>(this);
}

void StoreScene::OnStoreState() {
    // The stage faces the camera wherever the menu left it.
    if (engine::Camera* cam = engine::Camera::main()) {
        SetParent(&cam->transform(), false);
        transform().SetLocalPosition(cameraOffset);
        transform().SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
    }
    // Without a main camera the stage is still shown, at whatever place it had before.
    Activate();
    // After the state change has been heard by everyone (the figure reads the selection).
    Sequence({Finish([this] { CreateCharacter(); })});
}

void StoreScene::OnMenuState() {
    ReturnCharacter();
    Deactivate();
}

void StoreScene::OnStoreItemSelected(managers::ItemCell*) {
    // A choice made elsewhere (a chest, the lucky box) waits for the next visit.
    if (managers::StatesManager::currentState == managers::StatesManager::State::Store) CreateCharacter();
}

void StoreScene::ReturnCharacter() {
    // The null check and the reset below let this be called when no racer is standing, as on the
    // first visit.
    if (currentStoreCharacter) currentStoreCharacter->Destroy();
    currentStoreCharacter = nullptr;
}

void StoreScene::CreateCharacter() {
    ReturnCharacter();
    auto* c = framework::PoolsManager::CreateElement<StoreCharacter>();
    currentStoreCharacter = c;
    c->SetParent(this, false);
    // The start is a world position, the stage's own if no spawn point is authored; the landing
    // point is handed over as a local position, zero when missing.
    c->transform().SetPosition(spawnPoint ? spawnPoint->transform().position() : transform().position());
    c->StartFallAnimation(landPoint ? landPoint->transform().localPosition() : engine::Vector3(0.0f));
}

}  // namespace vantor::application::entities

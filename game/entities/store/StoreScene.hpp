#pragma once
// The 3D side of the store: a little stage in front of the main camera (on the "Store"
// layer, the only one the camera draws there besides the UI) where the racer drops in
// wearing the selection, again each time another item is selected.
#include "engine/math/Math.hpp"
#include "game/entities/Element.hpp"

namespace vantor::application::managers {
class ItemCell;
}

namespace vantor::application::entities {

class StoreCharacter;

class StoreScene : public Element {
public:
    std::string_view TypeName() const override { return "Vantor.Application.Entities.StoreScene"; }
    void VisitFields(engine::FieldVisitor& v) override;

    // Authored.
    framework::Node* spawnPoint = nullptr;
    framework::Node* landPoint = nullptr;
    // Where the stage stands in front of the camera, in the camera's space.
    engine::Vector3 cameraOffset{0.0f, 0.0f, 7.5f};

    StoreCharacter* currentStoreCharacter = nullptr;

    void Subscribe() override;
    void Unsubscribe() override;
    virtual void OnStoreState();
    virtual void OnMenuState();
    virtual void OnStoreItemSelected(managers::ItemCell* cell);
    virtual void CreateCharacter();

private:
    void ReturnCharacter();
};

}  // namespace vantor::application::entities

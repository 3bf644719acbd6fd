#pragma once
// One tile of a store page: the item's icon (drawn by the icon renderer into the tile's
// own texture) in one of three looks: locked (a dark tile, the item in shadow and a
// padlock), owned (a light tile) or selected (a bright green tile with a tick). Tapping
// an owned tile selects it, the selected one closes the store, a locked one shakes. The
// roulette flashes tiles through RandomSelect.
#include <memory>
#include <vector>

#include "framework/entities/Button.hpp"
#include "framework/entities/Interfaces.hpp"

namespace engine {
class RawImage;
class RenderTexture;
}  // namespace engine

namespace vantor::application::managers {
class ItemCell;
}
namespace vantor::application::entities {
class UiShaker;
}

namespace vantor::application::screens {

class StoreScroll;

class StoreElement : public framework::Button, public framework::IPoolable {
public:
    enum class State { Deactivated = 0,
                       Activated = 1,
                       Selected = 2 };
    static constexpr float randomAnimationTime = 0.2f;
    static constexpr int textureSize = 256;
    static constexpr const char* randomTweenName = "element.random";

    std::string_view TypeName() const override { return "Vantor.Application.Screens.StoreElement"; }
    void VisitFields(engine::FieldVisitor& v) override;

    // Authored.
    framework::Node* deactivatedContainer = nullptr;
    framework::Node* activatedContainer = nullptr;
    framework::Node* selectedContainer = nullptr;
    framework::Node* randomSelect = nullptr;
    // Taken when created.
    std::vector<engine::RawImage*> avatars;
    entities::UiShaker* shaker = nullptr;
    std::shared_ptr<engine::RenderTexture> skinTexture;

    State currentState = State::Deactivated;
    managers::ItemCell* connectedCell = nullptr;
    // Set by the page: a press that turned into a swipe is no tap.
    StoreScroll* scroll = nullptr;

    void OnCreate() override;
    void Subscribe() override;
    void Unsubscribe() override;
    void OnPointerClick() override;
    void SetPosition(const engine::Vector3& p) override;
    using Base::SetPosition;

    void OnStoreItemUpdated(managers::ItemCell* cell);
    void RandomSelect();
    void SetState(State s);
    void SetCell(managers::ItemCell* cell);
    void UpdateCellTexture();
    void UpdateCellState();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace vantor::application::screens

#pragma once
// A pole pickup: a racer running through it gets a new pole at once (forced, whatever
// lies ahead). The shown pole hides when collected and shows again when the pickup is
// placed anew.
#include "game/generation/DynamicGenerationElement.hpp"

namespace vantor::application::managers {
class ItemCell;
}

namespace vantor::application::generation {

class StickSpawnTrigger : public DynamicGenerationElement {
public:
    std::string_view TypeName() const override { return "Vantor.Application.Generation.StickSpawnTrigger"; }
    void VisitFields(engine::FieldVisitor& v) override;
    void OnCreate() override;
    void Subscribe() override;
    void Unsubscribe() override;
    void OnStoreItemSelected(managers::ItemCell* cell);

    static constexpr float playerLaneX = 2.0f;

    // Authored: the node that shows the pole to pick up.
    engine::GameObject* stickMesh = nullptr;

    void SetPosition(const engine::Vector3& position) override;
    // Lanes right of x = 2 are the player's: its own pole skin; the others show the bots'.
    void SetStickMesh();
    void Collect();
    bool isCollected() const { return collected_; }

private:
    bool collected_ = false;
};

}  // namespace vantor::application::generation

#pragma once
// A pole pickup: a racer running through it gets a new pole at once (forced, whatever
// lies ahead). The shown pole hides when collected and shows again when the pickup is
// placed anew.
#include <memory>
#include <vector>

#include "game/generation/DynamicGenerationElement.hpp"

namespace engine {
class Material;
}

namespace vantor::application::managers {
class ItemCell;
}

namespace vantor::application::generation {

class StickSpawnTrigger : public DynamicGenerationElement {
public:
    std::string_view TypeName() const override { return "Vantor.Application.Generation.StickSpawnTrigger"; }
    bool IsHarmlessToTouch() const override { return true; }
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

    void OnPooledCopyMade() override;

private:
    // Pole models have up to six parts.
    static constexpr size_t mostPoleParts = 8;
    bool collected_ = false;
    std::vector<std::shared_ptr<engine::Material>> materials_;  // kept with its room
};

}  // namespace vantor::application::generation

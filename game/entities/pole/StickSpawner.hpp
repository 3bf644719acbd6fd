#pragma once
// The point in the racer's hands that takes a pole from the pool, carries it every
// frame, starts its vault and drops it.
#include "framework/entities/Node.hpp"
#include "game/entities/HandIK.hpp"

namespace vantor::application::entities {

class Character;
class Stick;

class StickSpawner : public framework::Node {
public:
    static constexpr float raycastDistance = 8.5f;
    static constexpr const char* groundLayerName = "Ground";
    static constexpr const char* interactableLayerName = "Interactable";

    std::string_view TypeName() const override { return "Vantor.Application.Entities.StickSpawner"; }
    void VisitFields(engine::FieldVisitor& v) override;

    // Authored grip points (found on the figure as "Grip.L" / "Grip.R" when not given).
    engine::Transform* leftIKPoint = nullptr;
    engine::Transform* rightIKPoint = nullptr;
    Stick* currentStick = nullptr;
    Character* currentCharacter = nullptr;

    void SpawnStick(bool forced);
    virtual bool IsSpawnAllowed() const;
    void StickJump();
    void StickRunBehaviour();
    void ReleaseStick();
    void Reset();
    virtual void UpdateStickPosition();
    HandIK GetIK() const;

protected:
    void Awake() override;
};

}  // namespace vantor::application::entities

#pragma once
// The racer in the store scene: it drops in from above wearing the selected skin and
// pole, lands with a puff of dust and stands holding its pole. The pole is a plain
// model in its hand here (nothing to vault over), dressed by its StoreSkinMeshChanger.
#include "engine/math/Math.hpp"
#include "framework/entities/Interfaces.hpp"
#include "game/entities/Entity.hpp"

namespace engine {
class Animator;
class ParticleSystem;
}  // namespace engine

namespace vantor::application::entities {

class StoreCharacter : public Entity, public framework::IPoolable {
public:
    static constexpr float fallTime = 0.5f;
    static constexpr float turnAngle = -30.0f;
    static constexpr const char* fallTweenName = "store.fall";

    std::string_view TypeName() const override { return "Vantor.Application.Entities.StoreCharacter"; }
    int GetPoolStartElementsCount() const override { return 2; }
    void VisitFields(engine::FieldVisitor& v) override;

    // Authored.
    engine::ParticleSystem* landingParticles = nullptr;
    framework::Node* stick = nullptr;
    // Taken when created.
    engine::Animator* animator = nullptr;
    const int isJumpHash, idleHash, flyHash;

    StoreCharacter();
    void OnCreate() override;
    virtual void StartFallAnimation(const engine::Vector3& landPoint);

protected:
    void AwakeEntity() override;
};

}  // namespace vantor::application::entities

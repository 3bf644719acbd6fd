#pragma once
// The racer: the player's figure and every bot. A state machine whose seven states
// carry the whole movement model: running at a capped speed, following slopes and turn
// zones, sliding on steep ground, riding the planted pole, flying, landing, being pushed
// or killed by obstacles, falling into gaps and being put back behind the spot.
//
// The racer's position is integrated by this code from a per-frame speed vector; the
// physics engine is asked only for ground rays and for contacts and trigger volumes.
#include <functional>
#include <string>
#include <vector>

#include "engine/physics/RaycastHit.hpp"
#include "framework/entities/Interfaces.hpp"
#include "game/entities/StateMachine.hpp"
#include "game/entities/characters/DeathReason.hpp"

namespace engine {
class Animator;
class Collider;
class Renderer;
class Rigidbody;
class TrailRenderer;
class PhysicsWorld;
}  // namespace engine

namespace vantor::application::settings {
class Application;
}

namespace vantor::application::generation {
class DynamicGenerationElement;
class TurnZone;
class StickSpawnTrigger;
class Trampoline;
class Gap;
class SpeedReducingWall;
class TeslaBase;
class LaserBase;
}  // namespace vantor::application::generation

namespace vantor::application::entities {

class StickSpawner;

class Character : public StateMachine, public framework::IPoolable {
public:
    static constexpr float maxFallSpeed = -0.9f;
    static constexpr const char* groundLayerName = "Ground";
    static constexpr const char* interactableLayerName = "Interactable";

    // Authored.
    bool autoStickSpawn = true;

    // Found among the children at instantiation when not assigned.
    engine::Animator* animator = nullptr;
    engine::Rigidbody* rigidbody = nullptr;
    engine::Collider* collider = nullptr;
    // The figure is made of several mesh parts: all of them are the racer's renderer.
    std::vector<engine::Renderer*> renderers;
    StickSpawner* stickSpawner = nullptr;
    engine::Color color = engine::Color::White();

    std::function<void(bool onGround)> onJumpExecuted;
    std::function<void()> onWarped;

    float zSpeedModification = 1.0f;
    std::string characterName;
    bool isSliding = false;
    engine::Vector3 currentSpeed{0.0f};
    float targetSpeedZ = 0.0f;
    DeathReason lastDieReason = DeathReason::Fall;
    engine::RaycastHit groundHit;
    bool isGrounded = false;
    bool isJumpAvailable = false;
    bool isAutoVaultRequested = false;
    bool isFinished = false;
    std::vector<engine::TrailRenderer*> trails;
    engine::GameObject* crown = nullptr;
    generation::TurnZone* lastTurnZone = nullptr;
    float startOffset = 0.0f;
    float currentAngleY = 0.0f;
    bool isInGapTrigger = false;

    class Idle;
    class Run;
    class Vault;
    class Fall;
    class Slide;
    class Dead;
    class Finished;

    Character();
    std::string_view TypeName() const override { return "Vantor.Application.Entities.Character"; }
    int GetPoolStartElementsCount() const override { return 1; }
    void VisitFields(engine::FieldVisitor& v) override;

    // Life cycle and appearance.
    void OnCreate() override;
    void OnDestroy() override;
    using framework::Base::SetColor;
    void SetColor(const engine::Color& c) override;
    void SetStartPosition(const engine::Vector3& position);
    virtual void ShowCrown();
    virtual void HideCrown();
    void SetTrailsEmit(bool on);
    void ClearTrails();

    // Queries.
    bool haveStick() const;
    bool IsGrounded() const { return isGrounded; }
    const engine::RaycastHit& GetLastGroundHit() const { return groundHit; }
    engine::Vector3 GetLastGroundHitPoint() const { return groundHit.point; }
    virtual float GetSpeedModification() const { return zSpeedModification; }
    // This frame's world displacement.
    engine::Vector3 GetTotalSpeed() const;
    virtual float gravity() const;

    // Actions.
    virtual void TryVault();
    virtual void TryJump(bool jumpOnGround);
    virtual void Die(DeathReason reason);
    virtual void Resurrect();
    virtual void Warp(const engine::Vector3& point);
    virtual void OnJumped(bool onGround);
    virtual void StartFlipAnimation(float time);
    void AddZSpeedModification(float value);
    void MultiplyZSpeedModification(float value);
    void MakeGrounded();
    engine::Vector3 CalculateRespawnPoint() const { return CalculateRespawnPoint(transform().position()); }
    // From a given spot: a racer that died in a gap searches back from where it died,
    // not from where its body has drifted to while falling.
    engine::Vector3 CalculateRespawnPoint(const engine::Vector3& from) const;
    // Whether a racer put back at `point` would drop onto a hazard on the way down.
    bool IsHazardUnder(const engine::Vector3& point) const;
    // The search back along the course for ground clear of obstacles.
    engine::Vector3 SearchRespawnPoint(const engine::Vector3& from) const;
    engine::Vector3 FurtherBack(const engine::Vector3& from, float walked) const;
    // Whether a racer can stand at `point` (x and z; y is ignored): flat course ground
    // under its whole footprint, no platform edge, no obstacle, not far below the last
    // ground stood on. The top of that ground goes to `top`.
    bool IsStandable(const engine::Vector3& point, engine::Vector3& top) const;
    // No ground within `distance` ahead of `point` (down to a few units below it), or a
    // hazard on it.
    bool IsHoleAhead(const engine::Vector3& point, float distance) const;
    // Clear track a respawned racer needs ahead to run up and get its pole back.
    static constexpr float respawnRunUp = 9.0f;
    engine::Vector3 deathPosition{0.0f};
    // Height of the last ground stood on. A racer this far below it with no gap volume
    // around it is lost under the course and dies as if it fell into a gap.
    static constexpr float lostDepth = 12.0f;
    float lastGroundY = 0.0f;
    // The last flat ground stood on: where a racer goes back to when the search behind it
    // finds nothing standable.
    engine::Vector3 lastSafePoint{0.0f};
    // Half the footprint a respawn needs under it: the body and a little room, so the
    // racer is never put back on the rim of a platform.
    static constexpr float footprintHalfX = 0.4f, footprintHalfZ = 0.7f;
    // How far along the course the racer counts in the standings: a dead racer counts
    // from where it will come back, at least the respawn distance behind its death.
    float StandingZ() const;
    float GetCollisionRelativeDirection(const engine::Collision* contact) const;
    virtual void UpdateRayCast(const engine::Vector3& origin, float distance);
    virtual void UpdateZSpeedModification();
    virtual void UpdateMovement();
    void ApplyGravity();
    void UpdateTurn();
    void UpdateStickPosition();
    void DropStick();

    // Contacts.
    void OnInteraction(engine::Collider* subject, bool isStick, const engine::Collision* contact) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    virtual void ProcessInteractionWithDynamicElement(generation::DynamicGenerationElement& element,
                                                      engine::Collider& subject, bool isStick);
    virtual void ProcessInteractionWithTurnZone(generation::TurnZone& zone);
    virtual void ProcessInteractionWithStickSpawnTrigger(generation::StickSpawnTrigger& trigger, engine::Collider& subject);
    virtual void ProcessInteractionWithTrampoline(generation::Trampoline& trampoline, engine::Collider& subject);
    virtual void ProcessInteractionWithGap(generation::Gap& gap, engine::Collider& subject);
    virtual void ProcessInteractionWithSpeedReducingWall(generation::SpeedReducingWall& wall, engine::Collider& subject);
    virtual void ProcessInteractionWithTesla(generation::TeslaBase& tesla, engine::Collider& subject);
    virtual void ProcessInteractionWithLaser(generation::LaserBase& laser, engine::Collider& subject);

    // Animator parameters, hashed once.
    struct Params {
        static const int RunSpeeMlt, RunType, FlipSpeedMlt, FlipEnd, IsJump, isPunchedInAir, IsSlide, startVault,
            AutoFall, IsFinished, Flip, Fly;
    };
    void SetAnimFloat(int hash, float v);
    void SetAnimBool(int hash, bool v);
    void SetAnimTrigger(int hash);
    void ResetAnimTrigger(int hash);
    void PlayAnim(int stateHash);

    static const settings::Application& settings();

protected:
    void AwakeEntity() override;
    engine::PhysicsWorld* physics() const;
    void SetBodyVisible(bool on);
};

}  // namespace vantor::application::entities

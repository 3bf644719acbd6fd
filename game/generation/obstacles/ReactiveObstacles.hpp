#pragma once
// Obstacles with a reaction of their own: a trap that snaps shut once, a bomb that
// explodes, portals, a cannon that fires balls back along the course, the balls, and
// the confetti at the finish.
#include "engine/tween/Tween.hpp"
#include "game/generation/obstacles/NamedObstacles.hpp"

namespace engine {
class Collider;
class ParticleSystem;
}  // namespace engine

namespace vantor::application::generation {

class Trap : public Obstacle {
public:
    static constexpr float animationTime = 0.12f;
    static constexpr float finishAngle = 65.0f;
    engine::Collider* collider = nullptr;
    engine::GameObject* leftPart = nullptr;
    engine::GameObject* rightPart = nullptr;

    std::string_view TypeName() const override { return "Vantor.Application.Generation.Trap"; }
    void VisitFields(engine::FieldVisitor& v) override;
    void OnCreate() override;
    void OnContactStarted(engine::Collider& other, const engine::Collision* contact) override;
    engine::Vector3 GetPushVector(const engine::Vector3&) const override { return {0.0f, 0.0f, -0.7f}; }
    bool isClosed() const { return closed_; }

protected:
    void AwakeEntity() override;
    void OnDisable() override;

private:
    bool closed_ = false;
};

class Bomb : public Obstacle {
public:
    std::string_view TypeName() const override { return "Vantor.Application.Generation.Bomb"; }
    void OnContactStarted(engine::Collider& other, const engine::Collision* contact) override;
    engine::Vector3 GetPushVector(const engine::Vector3&) const override { return {0.0f, 0.0f, -0.7f}; }
};

// One mouth of a portal pair (a plain node: its look is its template).
class Portal : public framework::Node {
public:
    std::string_view TypeName() const override { return "Vantor.Application.Generation.Portal"; }
};

class PortalsPair : public Obstacle {
public:
    engine::Vector3 pushForce{0.0f, 0.4f, 0.4f};
    Portal* entry = nullptr;
    Portal* exit = nullptr;
    std::string_view TypeName() const override { return "Vantor.Application.Generation.PortalsPair"; }
    bool IsMeantToBeTouched() const override { return true; }
    void VisitFields(engine::FieldVisitor& v) override;
    engine::Vector3 GetPushVector(const engine::Vector3&) const override { return pushForce; }
};

// Inside a cannon obstacle's template: fires a ball every three seconds.
class Cannon : public framework::Node {
public:
    static constexpr float fireInterval = 3.0f;
    std::string_view TypeName() const override { return "Vantor.Application.Generation.Cannon"; }
    void Fire();

protected:
    void OnEnable() override;
};

class CannonBall : public Obstacle {
public:
    std::string_view TypeName() const override { return "Vantor.Application.Generation.CannonBall"; }
    void OnCreate() override;
};

// Confetti at the end of the course, fired when the level is won.
class FinishParticle : public Obstacle {
public:
    std::vector<engine::ParticleSystem*> particles;
    std::string_view TypeName() const override { return "Vantor.Application.Generation.FinishParticle"; }
    bool IsMeantToBeTouched() const override { return true; }
    int GetPoolStartElementsCount() const override { return 2; }
    void Subscribe() override;
    void Unsubscribe() override;
    void OnLevelSucceed(int level, int score);
    void PlayParticles();

protected:
    void AwakeEntity() override;
};

}  // namespace vantor::application::generation

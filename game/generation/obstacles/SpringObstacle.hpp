#pragma once
// Obstacles on a spring: the glove punches out, the springboard and trampoline bounce.
// The glove mesh follows the spring's tip every frame.
#include "game/generation/obstacles/NamedObstacles.hpp"

namespace vantor::application::generation {

class SpringObstacle : public Obstacle {
public:
    engine::GameObject* glove = nullptr;
    engine::GameObject* spring = nullptr;
    engine::GameObject* springPoint = nullptr;

    virtual float changedSpringScale() const { return 3.0f; }
    void VisitFields(engine::FieldVisitor& v) override;
    void OnCreate() override;
    void Update() override;

protected:
    void OnDisable() override;
    // The spring stretches to `stretch` along its axis, then springs back.
    void Bounce(const engine::Vector3& stretch, float out, float back, engine::Ease outEase, engine::Ease backEase,
                std::string_view name = {});

private:
    engine::Vector3 lastTip_{0.0f};
};

class BoxingGlove : public SpringObstacle {
public:
    std::string_view TypeName() const override { return "Vantor.Application.Generation.BoxingGlove"; }
    float changedSpringScale() const override { return 5.0f; }
    void OnContactStarted(engine::Collider& other, const engine::Collision* contact) override;
    engine::Vector3 GetPushVector(const engine::Vector3&) const override { return {0.0f, 0.0f, obstaclePushBack}; }
};

}  // namespace vantor::application::generation

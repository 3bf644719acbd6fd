#pragma once
// Physical bodies racers knock about (boxes, bowling pins, loose shafts). They never
// kill and never push: a racer only collides with them.
#include "game/generation/obstacles/ObstacleBase.hpp"

namespace vantor::application::generation {

class PassiveObstacle : public ObstacleBase {
public:
    std::string_view TypeName() const override { return "Vantor.Application.Generation.PassiveObstacle"; }
    bool IsHarmlessToTouch() const override { return true; }
    void OnCreate() override;
};

// Stands still until a racer, a pole or another loose piece touches it; then it falls.
class BowlingPin : public PassiveObstacle {
public:
    std::string_view TypeName() const override { return "Vantor.Application.Generation.BowlingPin"; }
    void OnCreate() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
};

class BowlingPin2 : public BowlingPin {
public:
    std::string_view TypeName() const override { return "Vantor.Application.Generation.BowlingPin2"; }
};

// Blown away by a racer running into it.
class Box : public PassiveObstacle {
public:
    static constexpr float explosionPower = 200.0f;
    static constexpr float explosionRadius = 10.0f;
    std::string_view TypeName() const override { return "Vantor.Application.Generation.Box"; }
    void OnCollisionEnter(const engine::Collision& collision) override;
};

class ShaftPassive : public PassiveObstacle {
public:
    engine::GameObject* shaftBody = nullptr;
    std::string_view TypeName() const override { return "Vantor.Application.Generation.ShaftPassive"; }
    void VisitFields(engine::FieldVisitor& v) override;
    void OnDestroy() override;
};

class RotatingShaftPassive : public ShaftPassive {
public:
    std::string_view TypeName() const override { return "Vantor.Application.Generation.RotatingShaftPassive"; }
};

class SpringShaftPassive : public ShaftPassive {
public:
    std::string_view TypeName() const override { return "Vantor.Application.Generation.SpringShaftPassive"; }
};

}  // namespace vantor::application::generation

#pragma once
// Jelly blocks: a racer landing on top bounces up, one running into the back is thrown
// back. Loose blocks are also kicked down the course and get heavier the farther they
// slide.
#include "game/generation/obstacles/NamedObstacles.hpp"

namespace vantor::application::generation {

class JellyBlock : public Obstacle {
public:
    float halfLength = 0.0f;
    bool IsMeantToBeTouched() const override { return true; }
    engine::Vector3 GetPushVector(const engine::Vector3& subjectPos) const override;
    void OnContactStarted(engine::Collider& other, const engine::Collision* contact) override;

protected:
    void OnEnable() override;
};

class DynamicJellyBlock : public JellyBlock {
public:
    static constexpr float kickSpeed = 17.5f;
    float defaultMass = 20.0f;
    float massIncrementFactor = 4.0f;
    float startZPosition = 0.0f;
    void VisitFields(engine::FieldVisitor& v) override;
    void FinishComposing() override;
    void OnContactStarted(engine::Collider& other, const engine::Collision* contact) override;
};

class StaticJellyBlock : public JellyBlock {};

LEAPLINE_NAMED_OBSTACLE(BigJellyBoard, DynamicJellyBlock);
LEAPLINE_NAMED_OBSTACLE(MediumJellyBoard, DynamicJellyBlock);
LEAPLINE_NAMED_OBSTACLE(SmallJellyBoard, DynamicJellyBlock);
LEAPLINE_NAMED_OBSTACLE(SquareJellyBoard, DynamicJellyBlock);
LEAPLINE_NAMED_OBSTACLE(StaticSmallJellyBoard, StaticJellyBlock);

}  // namespace vantor::application::generation

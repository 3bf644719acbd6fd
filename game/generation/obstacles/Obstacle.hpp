#pragma once
// An obstacle that acts on racers: it may kill on body contact, throws a racer back with
// its push vector, flashes white and sparks where it is touched.
#include <functional>

#include "engine/tween/Tween.hpp"
#include "game/generation/obstacles/ObstacleBase.hpp"

namespace vantor::application::generation {

class Obstacle : public ObstacleBase {
public:
    // Authored: a body contact kills.
    bool isDeadly = false;
    // Told of every contact (a jelly block's particles listen here).
    std::function<void(engine::Collider&)> interaction;

    void VisitFields(engine::FieldVisitor& v) override;
    void OnCreate() override;
    void OnContactStarted(engine::Collider& other, const engine::Collision* contact) override;

    // The speed a racer at `subjectPos` gets when this obstacle throws it.
    virtual engine::Vector3 GetPushVector(const engine::Vector3& subjectPos) const;
    virtual void SpawnCollisionParticle(engine::Collider& other);
    virtual void CollisionBlink();
    virtual void Reset() {}

    float blinkAlpha() const { return blinkAlpha_; }

private:
    engine::Tween blink_;
    float blinkAlpha_ = 0.0f;
};

// The push every shaft, glove and bouncer shares: straight back along the course.
inline constexpr float obstaclePushBack = -0.8f;

}  // namespace vantor::application::generation

#pragma once
// game/generation/pickups: rewards, boards and markers. Boards: the springboard drops a
// racer's pole and throws it up (poles pass through it), the trampoline flips the racer
// along its tilt, the green boost board raises CharacterBoosted, the tutorial marker
// stops the first run where the hint belongs.
#include "game/generation/obstacles/SpringObstacle.hpp"

namespace vantor::application::generation {

class Springboard : public SpringObstacle {
public:
    std::string_view TypeName() const override { return "Vantor.Application.Generation.Springboard"; }
    bool ignoreStick() const override { return true; }
    void OnContactStarted(engine::Collider& other, const engine::Collision* contact) override;
};

class Trampoline : public Springboard {
public:
    static constexpr std::string_view animateSeqName = "animateTrampoline";
    std::string_view TypeName() const override { return "Vantor.Application.Generation.Trampoline"; }
    engine::Vector3 GetPushVector(const engine::Vector3&) const override;
    void OnInteractionEnter(engine::Collider& other, const engine::Collision* contact) override;
};

class AccelerationBoard : public DynamicGenerationElement {
public:
    std::string_view TypeName() const override { return "Vantor.Application.Generation.AccelerationBoard"; }
    void OnTriggerEnter(engine::Collider& other) override;
};

class TutorialTrigger : public DynamicGenerationElement {
public:
    std::string_view TypeName() const override { return "Vantor.Application.Generation.TutorialTrigger"; }
    int GetPoolStartElementsCount() const override { return 1; }
    // Taken anew: the lesson switched its volume off on the last course.
    void OnCreate() override;
    // Only the player's pole: a bot reaching it first would stop the race far from the
    // one who is to learn.
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace vantor::application::generation

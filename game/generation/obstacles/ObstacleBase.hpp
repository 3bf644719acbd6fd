#pragma once
// The root of the hazards: everything a racer can run into. Every contact with a racer's
// body, or with a live pole, is reported as an event; what it does to the racer is the
// racer's decision.
#include "game/generation/DynamicGenerationElement.hpp"

namespace engine {
class Collider;
struct Collision;
}  // namespace engine

namespace vantor::application::generation {

class ObstacleBase : public DynamicGenerationElement {
public:
    // Poles pass through obstacles that answer true (springboards).
    virtual bool ignoreStick() const { return false; }

    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionExit(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    virtual void OnContactStarted(engine::Collider& /*other*/, const engine::Collision* /*contact*/) {}
    virtual void OnContactFinished(engine::Collider& /*other*/) {}
    // `contact` is null for a trigger volume.
    virtual void OnInteractionEnter(engine::Collider& other, const engine::Collision* contact);
    virtual void OnInteractionExit(engine::Collider& other);
};

}  // namespace vantor::application::generation

/*
 * Declares a node that turns the player's boosts into a gust of particles. It subscribes to the
 * reset and boost events, and rate() gives the current emission, 0 when no particle system was
 * found.
 */
#pragma once
// Streaks of wind past the camera while the player's racer is boosted.
#include "framework/entities/Node.hpp"
#include "engine/tween/Tween.hpp"

namespace engine {
class ParticleSystem;
}
namespace vantor::application::entities {
class Character;
}

namespace vantor::application::entities {

class WindParticle : public framework::Node {
public:
    static constexpr float peakRate = 20.0f;
    engine::ParticleSystem* particles = nullptr;

    std::string_view TypeName() const override { return "Vantor.Application.Entities.WindParticle"; }
    void Subscribe() override;
    void Unsubscribe() override;
    void OnReset() override;
    void OnCharacterBoosted(Character* racer);
    float rate() const;

protected:
    void Awake() override;

private:
    // The gust in progress, kept so that a reset or a new boost can kill it.
    engine::Tween gust_;
};

}  // namespace vantor::application::entities

#pragma once
// Dropped where a racer died: it jumps up, falls onto the ground, bounces once and
// sinks away after a few seconds.
#include "framework/entities/Interfaces.hpp"
#include "game/entities/Element.hpp"

namespace engine {
class ParticleSystem;
}

namespace vantor::application::entities {

class Gravestone : public Element, public framework::IPoolable {
public:
    static constexpr float lifeTime = 5.0f;
    static constexpr const char* groundLayerName = "Ground";
    engine::ParticleSystem* landingParticle = nullptr;

    std::string_view TypeName() const override { return "Vantor.Application.Entities.Gravestone"; }
    // One for each racer.
    int GetPoolStartElementsCount() const override { return 3; }
    void OnCreate() override;
    // The fall after the rise, in seconds, for a stone `d` units (plus the rise) above ground.
    static float FallTime(float d) { return 0.05f * d + 0.25f; }

protected:
    void AwakeEntity() override;
};

}  // namespace vantor::application::entities

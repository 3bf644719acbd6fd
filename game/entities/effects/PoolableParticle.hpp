#pragma once
// Timed, pooled bursts: taken from their pool by the code that needs them, placed by
// it, and back in the pool on their own after a fixed life.
#include "game/entities/Element.hpp"

namespace engine {
class ParticleSystem;
}

namespace vantor::application::entities {

class PoolableParticle : public Element, public framework::IPoolable {
public:
    float destroyTime = 2.0f;
    engine::ParticleSystem* myParticle = nullptr;

    std::string_view TypeName() const override { return "Vantor.Application.Entities.PoolableParticle"; }
    int GetPoolStartElementsCount() const override { return 4; }
    void VisitFields(engine::FieldVisitor& v) override;
    void OnCreate() override;

protected:
    void AwakeEntity() override;
};

// The burst of sparks over a racer killed by a tesla.
class TeslaHitParticle : public PoolableParticle {
public:
    std::string_view TypeName() const override { return "Vantor.Application.Entities.TeslaHitParticle"; }
};

}  // namespace vantor::application::entities

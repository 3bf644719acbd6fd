#pragma once
// Perfect-vault streaks. A PerfectParticle groups a few systems whose emission is scaled
// together; the container on the player's racer fires a random one on every perfect
// vault and lets it fade over `perfectParticleTime`.
#include <vector>

#include "framework/entities/Node.hpp"

namespace engine {
class ParticleSystem;
}

namespace vantor::application::entities {

class PerfectParticle : public framework::Node {
public:
    std::vector<engine::ParticleSystem*> myParticles;
    std::vector<float> particleDefaultDistanceEmissionRate;
    std::vector<float> particleDefaultTimeEmissionRate;

    std::string_view TypeName() const override { return "Vantor.Application.Entities.PerfectParticle"; }
    void SetEmissionMultiplier(float m);
    void PlayParticle();

protected:
    void Awake() override;
};

class PerfectParticleContainer : public framework::Node {
public:
    std::vector<PerfectParticle*> particleSystems;
    float currentEmmisionMultiplier = 0.0f;

    std::string_view TypeName() const override { return "Vantor.Application.Entities.PerfectParticleContainer"; }
    void Subscribe() override;
    void Unsubscribe() override;
    void OnReset() override;
    void OnPlayerPerfectSeriesChanged(int series);
    void ActivateParticle(PerfectParticle& p);

protected:
    void Awake() override;
    void Start() override;
};

}  // namespace vantor::application::entities

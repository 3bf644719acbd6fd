#pragma once
// Obstacles whose motion is authored as cyclers that call back at the right moment of
// their path: a guillotine hitting the block, a saw rising out of its slot, spikes
// coming up. The callbacks raise the events the game's sounds play on.
#include <vector>

#include "game/generation/obstacles/NamedObstacles.hpp"

namespace engine {
class ParticleSystem;
}

namespace vantor::application::generation {

class Guillotine : public Obstacle {
public:
    std::vector<engine::ParticleSystem*> particles;
    std::string_view TypeName() const override { return "Vantor.Application.Generation.Guillotine"; }
    void OnGuillotineFallen();
    void Awake() override;
};
LEAPLINE_NAMED_OBSTACLE(GuillotineHammer, Guillotine);
LEAPLINE_NAMED_OBSTACLE(GuillotineKnife, Guillotine);
LEAPLINE_NAMED_OBSTACLE(GuillotineRounded, Guillotine);

class PendulumHammer1 : public Obstacle {
public:
    engine::ParticleSystem* particle = nullptr;
    std::string_view TypeName() const override { return "Vantor.Application.Generation.PendulumHammer1"; }
    void OnHammerFallen();
    void Awake() override;
};

class SawBig : public Obstacle {
public:
    std::string_view TypeName() const override { return "Vantor.Application.Generation.SawBig"; }
    void OnSawStartShowing(float animationTime);
    void OnSawStartHiding(float animationTime);
    void Awake() override;
};

class SawSliding : public Obstacle {
public:
    std::string_view TypeName() const override { return "Vantor.Application.Generation.SawSliding"; }
    void OnCreate() override;
    void OnDestroy() override;
};
LEAPLINE_NAMED_OBSTACLE(SawSlidingHorizontal, SawSliding);
LEAPLINE_NAMED_OBSTACLE(SawSlidingVertical, SawSliding);

class SpikesMoving : public Obstacle {
public:
    std::string_view TypeName() const override { return "Vantor.Application.Generation.SpikesMoving"; }
    void OnSpikeShown();
    void OnSpikeHidden();
    void Awake() override;
};

}  // namespace vantor::application::generation

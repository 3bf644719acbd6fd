#pragma once
// Particles that follow a racer's states: dust while running or sliding, a burst on
// landing, a puff on an air jump, a sparkle when a key reaches the player.
#include "framework/entities/Node.hpp"
#include "game/entities/StateMachine.hpp"

namespace engine {
class ParticleSystem;
}

namespace vantor::application::entities {

class CharacterParticle : public framework::Node {
public:
    StateMachine* owner = nullptr;
    engine::ParticleSystem* myParticle = nullptr;

    void Subscribe() override;
    void Unsubscribe() override;
    virtual void OnStateChanged(State* /*previous*/, State* /*next*/) {}

protected:
    void Awake() override;
    static bool Is(const State* s, std::string_view shortName);
};

class RunParticle : public CharacterParticle {
public:
    std::string_view TypeName() const override { return "Vantor.Application.Entities.RunParticle"; }
    void OnStateChanged(State* previous, State* next) override;
};

class LandingParticle : public CharacterParticle {
public:
    std::string_view TypeName() const override { return "Vantor.Application.Entities.LandingParticle"; }
    void OnStateChanged(State* previous, State* next) override;
};

class JumpParticle : public CharacterParticle {
public:
    State* ownerPreviousState = nullptr;
    std::string_view TypeName() const override { return "Vantor.Application.Entities.JumpParticle"; }
    void OnStateChanged(State* /*previous*/, State* next) override { ownerPreviousState = next; }
    // Called by the racer for every jump it makes.
    void OnJumpExecuted(bool onGround);
};

class KeyCollectedParticle : public CharacterParticle {
public:
    std::string_view TypeName() const override { return "Vantor.Application.Entities.KeyCollectedParticle"; }
    void Subscribe() override;
    void Unsubscribe() override;
    void OnKeyFlewToPlayer();
};

}  // namespace vantor::application::entities

/*
 * Declares the states as classes nested in Character, each reporting its kind through racerState
 * so that code can test a state without knowing whose version it is. OnEnter and OnExit bracket a
 * stay, OnFrame decides, OnAfterFrame moves and OnInteraction answers contacts. TryPerformVault
 * and CheckPerfect are the extra points where a derived racer changes the behaviour.
 */
#pragma once
// The racer's seven states. Player and bot states derive from these and share their
// short names, so code written for every racer (GoTo<Character::Fall>()) reaches the
// player's or the bot's own instance.
#include "engine/tween/Tween.hpp"
#include "game/entities/characters/Character.hpp"

namespace vantor::application::entities {

// Nothing in this class leaves the state; the switch comes from outside, as in
// Player::OnGameState.
class Character::Idle : public State {
public:
    Racer racerState() const override { return Racer::Idle; }
    void OnEnter(State* previous) override;
};

class Character::Run : public State {
public:
    Racer racerState() const override { return Racer::Run; }
    void OnEnter(State* previous) override;
    void OnFrame() override;
    void OnAfterFrame() override;
    void OnInteraction(engine::Collider* subject, bool isStick, const engine::Collision* contact) override;
    virtual void TryPerformVault();
};

class Character::Vault : public State {
public:
    Racer racerState() const override { return Racer::Vault; }
    // Applied before the z multiplier, so the final launch may exceed it; the y limit is applied
    // last and is a true ceiling.
    static constexpr float vaultImpulseMaxZ = 0.3f;
    static constexpr float vaultImpulseMaxY = 0.6f;

    // Launch bonus, added once to the y factor and 2.5 times to the z factor. Reset on entry, so a
    // racer without its own CheckPerfect gets none.
    float perfectModification = 0.0f;
    // The running time limit of the ride; OnExit must kill it.
    engine::Tween vaulting;
    engine::Vector3 trackingOffset{0.0f};
    engine::Vector3 prevPos{0.0f};
    engine::Vector3 velocity{0.0f};

    void OnEnter(State* previous) override;
    void OnAfterFrame() override;
    void OnExit(State* next) override;
    void OnInteraction(engine::Collider* subject, bool isStick, const engine::Collision* contact) override;
    virtual void CheckPerfect() {}
    // The vault time: the end of the ride when nothing lets go earlier.
    static float VaultTime();
};

class Character::Fall : public State {
public:
    Racer racerState() const override { return Racer::Fall; }
    // Landing needs a frame count above this, and the count is raised before the test, so 0 allows
    // landing on the first frame and 2 would delay it to the third.
    static constexpr int freezeFrameMax = 0;
    static constexpr const char* fallAnimationState = "Fly";
    int freezeFrameCount = 0;

    void OnEnter(State* previous) override;
    void OnFrame() override;
    void OnAfterFrame() override;
    void OnExit(State* next) override;
    void OnInteraction(engine::Collider* subject, bool isStick, const engine::Collision* contact) override;
};

class Character::Slide : public State {
public:
    Racer racerState() const override { return Racer::Slide; }
    void OnEnter(State* previous) override;
    void OnFrame() override;
    void OnAfterFrame() override;
    void OnExit(State* next) override;
    void OnInteraction(engine::Collider* subject, bool isStick, const engine::Collision* contact) override;
};

class Character::Dead : public State {
public:
    Racer racerState() const override { return Racer::Dead; }
    void OnEnter(State* previous) override;
    void OnAfterFrame() override;
};

class Character::Finished : public State {
public:
    Racer racerState() const override { return Racer::Finished; }
    void OnEnter(State* previous) override;
    void OnFrame() override;
    void OnAfterFrame() override;
};

}  // namespace vantor::application::entities

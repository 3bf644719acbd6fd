#pragma once
// The player's racer: one finger is the whole control. Pressing while running plants
// the pole (or air-jumps when it cannot be planted), holding rides the swing, lifting
// launches; a release inside the perfect window is a perfect vault.
#include "game/entities/characters/CharacterStates.hpp"

namespace vantor::application::entities {

class Player : public Character {
public:
    bool isControlAvaliable = true;

    class Idle;
    class Run;
    class Vault;
    class Fall;
    class Slide;
    class Finished;
    class Dead;

    Player();
    std::string_view TypeName() const override { return "Vantor.Application.Entities.Player"; }

    void OnCreate() override;
    void Subscribe() override;
    void Unsubscribe() override;
    void OnPointerDown();
    void OnPointerUp();
    virtual void JumpOnStick();
    virtual void StartVault();
    virtual void OnGameState();
    void SetControlState(bool state) { isControlAvaliable = state; }

    void OnJumped(bool onGround) override;
    void ShowCrown() override;
    void Die(DeathReason reason) override;
    void Resurrect() override;
    void OnInteraction(engine::Collider* subject, bool isStick, const engine::Collision* contact) override;
};

class Player::Idle : public Character::Idle {};

class Player::Run : public Character::Run {
public:
    void OnEnter(State* previous) override;
    void OnFrame() override;
    void OnExit(State* next) override;
    void OnPointerDown() override;
    void OnPointerUp() override;
};

class Player::Vault : public Character::Vault {
public:
    static constexpr float minJumpTime = 0.15f;
    float inStateTimer = 0.0f;
    bool deferredFall = false;

    void OnEnter(State* previous) override;
    void OnFrame() override;
    void OnPointerUp() override;
    void CheckPerfect() override;
};

class Player::Fall : public Character::Fall {
public:
    void OnExit(State* next) override;
    void OnPointerDown() override;
    void OnPointerUp() override;
};

class Player::Slide : public Character::Slide {
public:
    void OnPointerDown() override;
};

class Player::Finished : public Character::Finished {};
class Player::Dead : public Character::Dead {};

}  // namespace vantor::application::entities

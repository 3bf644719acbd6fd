/*
 * Connects finger input and game events to the player's racer. The pointer handlers let input
 * through only while the player has control and the race is on; the states then turn a press into
 * a vault or jump and a release into a launch. isAutoVaultRequested carries a held press from one
 * state to the next. Most overrides run the Character version first and then announce the result
 * as a player event.
 */
#include "game/entities/characters/Player.hpp"

#include "engine/physics/Collider.hpp"
#include "game/Events.hpp"
#include "game/entities/characters/RaceContext.hpp"
#include "game/generation/pickups/Ring.hpp"
#include "game/managers/PerfectModeManager.hpp"
#include "game/settings/Application.hpp"

namespace vantor::application::entities {

using State_ = managers::StatesManager::State;

Player::Player() {
    WriteStates<Player::Idle, Player::Run, Player::Vault, Player::Fall, Player::Slide, Player::Finished, Player::Dead>();
}

void Player::OnCreate() {
    Character::OnCreate();
    isControlAvaliable = true;
    characterName = "You";
}

void Player::Subscribe() {
    Character::Subscribe();
    Events::PointerDown += framework::Method<&Player::OnPointerDown>(this);
    Events::PointerUp += framework::Method<&Player::OnPointerUp>(this);
    Events::GameState += framework::Method<&Player::OnGameState>(this);
    SubscribeChildren();
}

// Must mirror Subscribe: a handler left registered would still point at this player.
void Player::Unsubscribe() {
    Character::Unsubscribe();
    Events::PointerDown -= framework::Method<&Player::OnPointerDown>(this);
    Events::PointerUp -= framework::Method<&Player::OnPointerUp>(this);
    Events::GameState -= framework::Method<&Player::OnGameState>(this);
    UnsubscribeChildren();
}

void Player::OnPointerDown() {
    if (isControlAvaliable && RaceContext::IsState(State_::Game)) PointerDown();
}

void Player::OnPointerUp() {
    if (isControlAvaliable && RaceContext::IsState(State_::Game)) PointerUp();
}

// In any other state the cast gives null and the call does nothing; JumpOnStick works the same way
// for Vault.
void Player::StartVault() {
    if (auto* run = dynamic_cast<Player::Run*>(currentState())) run->OnPointerDown();
}

void Player::JumpOnStick() {
    if (auto* vault = dynamic_cast<Player::Vault*>(currentState())) vault->OnPointerUp();
}

void Player::OnGameState() { SwitchState<Player::Run>(); }

void Player::OnJumped(bool onGround) {
    Character::OnJumped(onGround);
    Events::PlayerJumped.Call();
}

void Player::ShowCrown() {
    Character::ShowCrown();
    Events::PlayerCrownShown.Call();
}

void Player::Die(DeathReason reason) {
    Character::Die(reason);
    // Only a gap death takes control away, and Resurrect gives it back after the warp.
    if (reason == DeathReason::Fall) isControlAvaliable = false;
}

void Player::Resurrect() {
    isControlAvaliable = true;
    // A respawned player cannot jump in the air until Run or Slide is entered, or an obstacle is
    // hit, which sets this again.
    isJumpAvailable = false;
}

void Player::OnInteraction(engine::Collider* subject, bool isStick, const engine::Collision* contact) {
    Character::OnInteraction(subject, isStick, contact);
    if (!subject || !subject->gameObject().GetComponentInParent<generation::Ring>()) return;
    const auto& boost = settings().characterRingBoost;
    zSpeedModification = 1;
    // Forward speed is replaced, but vertical speed is only ever raised: with a boost of 0.3, 0.1
    // becomes 0.3 and 0.4 stays.
    currentSpeed.z = boost.z;
    if (currentSpeed.y < boost.y) currentSpeed.y = boost.y;
}

// States ---------------------------------------------------------------------------

void Player::Run::OnEnter(State* previous) {
    Character::Run::OnEnter(previous);
    Events::PlayerRunStateStarted.Call();
}

void Player::Run::OnFrame() {
    Character::Run::OnFrame();
    // The base call may already have switched to Slide, Fall or Finished, so the vault is tried
    // only if this state is still current.
    auto& p = host<Player>();
    // A held finger plants the pole on the first frame that allows it.
    if (p.isAutoVaultRequested && p.currentState() == this) TryPerformVault();
}

void Player::Run::OnExit(State* next) {
    Character::Run::OnExit(next);
    Events::PlayerRunStateFinished.Call();
}

void Player::Run::OnPointerDown() {
    // Set before the attempt: a successful plant clears it, otherwise OnFrame keeps trying while
    // the finger is down.
    host<Player>().isAutoVaultRequested = true;
    TryPerformVault();
}

void Player::Run::OnPointerUp() { host<Player>().isAutoVaultRequested = false; }

void Player::Vault::OnEnter(State* previous) {
    Character::Vault::OnEnter(previous);
    inStateTimer = 0;
    deferredFall = false;
}

void Player::Vault::OnFrame() {
    inStateTimer += RaceContext::FrameTime();
    // With a minimum of 0.15, a release at 0.05 seconds is remembered and takes effect on the
    // first frame past 0.15.
    if (inStateTimer > minJumpTime && deferredFall) GoTo<Player::Fall>();
}

void Player::Vault::OnPointerUp() {
    if (inStateTimer < minJumpTime) deferredFall = true;
    else
        GoTo<Player::Fall>();
}

void Player::Vault::CheckPerfect() {
    // Each counted perfect move adds 0.1 up to two, so counts of 1, 2 and 5 give 0.1, 0.2 and 0.2.
    perfectModification = float(std::clamp(managers::PerfectModeManager::GetPerfectMovesCount(), 0, 2)) * 0.1f;
    const auto& s = settings();
    bool isPerfect = s.characterMinPerfectTime < inStateTimer && inStateTimer < s.characterMaxPerfectTime;
    Events::PlayerVaulted.Call(isPerfect);
    // The count is read again after the event: if a listener has brought it to 0, the bonus from
    // the earlier streak is dropped.
    if (managers::PerfectModeManager::GetPerfectMovesCount() == 0) perfectModification = 0;
}

void Player::Fall::OnExit(State* next) {
    auto& p = host<Player>();
    // Mirrors the test in Character::Fall::OnExit, so the player's landing event matches the
    // general one.
    bool landing = !(State::Is(next, State::Racer::Dead) && p.lastDieReason == DeathReason::Fall);
    Character::Fall::OnExit(next);
    if (landing) Events::PlayerLanded.Call();
}

void Player::Fall::OnPointerDown() {
    auto& p = host<Player>();
    // Holding on through the landing lets Run plant the pole as soon as it can.
    p.isAutoVaultRequested = true;
    p.TryJump(false);
}

void Player::Fall::OnPointerUp() { host<Player>().isAutoVaultRequested = false; }

void Player::Slide::OnPointerDown() {
    auto& p = host<Player>();
    p.TryJump(false);
    // Restored after the attempt, so a slide does not use up the jump.
    p.isJumpAvailable = true;
}

}  // namespace vantor::application::entities

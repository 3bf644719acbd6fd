/*
 * Moves a racer between idling, running, vaulting, falling, sliding, dying and finishing. The
 * grounded and falling states probe the ground in OnFrame and choose the next state there, then
 * move the racer in OnAfterFrame. A vault instead ties the racer to the pole and measures its
 * motion, which becomes the launch speed on exit. The states pass data to one another through the
 * Character: currentSpeed, isGrounded, isSliding, isJumpAvailable and lastDieReason.
 */
#include "game/entities/characters/CharacterStates.hpp"

#include <limits>

#include "engine/core/Transform.hpp"
#include "engine/physics/Collider.hpp"
#include "framework/managers/PoolsManager.hpp"
#include "game/Events.hpp"
#include "game/entities/characters/RaceContext.hpp"
#include "game/entities/pole/Stick.hpp"
#include "game/entities/pole/StickSpawner.hpp"
#include "game/generation/obstacles/Obstacle.hpp"
#include "game/generation/pickups/Boards.hpp"
#include "game/generation/pickups/Boards.hpp"
#include "game/settings/Application.hpp"

namespace vantor::application::entities {

using engine::Vector3;
using State_ = managers::StatesManager::State;
using P = Character::Params;

namespace {

// The shared reaction of running, sliding and flying racers to an obstacle's body.
void ObstacleContact(Character& c, engine::Collider& subject, const engine::Collision* contact, float behindLimit,
                     bool springboardDrops) {
    auto* obstacle = subject.gameObject().GetComponentInParent<generation::Obstacle>();
    if (!obstacle) return;
    float dir = c.GetCollisionRelativeDirection(contact);
    bool trampoline = dynamic_cast<generation::Trampoline*>(obstacle) != nullptr;
    // With a limit of -0.5, a direction of -0.7 stops the racer dead and -0.3 takes the obstacle's
    // push. A trampoline pushes in both cases.
    if (dir < behindLimit && !trampoline) c.currentSpeed = Vector3(0.0f);
    else
        c.currentSpeed = obstacle->GetPushVector(c.transform().localPosition());
    if (springboardDrops && dynamic_cast<generation::Springboard*>(obstacle)) {
        c.DropStick();
        c.SwitchState<Character::Fall>();
    }
}

}  // namespace

// Idle -----------------------------------------------------------------------------

void Character::Idle::OnEnter(State*) {
    auto& c = host<Character>();
    c.currentSpeed = Vector3(0.0f);
    c.UpdateRayCast(c.transform().position(), 5.0f);
    if (c.isGrounded) c.MakeGrounded();
    // The pole is handed out here only in the menu; during the race Run::OnFrame asks for it.
    if (c.autoStickSpawn && RaceContext::IsState(State_::Menu) && c.stickSpawner) c.stickSpawner->SpawnStick(false);
    c.SetAnimFloat(P::RunSpeeMlt, c.GetTotalSpeed().z);
    c.SetAnimFloat(P::RunType, c.haveStick() ? 0.0f : 1.0f);
    c.SetTrailsEmit(false);
    c.ClearTrail();
}

// Run ------------------------------------------------------------------------------

void Character::Run::OnEnter(State*) {
    auto& c = host<Character>();
    // Entering a run costs a fifth of the forward speed, so 0.5 becomes 0.4. A racer thrown
    // backwards keeps its full speed.
    if (c.GetTotalSpeed().z >= 0) c.currentSpeed.z *= 0.8f;
    c.currentSpeed.y = 0;
    c.targetSpeedZ = settings().characterSpeedZMax;
    if (c.stickSpawner) c.stickSpawner->StickRunBehaviour();
    c.isJumpAvailable = true;
}

void Character::Run::OnFrame() {
    auto& c = host<Character>();
    c.SetAnimFloat(P::RunType, c.haveStick() ? 0.0f : 1.0f);
    c.UpdateRayCast(c.transform().position(), 1.1f);
    c.UpdateZSpeedModification();
    // Asked again on every frame without a pole, so one lost to an obstacle is replaced while the
    // racer runs on.
    if (!c.haveStick() && c.autoStickSpawn && c.stickSpawner) c.stickSpawner->SpawnStick(false);
    if (c.isGrounded) {
        if (c.isSliding) c.SwitchState<Slide>();
        c.MakeGrounded();
    } else {
        c.SwitchState<Fall>();
    }
    // Comes after the ground checks, so when both apply, Finished is requested after Slide or
    // Fall. isFinished keeps this from happening twice.
    if (!c.isFinished && c.transform().position().z > RaceContext::LevelLength()) {
        c.isFinished = true;
        c.SwitchState<Finished>();
    }
}

void Character::Run::OnAfterFrame() {
    auto& c = host<Character>();
    c.UpdateMovement();
    c.UpdateStickPosition();
}

void Character::Run::OnInteraction(engine::Collider* subject, bool isStick, const engine::Collision* contact) {
    if (!subject || !subject->gameObject().GetComponentInParent<generation::Obstacle>()) return;
    auto& c = host<Character>();
    // An obstacle that touches only the pole costs the pole; the racer's speed is left alone.
    if (isStick) {
        c.DropStick();
        return;
    }
    ObstacleContact(c, *subject, contact, -0.5f, true);
}

void Character::Run::TryPerformVault() {
    auto& c = host<Character>();
    if (!RaceContext::IsState(State_::Game)) return;
    // haveStick comes first because the next test dereferences currentStick. A racer moving
    // backwards cannot plant and gets the jump attempt below instead.
    if (c.haveStick() && c.stickSpawner->currentStick->IsJumpAvailable() && c.GetTotalSpeed().z >= 0) {
        // The request is used up here, so one long press does not plant a second pole after
        // landing.
        c.isAutoVaultRequested = false;
        c.SwitchState<Vault>();
        return;
    }
    c.TryJump(false);
}

// Vault ----------------------------------------------------------------------------

float Character::Vault::VaultTime() { return settings().characterStickChargeTimeMax * settings().releaseStickPercents; }

void Character::Vault::OnEnter(State*) {
    auto& c = host<Character>();
    perfectModification = 0;
    c.zSpeedModification = 1;
    // Starting from the current position keeps movement made before the vault out of the first
    // measured velocity.
    prevPos = c.transform().position();
    velocity = Vector3(0.0f);
    trackingOffset = c.stickSpawner ? c.stickSpawner->transform().localPosition() : Vector3(0.0f);
    // At a time factor of 1 nothing is added; at 2, a frame twice as long, the wait grows by 0.03
    // seconds.
    float wait = VaultTime() + (RaceContext::TimeModification() - 1.0f) * 0.03f;
    // Ends the ride when nothing else has. AutoFall is set only on this path, which tells the
    // animator that the racer was not released by hand.
    vaulting = c.Sequence({c.Delay(wait), c.Finish([&c] {
                               c.SetAnimBool(P::AutoFall, true);
                               c.SwitchState<Fall>();
                           })});
    if (c.stickSpawner) c.stickSpawner->StickJump();
    c.SetAnimTrigger(P::startVault);
    c.SetAnimBool(P::AutoFall, false);
    Events::CharacterStickGroundHit.Call(&c);
}

void Character::Vault::OnAfterFrame() {
    auto& c = host<Character>();
    Vector3 pos = c.transform().position();
    Vector3 d = pos - prevPos;
    float tm = RaceContext::TimeModification();
    // Stored as distance per 1/60 second: 0.4 moved in a frame with factor 2 gives 0.2. While
    // paused or motionless the last velocity is kept, which also avoids dividing by zero. The
    // position is read before the pole moves the racer below, so the value trails the pole by one
    // frame.
    if (engine::math::Length(d) > 0 && tm > std::numeric_limits<float>::min()) velocity = d / tm;
    prevPos = pos;
    if (!c.haveStick()) return;
    Stick* stick = c.stickSpawner->currentStick;
    // Taking off the spawner's offset puts the spawner, rather than the racer's origin, at the
    // pole's position.
    c.transform().SetPosition(stick->GetStickPosition() - trackingOffset);
    // The animated hands (this frame's pose, moved with the racer) hold the pole's top.
    if (c.stickSpawner->leftIKPoint && c.stickSpawner->rightIKPoint) {
        HandIK ik = c.stickSpawner->GetIK();
        stick->DrawHeldAt((ik.left.position + ik.right.position) * 0.5f);
    }
}

void Character::Vault::OnExit(State*) {
    auto& c = host<Character>();
    c.ResetAnimTrigger(P::startVault);
    // Must run before the speeds are worked out, since it may set perfectModification.
    CheckPerfect();
    // Without this the timer would still fire after an early release and force Fall on whatever
    // state the racer is in by then.
    vaulting.Kill();
    const Vector3& m = settings().pushVelocityModification;
    // z is capped before its multiplier and y after. With factors of 1 and a bonus of 0.2, z 0.5
    // is cut to 0.3 and leaves as 0.3 * 1.5 = 0.45, while y 0.55 grows to 0.66 and is cut to 0.6.
    velocity.z = std::min(vaultImpulseMaxZ, velocity.z);
    velocity.y = velocity.y * (m.y + perfectModification);
    velocity.z = velocity.z * (m.z + perfectModification * 2.5f);
    velocity.y = std::min(velocity.y, vaultImpulseMaxY);
    c.currentSpeed = velocity;
    Events::CharacterJumped.Call(&c);
}

void Character::Vault::OnInteraction(engine::Collider* subject, bool isStick, const engine::Collision*) {
    if (isStick || !subject) return;
    auto* obstacle = subject->gameObject().GetComponentInParent<generation::Obstacle>();
    if (!obstacle) return;
    auto& c = host<Character>();
    // The switch comes first because OnExit writes the launch speed into currentSpeed; the push
    // then replaces it.
    c.SwitchState<Fall>();
    c.currentSpeed = obstacle->GetPushVector(c.transform().position());
}

// Fall -----------------------------------------------------------------------------

void Character::Fall::OnEnter(State*) {
    auto& c = host<Character>();
    c.DropStick();
    c.SetAnimBool(P::IsJump, true);
    c.SetAnimBool(P::isPunchedInAir, false);
    freezeFrameCount = 0;
    c.SetTrailsEmit(true);
}

void Character::Fall::OnFrame() {
    auto& c = host<Character>();
    ++freezeFrameCount;
    // The probe grows with falling speed, so a fast racer does not pass the ground between frames:
    // at y -0.4 it is 1.4, and at 0.4 on the way up it is 0.6.
    c.UpdateRayCast(c.transform().position(), 1.0f - c.GetTotalSpeed().y);
    if (c.isGrounded && freezeFrameCount > freezeFrameMax) {
        c.SetTrailsEmit(false);
        c.MakeGrounded();
        if (c.isSliding) c.SwitchState<Slide>();
        else
            c.SwitchState<Run>();
    } else if (c.transform().position().y < c.lastGroundY - Character::lostDepth) {
        // Depth is measured from the last ground touched, so the limit follows a track that climbs
        // or descends.
        c.Die(DeathReason::Fall);
    }
}

void Character::Fall::OnAfterFrame() {
    auto& c = host<Character>();
    c.UpdateMovement();
    c.ApplyGravity();
    c.UpdateStickPosition();
}

void Character::Fall::OnExit(State* next) {
    auto& c = host<Character>();
    // Dropping into a gap is not a landing: the jump animation stays on and no landing event is
    // sent. Other deaths in the air do go through the landing steps.
    if (State::Is(next, State::Racer::Dead) && c.lastDieReason == DeathReason::Fall) return;
    c.SetAnimBool(P::IsJump, false);
    c.SetAnimBool(P::isPunchedInAir, false);
    Events::CharacterLanded.Call(&c);
}

void Character::Fall::OnInteraction(engine::Collider* subject, bool isStick, const engine::Collision* contact) {
    if (isStick || !subject || !subject->gameObject().GetComponentInParent<generation::Obstacle>()) return;
    auto& c = host<Character>();
    // The limit is stricter than when running: a direction of -0.6 stops a runner but pushes a
    // flying racer.
    ObstacleContact(c, *subject, contact, -0.75f, false);
    // A hit in the air gives the jump back, so the racer can recover from being knocked off
    // course.
    c.isJumpAvailable = true;
    c.SetAnimBool(P::isPunchedInAir, true);
    c.PlayAnim(P::Fly);
}

// Slide ----------------------------------------------------------------------------

void Character::Slide::OnEnter(State*) {
    auto& c = host<Character>();
    c.DropStick();
    if (c.GetTotalSpeed().z >= 0) c.currentSpeed.z *= 0.8f;
    c.currentSpeed.y = 0;
    c.targetSpeedZ = settings().characterSpeedZMax;
    c.SetAnimBool(P::IsSlide, true);
    c.isJumpAvailable = true;
}

void Character::Slide::OnFrame() {
    auto& c = host<Character>();
    c.UpdateRayCast(c.transform().position(), 1.1f);
    if (c.isGrounded) {
        if (!c.isSliding) c.SwitchState<Run>();
        c.MakeGrounded();
    } else {
        c.SwitchState<Fall>();
    }
}

void Character::Slide::OnAfterFrame() {
    auto& c = host<Character>();
    c.UpdateMovement();
    // Added after each frame's move, so a longer slide keeps changing the speed factor.
    c.AddZSpeedModification(settings().characterSlideAcceleration);
}

void Character::Slide::OnExit(State*) { host<Character>().SetAnimBool(P::IsSlide, false); }

void Character::Slide::OnInteraction(engine::Collider* subject, bool isStick, const engine::Collision* contact) {
    if (isStick || !subject || !subject->gameObject().GetComponentInParent<generation::Obstacle>()) return;
    ObstacleContact(host<Character>(), *subject, contact, -0.75f, true);
}

// Dead -----------------------------------------------------------------------------

void Character::Dead::OnEnter(State*) {
    auto& c = host<Character>();
    // Cleared so that a press from before the death does not plant a pole after the respawn.
    c.isAutoVaultRequested = false;
    // Saved now because a racer lost in a gap keeps falling until the respawn, which needs the
    // place of death.
    c.deathPosition = c.transform().position();
    c.HideCrown();
    Events::CharacterDied.Call(&c);
    switch (c.lastDieReason) {
        case DeathReason::Fall:
            Events::CharacterDiedFromGap.Call(&c);
            c.isInGapTrigger = false;
            // The body stays visible and keeps falling for the second before the respawn. Vertical
            // speed is cleared after the warp, or the speed gained in the fall would carry over.
            c.Sequence({c.Name("respawn"), c.Delay(1.0f), c.Finish([&c] {
                            c.Warp(c.CalculateRespawnPoint(c.deathPosition));
                            c.currentSpeed.y = 0;
                            c.Resurrect();
                        })});
            return;
        case DeathReason::Tesla: Events::CharacterDiedFromTesla.Call(&c); break;
        case DeathReason::Weapon: Events::CharacterDiedFromWeapon.Call(&c); break;
        case DeathReason::Laser: Events::CharacterDiedFromLaser.Call(&c); break;
    }
    // The burst, the tesla sparks and the gravestone come with the effects.
    c.SetBodyVisible(false);
    c.DropStick();
    // Resurrect is not called here; for the player, control is only taken away by a gap death.
    c.Sequence({c.Name("respawn"), c.Delay(1.0f), c.Finish([&c] { c.Warp(c.CalculateRespawnPoint()); })});
}

void Character::Dead::OnAfterFrame() {
    auto& c = host<Character>();
    // Only a gap death keeps moving; after the others the hidden body stays where it died.
    if (c.lastDieReason != DeathReason::Fall) return;
    c.UpdateMovement();
    c.ApplyGravity();
    c.UpdateStickPosition();
}

// Finished -------------------------------------------------------------------------

void Character::Finished::OnEnter(State*) {
    auto& c = host<Character>();
    // Both hands go up to cheer: the pole is let go, or it would stand through the head.
    c.DropStick();
    c.SetAnimBool(P::IsFinished, true);
    // Fades the speed factor to 0 from its current value, so the racer slows to a halt instead of
    // stopping at the line.
    c.Sequence({c.Name("finish"),
                c.Value(1.0f, c.zSpeedModification, 0.0f, [&c](float v) { c.zSpeedModification = v; })});
}

void Character::Finished::OnFrame() {
    auto& c = host<Character>();
    c.SetAnimFloat(P::RunSpeeMlt, c.GetTotalSpeed().z);
    c.UpdateRayCast(c.transform().position(), 1.1f);
    if (c.isGrounded) c.MakeGrounded();
}

void Character::Finished::OnAfterFrame() {
    auto& c = host<Character>();
    c.UpdateMovement();
    // This state never switches to Fall, so it has to bring down a racer that leaves the ground
    // after the line.
    if (!c.isGrounded) c.ApplyGravity();
    c.UpdateStickPosition();
}

}  // namespace vantor::application::entities

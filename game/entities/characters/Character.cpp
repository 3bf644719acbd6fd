/*
 * Moves a racer by adding a per-frame displacement to its position, keeps it on ground found by
 * downward rays, and turns contacts into speed changes, flips, poles or death. UpdateRayCast has
 * to run before MakeGrounded and GetTotalSpeed, because both read the ground hit it stores.
 * UpdateMovement then adjusts the speed, moves the racer and lets UpdateTurn pull it onto the arc
 * of a turn zone that an earlier contact recorded. MakeGrounded also remembers the last ground
 * height and the last flat spot, and the respawn search uses these to reject scenery below the
 * course and as its final fallback.
 */
#include "game/entities/characters/Character.hpp"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Layers.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/TrailRenderer.hpp"
#include "framework/managers/SettingsManager.hpp"
#include "game/Events.hpp"
#include "game/entities/characters/CharacterStates.hpp"
#include "game/entities/characters/RaceContext.hpp"
#include "game/entities/characters/RacerFigure.hpp"
#include "game/entities/pole/Stick.hpp"
#include "game/entities/pole/StickSpawner.hpp"
#include "game/generation/pickups/Boards.hpp"
#include "game/generation/Gap.hpp"
#include "game/generation/obstacles/LaserBase.hpp"
#include "game/generation/obstacles/Obstacle.hpp"
#include "game/generation/SpeedReducingWall.hpp"
#include "game/generation/StickSpawnTrigger.hpp"
#include "game/generation/obstacles/LaserBase.hpp"
#include "game/generation/pickups/Boards.hpp"
#include "game/generation/TurnZone.hpp"
#include "game/settings/Application.hpp"

namespace vantor::application::entities {

using engine::Vector3;
namespace math = engine::math;

const int Character::Params::RunSpeeMlt = engine::Animator::StringToHash("RunSpeeMlt");
const int Character::Params::RunType = engine::Animator::StringToHash("RunType");
const int Character::Params::FlipSpeedMlt = engine::Animator::StringToHash("FlipSpeedMlt");
const int Character::Params::FlipEnd = engine::Animator::StringToHash("FlipEnd");
const int Character::Params::IsJump = engine::Animator::StringToHash("IsJump");
const int Character::Params::isPunchedInAir = engine::Animator::StringToHash("isPunchedInAir");
const int Character::Params::IsSlide = engine::Animator::StringToHash("IsSlide");
const int Character::Params::startVault = engine::Animator::StringToHash("startVault");
const int Character::Params::AutoFall = engine::Animator::StringToHash("AutoFall");
const int Character::Params::IsFinished = engine::Animator::StringToHash("IsFinished");
// Flip is played as an animator state by StartFlipAnimation, while FlipSpeedMlt and FlipEnd are
// set as parameters.
const int Character::Params::Flip = engine::Animator::StringToHash("Flip");
const int Character::Params::Fly = engine::Animator::StringToHash("Fly");

namespace {
// Zero stays zero, so a ground normal with no lean along z adds no pitch in GetTotalSpeed.
float Sign3(float v) { return v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f); }

// A collider may sit on a child part of an obstacle or zone, so the component is looked up through
// its parents; the result is null when there is none.
template <typename T>
T* InParents(const engine::Collider& c) {
    return c.gameObject().GetComponentInParent<T>();
}
}  // namespace

const settings::Application& Character::settings() {
    return framework::SettingsManager::GetSettings<settings::Application>();
}

Character::Character() {
    WriteStates<Idle, Run, Vault, Fall, Slide, Dead, Finished>();
}

void Character::VisitFields(engine::FieldVisitor& v) {
    StateMachine::VisitFields(v);
    v.Field("autoStickSpawn", autoStickSpawn);
}

// References that are already assigned are kept; only empty ones are searched for. Trails are
// removed from the renderer list even if it was assigned, so SetBodyVisible leaves them alone.
void Character::AwakeEntity() {
    StateMachine::AwakeEntity();
    if (!animator) animator = gameObject().GetComponentInChildren<engine::Animator>(true);
    if (!rigidbody) rigidbody = gameObject().GetComponentInChildren<engine::Rigidbody>(true);
    if (!collider) collider = gameObject().GetComponentInChildren<engine::Collider>(true);
    if (renderers.empty()) renderers = gameObject().GetComponentsInChildren<engine::Renderer>(true);
    // Trails are renderers too, but they are switched on their own.
    renderers.erase(std::remove_if(renderers.begin(), renderers.end(),
                                   [](engine::Renderer* r) { return dynamic_cast<engine::TrailRenderer*>(r); }),
                    renderers.end());
    if (!stickSpawner) stickSpawner = gameObject().GetComponentInChildren<StickSpawner>(true);
}

engine::PhysicsWorld* Character::physics() const { return engine::PhysicsWorld::Find(gameObject().world()); }

float Character::gravity() const { return settings().characterGravity; }

// A pooled racer can come back with values from its last life, so speed, heading, turn zone, gap
// flag and pole are reset here.
void Character::OnCreate() {
    StateMachine::OnCreate();
    StopTweens(false, false);
    SetBodyVisible(true);
    if (trails.empty()) trails = gameObject().GetComponentsInChildren<engine::TrailRenderer>(true);
    if (!crown) {
        if (engine::Transform* t = transform().Find("Crown")) crown = &t->gameObject();
    }
    currentSpeed = Vector3(0.0f);
    targetSpeedZ = 0;
    SetRotationY(0);
    currentAngleY = 0;
    lastTurnZone = nullptr;
    zSpeedModification = 0;
    isInGapTrigger = false;
    isAutoVaultRequested = false;
    // The respawn search needs a ground height and a safe spot even if the racer dies before its
    // first landing, so both start at the spawn position.
    lastGroundY = transform().position().y;
    lastSafePoint = transform().position();
    if (stickSpawner) stickSpawner->Reset();
    isFinished = false;
    SetAnimBool(Params::IsFinished, false);
    // Sent after the resets, so listeners get a racer that is ready to use.
    Events::CharacterCreated.Call(this);
}

void Character::OnDestroy() {
    StateMachine::OnDestroy();
    StopTweens(false, false);
    if (stickSpawner) stickSpawner->Reset();
    SetTrailsEmit(false);
    ClearTrails();
    Events::CharacterDestroyed.Call(this);
}

void Character::SetColor(const engine::Color& c) {
    color = c;
    if (auto* figure = GetComponent<RacerFigure>()) figure->SetBodyColor(c);
}

// The sideways position is kept as startOffset, which UpdateTurn adds to the arc so that racers
// side by side don't converge in a turn.
void Character::SetStartPosition(const Vector3& position) {
    transform().SetLocalPosition(position);
    startOffset = transform().localPosition().x;
}

// The collider goes with the meshes, so a hidden racer makes no contacts either.
void Character::SetBodyVisible(bool on) {
    for (engine::Renderer* r : renderers) r->SetEnabled(on);
    if (collider) collider->SetEnabled(on);
}

void Character::ShowCrown() {
    if (crown && !State::Is(currentState(), State::Racer::Dead)) crown->SetActive(true);
}
void Character::HideCrown() {
    if (crown) crown->SetActive(false);
}
void Character::SetTrailsEmit(bool on) {
    for (auto* t : trails) t->emitting = on;
}
void Character::ClearTrails() {
    for (auto* t : trails) t->Clear();
}

bool Character::haveStick() const { return stickSpawner && stickSpawner->currentStick; }

// Animator access: a racer without a figure (fixtures) simply has nothing to pose.
void Character::SetAnimFloat(int h, float v) {
    if (animator) animator->SetFloat(h, v);
}
void Character::SetAnimBool(int h, bool v) {
    if (animator) animator->SetBool(h, v);
}
void Character::SetAnimTrigger(int h) {
    if (animator) animator->SetTrigger(h);
}
void Character::ResetAnimTrigger(int h) {
    if (animator) animator->ResetTrigger(h);
}
void Character::PlayAnim(int stateHash) {
    if (animator) animator->Play(stateHash, -1, 0.0f);
}

// Only the forward part is scaled by the speed modification; jumps and falls keep their height. On
// the ground the vector is tilted along the slope: a normal leaning 20 degrees towards +z means
// downhill, so a forward speed of 0.2 becomes about 0.19 forward and 0.07 down. The result is
// already a displacement for this frame and must not be multiplied by frame time again.
Vector3 Character::GetTotalSpeed() const {
    Vector3 v(currentSpeed.x, currentSpeed.y, currentSpeed.z * GetSpeedModification());
    float pitch = 0;
    if (isGrounded) {
        Vector3 n = groundHit.normal;
        pitch = math::Angle(n, Vector3(0, 1, 0)) * Sign3(n.z);
    }
    return (math::Euler(pitch, currentAngleY, 0.0f) * v) * RaceContext::TimeModification();
}

void Character::UpdateRayCast(const Vector3& origin, float distance) {
    static const engine::LayerMask ground = engine::Layers::GetMask({groundLayerName});
    auto* p = physics();
    // The ray starts 5 units above the origin but is only distance + 4 long, so it reaches
    // distance - 1 below it: a distance of 1.5 finds ground down to 0.5 under the origin.
    isGrounded = p && p->Raycast(origin + Vector3(0, 5, 0), Vector3(0, -1, 0), groundHit, distance + 4.0f, ground);
    // Without this reset an airborne racer would keep the normal and point of the ground it left.
    if (!isGrounded) groundHit = engine::RaycastHit{};
    // The 2 unit allowance lets a racer that sank slightly below the surface in one frame still
    // land: at -1.5 under ground at 0 it is caught, at -3 it is not.
    if (isGrounded && State::Is(currentState(), State::Racer::Fall) && transform().localPosition().y + 2.0f < groundHit.point.y) {
        // Ground overhead (the platform edge beside a gap) does not catch a falling racer.
        isGrounded = false;
        // Replaces whatever vertical speed it had with a slow fall, and gravity builds up from
        // there.
        currentSpeed.y = -0.1f;
    }
    // The y of a unit normal is the cosine of the slope, so smaller means steeper: a limit of 0.7,
    // for example, would make ground beyond about 45 degrees a slide.
    isSliding = isGrounded && groundHit.normal.y < settings().characterMinSlopeToSlide;
}

// Call this only while isGrounded is true: after a miss groundHit is cleared, and its point would
// set a false height. Slopes steep enough to slide on update lastGroundY but not lastSafePoint, so
// a racer is not sent back to a slide.
void Character::MakeGrounded() {
    Vector3 p = transform().position();
    p.y = groundHit.point.y;
    lastGroundY = p.y;
    if (groundHit.normal.y >= settings().characterMinSlopeToSlide) lastSafePoint = p;
    transform().SetPosition(p);
}

// Moves the modification a fixed share of the remaining way on each call: towards 0 after the
// finish, otherwise towards 1. Slowed racers recover at the run acceleration and boosted ones fade
// at the normalizing factor. With a share of 0.1, 0.5 becomes 0.55 and then 0.595.
void Character::UpdateZSpeedModification() {
    const auto& s = settings();
    if (isFinished) {
        zSpeedModification = math::LerpUnclamped(zSpeedModification, 0.0f, s.characterSpeedModificationNormalizingFactor);
    } else if (zSpeedModification < 1.0f) {
        zSpeedModification = math::Lerp(zSpeedModification, 1.0f, s.characterRunAcceleration);
    } else {
        zSpeedModification = math::Lerp(zSpeedModification, 1.0f, s.characterSpeedModificationNormalizingFactor);
    }
}

void Character::UpdateMovement() {
    // A racer thrown backwards recovers 2.5 times as fast as it normally accelerates, while speed
    // above the target bleeds off at a fifth of that rate, so the push of a jump or vault lasts.
    // MoveTowards stops at the target without overshooting.
    float factor = currentSpeed.z < 0 ? 2.5f : (currentSpeed.z > targetSpeedZ ? 0.2f : 1.0f);
    currentSpeed.z = math::MoveTowards(currentSpeed.z, targetSpeedZ,
                                       factor * RaceContext::TimeModification() * settings().characterForwardAcceleration);
    Vector3 total = GetTotalSpeed();
    SetAnimFloat(Params::RunSpeeMlt, math::Length(total));
    transform().SetPosition(transform().position() + total);
    // Must follow the move, because the turn measures progress from the new position and then
    // corrects it.
    UpdateTurn();
}

void Character::ApplyGravity() {
    // Falling is negative, so max acts as the speed limit: -0.88 with gravity of -0.04 would give
    // -0.92 and is held at -0.9. Upward speed is not limited.
    currentSpeed.y = std::max(maxFallSpeed, currentSpeed.y + gravity() * RaceContext::TimeModification());
}

void Character::UpdateTurn() {
    // Touching a zone only records it; the racer keeps running straight until it reaches the start
    // of the arc.
    if (lastTurnZone && lastTurnZone->IsStartReached(*this)) {
        float p = lastTurnZone->GetPassProgress(*this);
        float frame = RaceContext::FrameTime();
        // A frame time of zero would divide by zero, so the heading holds for that frame while the
        // position is still corrected.
        if (frame > 0)
            currentAngleY += (math::Length(GetTotalSpeed()) / frame) / lastTurnZone->GetRelativeRadius(*this) *
                             lastTurnZone->direction();
        Vector3 target = lastTurnZone->GetPositionOnCircle(*this) +
                         lastTurnZone->transform().rotation() * Vector3(startOffset, 0, 0);
        Vector3 pos = transform().position();
        Vector3 delta = target - pos;
        // Only x and z are pulled onto the arc. Height is left to the ground ray and gravity, so a
        // racer can jump or fall within a turn.
        transform().SetPosition(pos + Vector3(delta.x, 0, delta.z));
        if (p >= 1.0f) {
            // The heading was summed up frame by frame and may be slightly off, so it is set to
            // the exact end angle before the zone is let go; otherwise the error would carry into
            // the next straight.
            currentAngleY = lastTurnZone->transform().eulerAngles().y + lastTurnZone->endAngle;
            lastTurnZone = nullptr;
        }
    }
    SetRotationY(currentAngleY);
}

void Character::UpdateStickPosition() {
    if (stickSpawner) stickSpawner->UpdateStickPosition();
}

void Character::DropStick() {
    if (stickSpawner) stickSpawner->ReleaseStick();
}

// A vault can start from Run alone; in the other states the cast gives null and the call does
// nothing.
void Character::TryVault() {
    if (auto* run = dynamic_cast<Run*>(currentState())) run->TryPerformVault();
}

void Character::TryJump(bool jumpOnGround) {
    // Both kinds of jump need isJumpAvailable, but only the air jump uses it up. A racer moving
    // backwards along z, such as one just thrown back, can't jump.
    if (!isJumpAvailable || GetTotalSpeed().z < 0) return;
    if (!jumpOnGround) StartFlipAnimation(0.3f);
    // A jump drops a boost and lifts a slowdown back to 1, but a modification of exactly 0 stays
    // 0.
    if (zSpeedModification > 0) zSpeedModification = 1;
    const auto& s = settings();
    // The whole speed is replaced rather than added to, so a fast fall does not eat into the
    // jump's height.
    currentSpeed = Vector3(0, s.characterDoubleJumpForceY, s.characterDoubleJumpForceZ);
    if (State::Is(currentState(), State::Racer::Slide)) currentSpeed *= 0.9f;
    if (!jumpOnGround) isJumpAvailable = false;
    isAutoVaultRequested = false;
    OnJumped(jumpOnGround);
}

void Character::StartFlipAnimation(float time) {
    PlayAnim(Params::Flip);
    // A FlipEnd trigger left over from an earlier flip would end the new one at once.
    ResetAnimTrigger(Params::FlipEnd);
    // The earlier tween has to go first, or its finish would set FlipEnd in the middle of the new
    // flip.
    StopTween("flip", false);
    Sequence({Name("flip"), Value(time, 3.0f, 1.0f, [this](float v) { SetAnimFloat(Params::FlipSpeedMlt, v); }),
              Finish([this] { SetAnimTrigger(Params::FlipEnd); })});
}

void Character::OnJumped(bool onGround) {
    if (onJumpExecuted) onJumpExecuted(onGround);
    Events::CharacterJumped.Call(this);
}

// The sum is kept between 0 and the maximum, so repeated boosts can't pile up: with a maximum of
// 2, 1.9 plus 0.3 gives 2.
void Character::AddZSpeedModification(float value) {
    zSpeedModification = std::clamp(zSpeedModification + value, 0.0f, settings().characterMaxSpeedModification);
}
void Character::MultiplyZSpeedModification(float value) {
    zSpeedModification = std::clamp(zSpeedModification * value, 0.0f, settings().characterMaxSpeedModification);
}

void Character::Die(DeathReason reason) {
    // A dead racer can still touch a saw or a gap trigger before it respawns: the first
    // death of a life stands (its reason decides whether the body keeps falling).
    if (State::Is(currentState(), State::Racer::Dead)) return;
    // Stored before the switch, so that the Dead state finds the reason for this death when it is
    // entered.
    lastDieReason = reason;
    SwitchState<Dead>();
}

// A new life starts without a jump in hand, so TryJump is refused until the flag is set again.
void Character::Resurrect() { isJumpAvailable = false; }

void Character::Warp(const Vector3& point) {
    SetBodyVisible(true);
    // The racer starts again from a standstill, and UpdateZSpeedModification brings this back up
    // to 1.
    zSpeedModification = 0;
    currentSpeed = Vector3(0.0f);
    targetSpeedZ = 0;
    transform().SetLocalPosition(point);
    if (onWarped) onWarped();
    // Cleared after the move, or the trails would draw a streak from the place of death to the new
    // spot.
    ClearTrails();
    Events::CharacterWarped.Call(this);
    // Respawn points lie above the ground, so the racer drops the last stretch and lands in the
    // usual way.
    SwitchState<Fall>();
}

bool Character::IsHazardUnder(const Vector3& point) const {
    auto* p = physics();
    if (!p) return false;
    static const engine::LayerMask interactable = engine::Layers::GetMask({interactableLayerName});
    static thread_local std::vector<engine::RaycastHit> hits;
    // A slab the size of the racer's body swept from above its head down to the ground.
    const float drop = settings().characterRespawnBackwardOffset.y + 2.5f;
    // Triggers are included because beams and coils can be trigger volumes. The sweep starts 2.5
    // above the point, which itself is the respawn height above the ground, so with a height of 3
    // it covers 5.5 units and ends at ground level.
    p->BoxCastAll(point + Vector3(0, 2.5f, 0), Vector3(0.5f, 0.05f, 0.6f), Vector3(0, -1, 0), hits,
                  engine::Quaternion(1, 0, 0, 0), drop, interactable, engine::QueryTriggers::Collide);
    for (const auto& h : hits)
        if (h.gameObject && h.gameObject->GetComponentInParent<generation::Obstacle>()) return true;
    return false;
}

Vector3 Character::CalculateRespawnPoint(const Vector3& from) const {
    Vector3 at = SearchRespawnPoint(from);
    // The search probes the ground every 2.5 units and sees no trigger volumes, so it can
    // pick a spot right under a beam or a coil: step back off such a spot.
    const float oy = settings().characterRespawnBackwardOffset.y;
    // At most four steps, 10 units in all. If the ground behind is not standable, the search stops
    // and keeps the last spot that was.
    for (int i = 0; i < 4 && IsHazardUnder(at); ++i) {
        Vector3 top;
        if (!IsStandable(at + Vector3(0, 0, -2.5f), top)) break;
        at = top + Vector3(0, oy, 0);
    }
    // A racer put back just short of a hole has no room to run up and get its pole
    // back (no pole comes while the hole is in reach): step back until it has.
    for (int i = 0; i < 6 && IsHoleAhead(at, respawnRunUp); ++i) {
        // Up to six steps give 15 units, more than the 9 of run-up needed. The search again ends
        // where there is nothing to stand on behind, even if the run-up is still short.
        Vector3 top;
        if (!IsStandable(at + Vector3(0, 0, -2.5f), top)) break;
        at = top + Vector3(0, oy, 0);
    }
    return at;
}

bool Character::IsHoleAhead(const Vector3& point, float distance) const {
    static const engine::LayerMask ground = engine::Layers::GetMask({groundLayerName});
    auto* p = physics();
    if (!p) return false;
    // One probe per unit, and a single miss counts as a hole. Each ray runs from 3 above the point
    // to 5 below it, so ground deeper than that is a hole as well. Only the ground layer is
    // tested.
    for (float d = 1.0f; d <= distance; d += 1.0f) {
        engine::RaycastHit hit;
        if (!p->Raycast(point + Vector3(0, 3.0f, d), Vector3(0, -1, 0), hit, 8.0f, ground)) return true;
    }
    return false;
}

bool Character::IsStandable(const Vector3& point, Vector3& top) const {
    static const engine::LayerMask ground = engine::Layers::GetMask({groundLayerName});
    static const engine::LayerMask mask = engine::Layers::GetMask({groundLayerName, interactableLayerName});
    auto* p = physics();
    if (!p) return false;
    engine::RaycastHit hit;
    // The first thing from above must be course ground, not an obstacle or a part of one.
    if (!p->Raycast(Vector3(point.x, point.y + 500.0f, point.z), Vector3(0, -1, 0), hit, 999.0f, mask)) return false;
    // Parts of an obstacle can be on the ground layer too, so the layer alone does not prove that
    // this is track.
    if (hit.gameObject && (hit.gameObject->layer() != engine::Layers::NameToLayer(groundLayerName) ||
                           hit.gameObject->GetComponentInParent<generation::Obstacle>()))
        return false;
    if (hit.normal.y < settings().characterMinSlopeToSlide) return false;
    // Scenery far below the course is no place to come back to.
    if (hit.point.y < lastGroundY - lostDepth) return false;
    // Written before the corners are checked, so callers may use top only when the result is true.
    top = hit.point;
    // Every corner of the footprint stands on ground at the same height: a probe that
    // grazes the rim of a platform (within the physics margin) is not ground to land on.
    // The corners are probed the way a landing racer probes, from a few units above.
    for (float dx : {-footprintHalfX, footprintHalfX})
        for (float dz : {-footprintHalfZ, footprintHalfZ}) {
            engine::RaycastHit corner;
            Vector3 from(point.x + dx, top.y + 4.0f, point.z + dz);
            // The ray ends 1 unit below the centre height, so a corner over a hole or a deep step
            // finds nothing and the spot is refused.
            if (!p->Raycast(from, Vector3(0, -1, 0), corner, 5.0f, ground)) return false;
            // This also rules out slopes gentler than the slide limit: over the 0.7 from centre to
            // corner, a rise of more than 0.3 is about 23 degrees along z.
            if (std::abs(corner.point.y - top.y) > 0.3f) return false;
        }
    return true;
}

Vector3 Character::SearchRespawnPoint(const Vector3& from) const {
    static const engine::LayerMask mask = engine::Layers::GetMask({groundLayerName, interactableLayerName});
    const Vector3 P = from;
    const float oy = settings().characterRespawnBackwardOffset.y, oz = settings().characterRespawnBackwardOffset.z;
    // needed is how far back to walk so that a full oz of clear track lies behind the last
    // obstacle or hole seen. With oz = 10, an obstacle at 5 moves the goal to 15. One at 10 moves
    // it to 20, which is the 2 * oz limit, and ends the walk.
    float walked = 0, needed = oz;
    Vector3 lastHit = P;
    bool anyHit = false;
    auto* p = physics();
    while (needed < 2.0f * oz && walked < needed) {
        walked += 2.5f;
        engine::RaycastHit hit;
        bool ok = p && p->Raycast(P + Vector3(0, 500, -walked), Vector3(0, -1, 0), hit, 999.0f, mask);
        // Scenery far below the course is no place to come back to.
        if (ok && hit.point.y < lastGroundY - lostDepth) ok = false;
        if (ok) {
            anyHit = true;
            // This may be the top of an obstacle; the standable check after the walk steps back
            // off it.
            lastHit = hit.point;
        }
        // A miss counts like an obstacle: the clear stretch starts over from this probe.
        if (!ok || (hit.gameObject && hit.gameObject->GetComponentInParent<generation::Obstacle>())) needed = oz + walked;
    }
    // The probes are 2.5 apart and a ray that grazes the rim of a platform (within the
    // physics margin) still hits: the spot found must hold the racer's whole footprint,
    // or the racer steps back onto the platform behind it.
    Vector3 top;
    // If no probe hit anything, lastHit is still the starting point, so the fine search in
    // half-unit steps is skipped.
    if (anyHit)
        for (float back = 0; back <= 2.0f * oz; back += 0.5f)
            if (IsStandable(lastHit + Vector3(0, 0, -back), top)) return top + Vector3(0, oy, 0);
    return FurtherBack(P, walked);
}

// Nothing to stand on in the usual reach: keep looking back along the course, then go
// back to the last flat ground stood on. Never put the racer back over a hole or at the
// depth it died at: that would only kill it again below the track, a little further
// back each time, for ever.
Vector3 Character::FurtherBack(const Vector3& P, float walked) const {
    const float oy = settings().characterRespawnBackwardOffset.y;
    Vector3 top;
    // Goes on from where the first walk ended, for up to 80 more units. The coarse 2.5 steps are
    // enough because IsStandable checks the full footprint at each one.
    for (float back = walked + 2.5f; back <= walked + 80.0f; back += 2.5f)
        if (IsStandable(P + Vector3(0, 0, -back), top)) return top + Vector3(0, oy, 0);
    // The last flat ground stood on may be the very rim the racer took off from: step
    // back from it onto the platform.
    for (float back = 0; back <= 12.0f; back += 0.5f)
        if (IsStandable(lastSafePoint + Vector3(0, 0, -back), top)) return top + Vector3(0, oy, 0);
    // Returned without a check, so the search yields a point even when no standable ground was
    // found.
    return lastSafePoint + Vector3(0, oy, 0);
}

// A body that slides or falls onward after death must not gain places. With a death at 100 and an
// offset of 8 it counts as 92 at most, even if the body drifts to 103.
float Character::StandingZ() const {
    float z = transform().localPosition().z;
    if (State::Is(currentState(), State::Racer::Dead))
        z = std::min(z, deathPosition.z - settings().characterRespawnBackwardOffset.z);
    return z;
}

// Gives the z share of the direction to the first contact point: near 1 for a hit in front, near
// -1 for one behind, and 0 when there is no contact or it lies at the racer's own position, where
// there is no direction to normalize.
float Character::GetCollisionRelativeDirection(const engine::Collision* contact) const {
    if (!contact || contact->contacts.empty()) return 0;
    Vector3 d = contact->contacts.front().point - transform().localPosition();
    if (math::Length(d) < 1e-6f) return 0;
    return math::Normalize(d).z;
}

void Character::OnInteraction(engine::Collider* subject, bool isStick, const engine::Collision* contact) {
    if (!subject) return;
    static const int interactable = engine::Layers::NameToLayer(interactableLayerName);
    if (subject->gameObject().layer() != interactable) return;
    StateMachine::OnInteraction(subject, isStick, contact);
    // Runs before the element is handled, so a slowdown from that element applies to 1 and not to
    // an earlier boost. A pole touching an obstacle resets the modification too.
    if (InParents<generation::Obstacle>(*subject)) zSpeedModification = 1;
    if (auto* element = InParents<generation::DynamicGenerationElement>(*subject))
        ProcessInteractionWithDynamicElement(*element, *subject, isStick);
}

// The first matching type wins and the rest are not tried, so the order matters for an element
// that also sits under an Obstacle. Turn zones, teslas, lasers and plain obstacles do nothing to a
// pole here; trampolines, gaps, slowing walls and spawn triggers respond to it as to the body.
void Character::ProcessInteractionWithDynamicElement(generation::DynamicGenerationElement& element,
                                                     engine::Collider& subject, bool isStick) {
    using namespace generation;
    if (auto* zone = dynamic_cast<TurnZone*>(&element)) {
        if (!isStick) ProcessInteractionWithTurnZone(*zone);
        return;
    }
    if (auto* t = dynamic_cast<Trampoline*>(&element)) return ProcessInteractionWithTrampoline(*t, subject);
    if (auto* g = dynamic_cast<Gap*>(&element)) return ProcessInteractionWithGap(*g, subject);
    if (auto* w = dynamic_cast<SpeedReducingWall*>(&element)) return ProcessInteractionWithSpeedReducingWall(*w, subject);
    // A pole touching a tesla or a laser falls through to the last row, which ignores poles.
    if (auto* t = dynamic_cast<TeslaBase*>(&element); t && !isStick) return ProcessInteractionWithTesla(*t, subject);
    if (auto* l = dynamic_cast<LaserBase*>(&element); l && !isStick) return ProcessInteractionWithLaser(*l, subject);
    if (auto* s = dynamic_cast<StickSpawnTrigger*>(&element)) return ProcessInteractionWithStickSpawnTrigger(*s, subject);
    if (auto* obstacle = InParents<Obstacle>(subject)) {
        if (isStick) return;
        // The setting makes an obstacle fatal whatever its own flag says. Otherwise a harmless one
        // just reports the hit.
        if (settings().isAllObstaclesDeadly || obstacle->isDeadly) Die(DeathReason::Weapon);
        else
            Events::CharacterHit.Call(this);
    }
}

void Character::ProcessInteractionWithTurnZone(generation::TurnZone& zone) { lastTurnZone = &zone; }
void Character::ProcessInteractionWithStickSpawnTrigger(generation::StickSpawnTrigger& trigger, engine::Collider&) {
    trigger.Collect();
    if (stickSpawner) stickSpawner->SpawnStick(true);
}
void Character::ProcessInteractionWithTrampoline(generation::Trampoline&, engine::Collider&) { StartFlipAnimation(0.3f); }
// Entering a gap is not yet death: OnTriggerStay waits until the racer is deep enough, so it can
// still jump or vault out.
void Character::ProcessInteractionWithGap(generation::Gap&, engine::Collider&) { isInGapTrigger = true; }
void Character::ProcessInteractionWithSpeedReducingWall(generation::SpeedReducingWall& wall, engine::Collider&) {
    MultiplyZSpeedModification(wall.GetZSpeedReductionFactor());
}
void Character::ProcessInteractionWithTesla(generation::TeslaBase&, engine::Collider&) { Die(DeathReason::Tesla); }
void Character::ProcessInteractionWithLaser(generation::LaserBase&, engine::Collider&) { Die(DeathReason::Laser); }

void Character::OnTriggerStay(engine::Collider& other) {
    if (isInGapTrigger && InParents<generation::Gap>(other)) {
        // Depth is measured from the top of the gap's volume: with the top at 0 and a limit of 5,
        // a racer at -6 dies and one at -4 does not.
        if (other.bounds().max().y - transform().position().y > settings().characterGapDepthToDie) Die(DeathReason::Fall);
    } else if (InParents<generation::AccelerationBoard>(other)) {
        // Added on each stay call, so the boost grows with time on the board until the maximum
        // stops it.
        AddZSpeedModification(settings().characterBoostAcceleration);
    }
}

void Character::OnTriggerExit(engine::Collider& other) {
    if (InParents<generation::Gap>(other)) isInGapTrigger = false;
}

}  // namespace vantor::application::entities

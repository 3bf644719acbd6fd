#include "game/entities/characters/AutoPlayer.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/Layers.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "framework/managers/SettingsManager.hpp"
#include "game/Events.hpp"
#include "game/entities/Cycler.hpp"
#include "game/entities/characters/Player.hpp"
#include "game/entities/characters/RaceContext.hpp"
#include "game/entities/effects/Rotator.hpp"
#include "game/entities/pole/Stick.hpp"
#include "game/entities/pole/StickSpawner.hpp"
#include "game/generation/obstacles/Obstacle.hpp"
#include "game/generation/pickups/Plank.hpp"
#include "game/managers/PerfectModeManager.hpp"
#include "game/managers/PlayerManager.hpp"
#include "game/managers/TutorialManager.hpp"
#include "game/settings/Application.hpp"

namespace vantor::application::entities {

using engine::Vector3;
using State_ = managers::StatesManager::State;

namespace {

engine::Vector2 Centre() {
    return {float(engine::Input::screenWidth()) * 0.5f, float(engine::Input::screenHeight()) * 0.6f};
}

const settings::Application& Settings() { return framework::SettingsManager::GetSettings<settings::Application>(); }

// Whether the collider can move: a cycler or a spinner between it and the obstacle's root,
// or an obstacle that moves its parts itself (the shafts).
bool CanMove(const engine::GameObject& colliderObject, const generation::Obstacle& obstacle) {
    if (obstacle.MovesItsParts()) return true;
    for (const engine::Transform* t = &colliderObject.transform(); t; t = t->parent()) {
        const engine::GameObject& go = t->gameObject();
        if (go.GetComponent<PositionCycler>() || go.GetComponent<RotationCycler>() || go.GetComponent<Rotator>())
            return true;
        if (&go == &obstacle.gameObject()) break;
    }
    return false;
}

// The racer's body: about 1.8 tall, 0.35 round, with a little room for error.
constexpr float bodyHeight = 1.8f;
constexpr float bodyRadius = 0.4f;
constexpr float margin = 0.1f;
// A still hazard whose underside is this far above the feet is run under.
constexpr float headroom = bodyHeight + 0.25f;
// After coming down the racer needs a few units of clear track to react to what follows.
constexpr float runOut = 3.0f;
// The first frame a hazard is this close a vault may go in; it barely leaves the ground
// in the first metre and a half, so closer than that is too late.
constexpr float vaultReach = 6.5f;
constexpr float vaultNearest = 1.6f;
// An air jump is taken from close in: it rises only about 2.8 and carries about 12.
constexpr float hopReach = 3.2f;
constexpr float hopClearance = 2.4f;
// How far the look-ahead sweeps (past the landing of the longest vault), and the slab it
// sweeps: the racer's lane and a little more (pendulums and axes swing in from the side),
// up to where a blade at rest hangs.
constexpr float lookAhead = 36.0f;
const Vector3 sweepHalfExtents(1.4f, 2.8f, 0.05f);
constexpr float sweepBottom = 0.15f;

}  // namespace

// A flight from here, as the height of the feet over the distance ahead. Vaults are
// measured on flat track (the press to the release, then the launch): the body stays low
// for the first 1.6 units, then follows an arc to the landing; perfect series reach
// further. Air jumps are integrated the way the racer moves.
struct AutoPlayer::Flight {
    bool vault = false;
    float landing = 0, apex = 0, apexAt = 0;
    std::vector<engine::Vector2> hop;  // distance and height per frame, for an air jump

    static Flight Vault(bool perfect, int series) {
        Flight f;
        f.vault = true;
        if (!perfect) {
            f.landing = 21.6f;
            f.apex = 8.5f;
        } else {
            // A perfect vault after perfect ones launches further: about 15% a step, two steps.
            float k = 1.0f + 0.155f * float(std::clamp(series, 0, 2));
            f.landing = 24.2f * k;
            f.apex = 12.0f + 1.5f * float(std::clamp(series, 0, 2));
        }
        f.apexAt = f.landing * 0.48f;
        return f;
    }
    // Made again on every call into one flight that keeps its list's room: valid until the next call.
    static const Flight& Hop(float forward) {
        // The jump frame moves in the run (speed, no gravity), then the fall: move, then
        // gravity, the forward speed easing towards the running speed.
        static Flight f;
        f.hop.clear();
        f.hop.reserve(200);
        const auto& s = Settings();
        float vy = s.characterDoubleJumpForceY, vz = forward, y = 0, z = 0;
        for (int i = 0; i < 200; ++i) {
            if (forward > 0) vz += std::clamp(s.characterSpeedZMax - vz, -0.2f * s.characterForwardAcceleration,
                                              s.characterForwardAcceleration);
            z += vz;
            y += vy;
            if (i > 0) vy = std::max(Character::maxFallSpeed, vy + s.characterGravity);
            if (y <= 0) break;
            f.hop.push_back({z, y});
        }
        f.landing = z;
        return f;
    }
    // Feet height at `d` ahead; 0 on the ground.
    float FeetAt(float d) const {
        if (d <= 0 || d >= landing) return 0;
        if (!vault) {
            auto it = std::lower_bound(hop.begin(), hop.end(), d,
                                       [](const engine::Vector2& p, float v) { return p.x < v; });
            if (it == hop.end()) return 0;
            if (it == hop.begin()) return it->y * (it->x > 0 ? d / it->x : 1.0f);
            auto prev = it - 1;
            return prev->y + (it->y - prev->y) * (d - prev->x) / std::max(1e-4f, it->x - prev->x);
        }
        if (d < 1.6f) return 0;
        if (d < apexAt) {
            float u = (apexAt - d) / (apexAt - 1.6f);
            return 1.0f + (apex - 1.0f) * (1.0f - u * u);
        }
        float u = (d - apexAt) / (landing - apexAt);
        return apex * (1.0f - u * u);
    }
};

void AutoPlayer::Initialise() { Events::Update += framework::Function<&AutoPlayer::OnUpdate>(); }

void AutoPlayer::Press(bool forVault) {
    if (pushesInput) engine::Input::PushPointer(engine::PointerPhase::Down, Centre());
    pressed_ = true;
    pressedForVault_ = forVault;
    pressedFrames_ = 0;
}

void AutoPlayer::Release() {
    if (pushesInput) engine::Input::PushPointer(engine::PointerPhase::Up, Centre());
    pressed_ = false;
}

void AutoPlayer::PressVault(bool perfect) {
    const auto& s = Settings();
    auto& rnd = engine::Random::Global();
    float lo = s.characterMinPerfectTime, hi = s.characterMaxPerfectTime;
    // The input reaches the racer one frame after it is pushed: aim a frame early.
    releaseAt_ = perfect ? rnd.Range(lo + 0.04f, hi - 0.06f) : rnd.Range(hi + 0.02f, hi + 0.1f);
    if (releaseJitter > 0) releaseAt_ = std::max(0.0f, releaseAt_ + rnd.Range(-releaseJitter, releaseJitter));
    Press(true);
}

const std::vector<AutoPlayer::Hazard>& AutoPlayer::HazardsAhead(const Character& racer, float range) {
    static thread_local std::vector<Hazard> result;
    static thread_local std::vector<engine::RaycastHit> hits;
    result.clear();
    auto* physics = engine::PhysicsWorld::Find(racer.gameObject().world());
    if (!physics) return result;
    static const engine::LayerMask interactable = engine::Layers::GetMask({"Interactable"});
    const Vector3 feet = racer.transform().position();
    const Vector3 fwd = racer.transform().forward();
    const Vector3 centre = feet + Vector3(0, sweepBottom + sweepHalfExtents.y, 0);
    // Blades, beams and coils are trigger volumes: the sweep has to see triggers.
    physics->BoxCastAll(centre, sweepHalfExtents, fwd, hits, racer.transform().rotation(), range, interactable,
                        engine::QueryTriggers::Collide);
    if (result.capacity() < hits.capacity()) result.reserve(hits.capacity());  // at most one a hit
    for (const auto& h : hits) {
        if (!h.gameObject || !h.collider) continue;
        auto* obstacle = h.gameObject->GetComponentInParent<generation::Obstacle>();
        if (!obstacle) {
            // A plank pays only when the racer goes over its bar: plan for it as a wall
            // up to the bar.
            auto* plank = h.gameObject->GetComponentInParent<generation::Plank>();
            if (plank && plank->snap && !plank->isActivated && h.collider->isTrigger()) {
                float over = plank->snap->transform().position().y - feet.y + 0.3f;
                result.push_back({h.distance, h.distance + 0.4f, 0.0f, over});
            }
            continue;
        }
        if (obstacle->IsMeantToBeTouched()) continue;
        const engine::Bounds b = h.collider->bounds();
        Hazard z;
        z.nearSide = h.distance;
        Vector3 size = b.max() - b.min();
        z.farSide = h.distance + std::min(std::abs(engine::math::Dot(size, fwd)), 4.0f);
        z.bottom = b.min().y - feet.y;
        z.top = b.max().y - feet.y;
        if (CanMove(*h.gameObject, *obstacle)) {
            // It may be anywhere along its path by the time the racer gets there.
            z.bottom = 0;
            z.top = std::max(z.top, 1.0f);
        } else if (z.bottom > headroom) {
            continue;
        }
        result.push_back(z);
    }
    std::sort(result.begin(), result.end(), [](const Hazard& a, const Hazard& b) { return a.nearSide < b.nearSide; });
    return result;
}

bool AutoPlayer::IsClear(const Flight& flight, const std::vector<Hazard>& hazards, size_t count, float later) {
    for (size_t i = 0; i < hazards.size() && i < count; ++i) {
        const Hazard& h = hazards[i];
        const float nearSide = h.nearSide - later, farSide = h.farSide - later;
        if (nearSide > flight.landing + runOut) break;
        // Coming down just before a hazard leaves no room to deal with it.
        if (nearSide >= flight.landing) return false;
        for (float d = nearSide - bodyRadius; d <= farSide + bodyRadius; d += 0.2f) {
            float y = flight.FeetAt(d);
            if (y < h.top + margin && y + bodyHeight > h.bottom - margin) return false;
        }
    }
    return true;
}

bool AutoPlayer::IsHoleOrWallAhead(const Character& racer) {
    auto* physics = engine::PhysicsWorld::Find(racer.gameObject().world());
    if (!physics) return false;
    static const engine::LayerMask interactable = engine::Layers::GetMask({"Interactable"});
    Vector3 p = racer.transform().position();
    Vector3 fwd = racer.transform().forward();
    engine::RaycastHit hit;
    // Something solid to vault over (a wall, a crate) within reach of the pole.
    for (float h : {0.4f, 1.2f})
        if (physics->Raycast(p + Vector3(0, h, 0), fwd, hit, 6.5f, interactable) && hit.distance > 4.2f) return true;
    // A hole: the ground ahead drops away just beyond where the pole will be planted.
    return IsHoleAhead(racer, 4.6f, 7.0f);
}

bool AutoPlayer::IsHoleAhead(const Character& racer, float from, float to) {
    auto* physics = engine::PhysicsWorld::Find(racer.gameObject().world());
    if (!physics) return false;
    static const engine::LayerMask ground = engine::Layers::GetMask({"Ground"});
    Vector3 p = racer.transform().position();
    Vector3 fwd = racer.transform().forward();
    // Probes every 0.4 m, looking down for ground from 3 m up.
    static thread_local std::vector<Vector3> probes;
    probes.clear();
    for (float d = from; d <= to + 1e-3f; d += 0.4f) probes.push_back(p + fwd * d + Vector3(0, 3, 0));
    return physics->FirstRayMiss(probes, Vector3(0, -1, 0), 6.0f, ground) < probes.size();
}

bool AutoPlayer::IsDangerAhead() {
    Character* c = managers::PlayerManager::GetCurrentPlayer();
    if (!c) return false;
    if (IsHoleOrWallAhead(*c)) return true;
    const auto& hazards = HazardsAhead(*c, vaultReach);
    return !hazards.empty() && hazards.front().nearSide >= vaultNearest;
}

bool AutoPlayer::IsDangerWithin(float distance) {
    Character* c = managers::PlayerManager::GetCurrentPlayer();
    if (!c) return false;
    if (IsHoleAhead(*c, 4.6f, distance)) return true;
    const auto& hazards = HazardsAhead(*c, distance);
    return !hazards.empty() && hazards.front().nearSide >= vaultNearest;
}

bool AutoPlayer::WillLandOnHazard(const Character& racer) {
    auto* physics = engine::PhysicsWorld::Find(racer.gameObject().world());
    if (!physics) return false;
    // Follow the flight (the racer's own step: move, then gravity) down to the ground it
    // last ran on, and look around where it comes down.
    Vector3 v = racer.GetTotalSpeed();
    if (v.y > 0 || v.z <= 0.05f) return false;
    Vector3 p = racer.transform().position();
    const float g = Settings().characterGravity * RaceContext::TimeModification();
    int steps = 0;
    while (p.y > racer.lastGroundY && steps++ < 120) {
        p += v;
        v.y = std::max(Character::maxFallSpeed, v.y + g);
    }
    if (steps > 40) return false;  // too far to tell: look again on the way down
    static const engine::LayerMask interactable = engine::Layers::GetMask({"Interactable"});
    static thread_local std::vector<engine::RaycastHit> hits;
    Vector3 fwd = racer.transform().forward();
    Vector3 from = Vector3(p.x, racer.lastGroundY + sweepBottom + 1.0f, p.z) - fwd * 3.0f;
    physics->BoxCastAll(from, Vector3(0.6f, 1.0f, 0.05f), fwd, hits, racer.transform().rotation(), 4.5f, interactable,
                        engine::QueryTriggers::Collide);
    for (const auto& h : hits) {
        if (!h.gameObject) continue;
        auto* obstacle = h.gameObject->GetComponentInParent<generation::Obstacle>();
        if (obstacle && !obstacle->IsMeantToBeTouched()) return true;
    }
    return false;
}

void AutoPlayer::OnUpdate() {
    if (!enabled) return;
    if (pressed_) ++pressedFrames_;
    if (RaceContext::IsState(State_::Menu)) {
        // Start the race after a moment in the menu.
        if (pressed_) Release();
        else if (++idleFrames_ > 30) {
            idleFrames_ = 0;
            Press(false);
        }
        return;
    }
    if (!RaceContext::IsState(State_::Game)) {
        if (pressed_) Release();
        return;
    }
    auto* player = dynamic_cast<Player*>(managers::PlayerManager::GetCurrentPlayer());
    if (!player) return;
    State* state = player->currentState();
    if (const auto step = managers::TutorialManager::step();
        step == managers::TutorialManager::Step::WaitingForHold ||
        step == managers::TutorialManager::Step::WaitingForRelease) {
        // The tutorial has stopped the race for a hold or a release: answer it, as a player
        // would, once the race stands still.
        if (engine::Time::timeScale() > 0.0f) return;
        if (step == managers::TutorialManager::Step::WaitingForHold && !pressed_) PressVault(true);
        if (step == managers::TutorialManager::Step::WaitingForRelease && pressed_) Release();
        return;
    }
    // A hazard let pass is judged afresh when the racer comes back to it.
    if (State::Is(state, State::Racer::Dead)) skipping_ = false;
    if (auto* vault = dynamic_cast<Player::Vault*>(state)) {
        if (pressed_ && vault->inStateTimer + RaceContext::FrameTime() >= releaseAt_) Release();
        return;
    }
    if (pressed_) {
        // A vault starts a frame or two after the press; an air jump needs only a tap (held,
        // the finger would plant the pole again on landing).
        if (pressedFrames_ > (pressedForVault_ ? 4 : 2)) Release();
        return;
    }
    if (State::Is(state, State::Racer::Fall)) {
        // Dropping below the track it ran on means it ran off an edge into a hole (no
        // pole to vault it, none allowed this close to it): the air jump carries it over,
        // though now and then it reacts too late, as a player would.
        const bool intoHole = player->transform().position().y < player->lastGroundY - 0.3f &&
                              IsHoleAhead(*player, 0.0f, 0.8f);
        if (intoHole && !holeDecided_) {
            holeDecided_ = true;
            // A player told to let hazards pass is a sloppy one: it never saves itself so.
            holeMissed_ = missShare > 0.0f || engine::Random::Global().Range(0.0f, 1.0f) < holeMissShare;
        }
        if (player->isJumpAvailable && ((intoHole && !holeMissed_) || WillLandOnHazard(*player))) Press(false);
        return;
    }
    holeDecided_ = false;
    if (State::Is(state, State::Racer::Slide)) {
        // A slide may end at a hole: jump off its edge.
        if (IsHoleAhead(*player, 1.0f, 2.2f)) Press(false);
        return;
    }
    if (!State::Is(state, State::Racer::Run)) return;

    const bool holeOrWall = IsHoleOrWallAhead(*player);
    const auto& hazards = HazardsAhead(*player, lookAhead);
    const Hazard* next = hazards.empty() ? nullptr : &hazards.front();
    const float step = std::max(0.05f, player->GetTotalSpeed().z);
    const bool canVault = player->haveStick() && player->stickSpawner->currentStick->IsJumpAvailable();
    bool danger = holeOrWall || (next && next->nearSide <= vaultReach);
    if (!danger) skipping_ = false;
    if (skipping_) return;
    if (danger && engine::Random::Global().Range(0.0f, 1.0f) < missShare) {
        skipping_ = true;
        return;
    }
    auto& rnd = engine::Random::Global();
    if (canVault && holeOrWall) {
        PressVault(rnd.Range(0.0f, 1.0f) < perfectShare);
        return;
    }
    if (!next) return;
    if (canVault && next->nearSide <= vaultReach) {
        // Pick the release (perfect or late) whose flight clears everything; wait while
        // neither does and a vault a frame later would still clear the nearest hazard.
        const int series = managers::PerfectModeManager::GetPerfectMovesCount();
        const bool wantPerfect = rnd.Range(0.0f, 1.0f) < perfectShare;
        const Flight preferred = Flight::Vault(wantPerfect, series), other = Flight::Vault(!wantPerfect, series);
        auto lands = [player](const Flight& f) { return !IsHoleAhead(*player, f.landing - 0.8f, f.landing + 1.6f); };
        if (IsClear(preferred, hazards) && lands(preferred)) return PressVault(wantPerfect);
        if (IsClear(other, hazards) && lands(other)) return PressVault(!wantPerfect);
        if (IsClear(preferred, hazards)) return PressVault(wantPerfect);
        if (IsClear(other, hazards)) return PressVault(!wantPerfect);
        if (!IsClear(preferred, hazards, 1, step)) PressVault(wantPerfect);
        return;
    }
    if (!canVault && player->isJumpAvailable && next->top <= hopClearance && next->nearSide <= hopReach) {
        // The air jump sets its own forward speed (unless the racer stands still).
        const float forward = player->zSpeedModification > 0 ? Settings().characterDoubleJumpForceZ : 0.0f;
        const Flight& hop = Flight::Hop(forward);
        if (IsClear(hop, hazards) || !IsClear(hop, hazards, 1, step)) Press(false);
    }
}

}  // namespace vantor::application::entities

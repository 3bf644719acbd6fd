/*
 * Lets the player collect pulsing rings and counts them against the level's goal. A ring that is
 * touched plays its effects, raises RingCollected and shrinks away; RingManager hears that event
 * and adds to a count shared by the whole level. Course generation passes in the number of rings,
 * from which the goal and the progress are worked out. Initialise has to run before rings can
 * count, and Shutdown undoes its links.
 */
#include "game/generation/pickups/Ring.hpp"

#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "framework/events/EventTrace.hpp"
#include "game/Events.hpp"
#include "game/entities/effects/ScalableChild.hpp"
#include "game/generation/AlphaPlane.hpp"
#include "game/generation/obstacles/RacerLookup.hpp"
#include "game/managers/GenerationManager.hpp"

namespace vantor::application::generation {

void Ring::VisitFields(engine::FieldVisitor& v) {
    DynamicGenerationElement::VisitFields(v);
    engine::ReferenceComponent<AlphaPlane>(v, "plane", plane);
    engine::ReferenceComponent<entities::ScalableChild>(v, "child", child);
    engine::ReferenceComponent<engine::ParticleSystem>(v, "ringParticle", ringParticle);
}

void Ring::OnCreate() {
    DynamicGenerationElement::OnCreate();
    // The collider and mesh are looked up once and kept for later uses of the same ring.
    if (!collider_) collider_ = gameObject().GetComponent<engine::Collider>();
    if (collider_) collider_->SetEnabled(true);
    collected_ = false;
    // Drawn with the opaque geometry, so the blinking plane and the ghost, drawn after
    // it, blend over the ring rather than under it.
    if (!mesh_) mesh_ = gameObject().GetComponentInChildren<engine::MeshRenderer>(true);
    if (mesh_ && mesh_->sharedMaterial()) mesh_->material().SetRenderQueue(ringRenderQueue);
    if (child) child->OnReset();
    if (plane) plane->StartBlinking(0.35f);
    // The ring's tint fades between alpha 0 and 0.4 and back, with the same 0.35 second beat as
    // the plane and the scale below.
    Sequence({Value(0.35f, 0.0f, 0.4f, [this](float a) { SetMpBlockColor(engine::Color(1, 1, 1, a), ColorTypes::Final); }),
              Loops(engine::LoopType::Yoyo)});
    SetScale(1.2f);
    Sequence({ScaleBy(0.35f, 0.1f).SetEase(engine::Ease::InOutSine), Loops(engine::LoopType::Yoyo)});
}

void Ring::OnTriggerEnter(engine::Collider& other) {
    // The flag is set at the first touch, so the ring cannot count twice while it plays its
    // ending.
    if (collected_ || !RacerLookup::PlayerOn(other.gameObject())) return;
    collected_ = true;
    startPosition = transform().position();
    if (collider_) collider_->SetEnabled(false);
    // The endless pulses must stop before the scale is read below, or they would keep changing it
    // against the closing tween.
    StopTweens(false, false);
    if (plane) plane->StopTweens(false, false);
    if (ringParticle) ringParticle->Play();
    if (child) child->StartAnimation();
    Events::RingCollected.Call();
    float s = GetScaleX();
    // Swells from wherever the pulse stood, for example from 1.2 to 2.7, then shrinks to nothing
    // and is destroyed after one second.
    Sequence({Scale(0.5f, s + 1.5f), Scale(0.5f, 0.0f).SetEase(engine::Ease::InCubic), Finish([this] { Destroy(); })});
}

// Each handler added here is removed in Shutdown; the generation callback is a single slot, so
// setting it replaces any earlier one.
void RingManager::Initialise(int startSpawnOffset, int blocksBetweenRings) {
    ringStartSpawnOffset = startSpawnOffset;
    blocksNumberWhereRingSpawned = blocksBetweenRings;
    collectionPercent = 0.8f;
    Events::PostReset += framework::Function<&RingManager::OnPostReset>();
    Events::RingCollected += framework::Function<&RingManager::OnRingCollected>();
    // Course generation counts the rings of every level it builds.
    managers::GenerationManager::ringsInLevelChanged = [](int n) { SetRingsInLevel(n); };
    framework::EventTrace::SetDetails(Events::RingCollected.name(), [] {
        return "{\"ringsInLevel\":" + std::to_string(ringsInLevel) + ",\"needed\":" +
               std::to_string(GetRingsInLevel()) + ",\"collectedBefore\":" + std::to_string(ringsCollected) + "}";
    });
}

void RingManager::Shutdown() {
    Events::PostReset -= framework::Function<&RingManager::OnPostReset>();
    Events::RingCollected -= framework::Function<&RingManager::OnRingCollected>();
    managers::GenerationManager::ringsInLevelChanged = nullptr;
    framework::EventTrace::SetDetails(Events::RingCollected.name(), nullptr);
}

// The count stops at the goal, so extra rings change nothing, and a level without rings stays at
// 0.
void RingManager::OnRingCollected() { ringsCollected = std::min(ringsCollected + 1, GetRingsInLevel()); }

int RingManager::GetRingsInLevel() {
    // 0.8 × 10 is 8.000001 in floats: round the product before taking the ceiling.
    double needed = static_cast<double>(collectionPercent) * ringsInLevel;
    // Part of a ring counts as a whole one: 7 rings give 5.6, so 6 are needed, while 5 rings give
    // exactly 4.
    return static_cast<int>(std::ceil(std::round(needed * 1e4) / 1e4));
}

float RingManager::GetRingsProgress() {
    int n = GetRingsInLevel();
    // With 3 of 6 needed rings this is 0.5; a goal of 0 gives 0 instead of dividing by it.
    return n > 0 ? static_cast<float>(ringsCollected) / static_cast<float>(n) : 0.0f;
}

bool RingManager::IsRingSpawnAllowed(int blockIndex) {
    // A spacing of 0 or less turns rings off and is tested first, so the remainder never divides
    // by zero. With spacing 5 and offset 5, block 5 is refused and blocks 10 and 15 are allowed.
    return blocksNumberWhereRingSpawned > 0 && blockIndex % blocksNumberWhereRingSpawned == 0 &&
           blockIndex > ringStartSpawnOffset;
}

}  // namespace vantor::application::generation

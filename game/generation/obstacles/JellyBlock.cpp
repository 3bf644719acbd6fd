/*
 * Gives jelly blocks their push, their wobble and, for the dynamic kind, their slide. A contact
 * starts the wobble in JellyBlock, then DynamicJellyBlock may add speed and mass on top.
 */
#include "game/generation/obstacles/JellyBlock.hpp"

#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/Random.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace vantor::application::generation {

// Half the collider's length along z is measured at each enabling; without a collider the earlier
// value stays.
void JellyBlock::OnEnable() {
    Obstacle::OnEnable();
    if (auto* c = gameObject().GetComponentInChildren<engine::Collider>(true)) halfLength = c->bounds().extents.z;
}

// With the block at z 10 and a half length of 2, a subject at z 7 is 3 short of it and gets pushed
// back, while one at z 9 is lifted.
engine::Vector3 JellyBlock::GetPushVector(const engine::Vector3& subject) const {
    if (transform().position().z - subject.z <= halfLength) return {0.0f, 0.5f, 0.05f};
    return {0.0f, 0.0f, obstaclePushBack};
}

void JellyBlock::OnContactStarted(engine::Collider& other, const engine::Collision* contact) {
    Obstacle::OnContactStarted(other, contact);
    auto& r = engine::Random::Global();
    // A quick random swell of up to 5 percent per axis, then an elastic return to scale 1.
    Sequence({Scale(0.1f, r.Range(1.0f, 1.05f), r.Range(1.0f, 1.05f), r.Range(1.0f, 1.05f)).SetEase(engine::Ease::OutQuad),
              Scale(1.5f, 1.0f).SetEase(engine::Ease::OutElastic)});
}

void DynamicJellyBlock::VisitFields(engine::FieldVisitor& v) {
    JellyBlock::VisitFields(v);
    v.Field("defaultMass", defaultMass);
    v.Field("massIncrementFactor", massIncrementFactor);
}

void DynamicJellyBlock::FinishComposing() {
    JellyBlock::FinishComposing();
    if (auto* b = body()) b->SetMass(defaultMass);
    // Remembered as the zero point for the mass gained by sliding.
    startZPosition = transform().localPosition().z;
}

void DynamicJellyBlock::OnContactStarted(engine::Collider& other, const engine::Collision* contact) {
    JellyBlock::OnContactStarted(other, contact);
    // Only a real contact kicks it, and only one made behind it pushing forwards.
    if (!contact || contact->contacts.empty()) return;
    engine::Vector3 d = contact->contacts.front().point - transform().localPosition();
    // A zero vector has no direction to normalise.
    if (engine::math::Length(d) <= 0.0f) return;
    if (engine::math::Normalize(d).z <= 0.5f) return;
    // The mass grows with distance from the start, either way: 3 units off adds three times the
    // factor to the default.
    SetVelocity(0.0f, 0.0f, kickSpeed);
    if (auto* b = body())
        b->SetMass(defaultMass + std::abs(transform().localPosition().z - startZPosition) * massIncrementFactor);
}

}  // namespace vantor::application::generation

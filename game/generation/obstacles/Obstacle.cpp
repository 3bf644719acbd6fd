/*
 * Gives obstacles their shared answer to a contact: a pooled particle at the toucher, a white
 * flash that fades, then the optional listener. A tween drives the flash and writes its alpha to
 * both a field and the block colour, so creation stops that tween before clearing the two.
 */
#include "game/generation/obstacles/Obstacle.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/physics/Collider.hpp"
#include "framework/managers/PoolsManager.hpp"
#include "game/entities/effects/CollisionParticle.hpp"

namespace vantor::application::generation {

void Obstacle::VisitFields(engine::FieldVisitor& v) {
    ObstacleBase::VisitFields(v);
    v.Field("isDeadly", isDeadly);
}

void Obstacle::OnCreate() {
    ObstacleBase::OnCreate();
    blink_.Kill();
    blinkAlpha_ = 0.0f;
    SetMpBlockColor(engine::Color(1, 1, 1, 0), ColorTypes::Final);
}

void Obstacle::OnContactStarted(engine::Collider& other, const engine::Collision*) {
    SpawnCollisionParticle(other);
    CollisionBlink();
    if (interaction) interaction(other);
}

engine::Vector3 Obstacle::GetPushVector(const engine::Vector3&) const { return engine::Vector3(0.0f); }

void Obstacle::SpawnCollisionParticle(engine::Collider& other) {
    using framework::PoolsManager;
    if (!PoolsManager::HasPool(typeid(entities::CollisionParticle))) return;
    // Taken from the touching collider rather than from the contact, which is null for trigger
    // volumes.
    engine::Vector3 at = other.transform().position();
    PoolsManager::CreateElement<entities::CollisionParticle>(
        [&](entities::CollisionParticle& p) { p.transform().SetPosition(at); });
}

void Obstacle::CollisionBlink() {
    // A new contact within the quarter second restarts the flash; without the kill two tweens
    // would write the alpha in turn.
    blink_.Kill();
    blinkAlpha_ = 150.0f / 255.0f;
    SetMpBlockColor(engine::Color(1, 1, 1, blinkAlpha_), ColorTypes::Final);
    // The tween counts in 0 to 255 steps, so 150 gives an alpha of about 0.59 and 75 about 0.29.
    blink_ = engine::Tweens::Value(150.0f, 0.0f, 0.25f, [this](float a) {
        blinkAlpha_ = a / 255.0f;
        SetMpBlockColor(engine::Color(1, 1, 1, blinkAlpha_), ColorTypes::Final);
    });
    blink_.SetTarget(this);
}

}  // namespace vantor::application::generation

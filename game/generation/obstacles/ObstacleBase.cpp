/*
 * Funnels solid collisions and trigger overlaps into one enter path and one exit path, then asks
 * RacerLookup whether the collider is a racer's body or a live pole. On entry OnContactStarted
 * runs before the events go out, so listeners meet an obstacle that has already reacted. Colliders
 * that are neither body nor pole are ignored.
 */
#include "game/generation/obstacles/ObstacleBase.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/physics/Collider.hpp"
#include "game/Events.hpp"
#include "game/entities/characters/Character.hpp"
#include "game/generation/obstacles/RacerLookup.hpp"

namespace vantor::application::generation {

void ObstacleBase::OnCollisionEnter(const engine::Collision& collision) {
    if (collision.collider) OnInteractionEnter(*collision.collider, &collision);
}
void ObstacleBase::OnCollisionExit(const engine::Collision& collision) {
    if (collision.collider) OnInteractionExit(*collision.collider);
}
void ObstacleBase::OnTriggerEnter(engine::Collider& other) { OnInteractionEnter(other, nullptr); }
void ObstacleBase::OnTriggerExit(engine::Collider& other) { OnInteractionExit(other); }

void ObstacleBase::OnInteractionEnter(engine::Collider& other, const engine::Collision* contact) {
    engine::GameObject& go = other.gameObject();
    entities::Character* racer = RacerLookup::RacerOn(go);
    entities::Character* poleRacer = RacerLookup::LivePoleRacerOf(go);
    if (racer) {
        OnContactStarted(other, contact);
        Events::CharacterCollidedObstacle.Call(racer, this);
        if (RacerLookup::IsPlayer(racer)) Events::PlayerCollidedObstacle.Call(this);
        // A body that also counts as a live pole starts the contact once but reports both kinds of
        // event; ignoreStick() is asked only when there is no body.
        if (!poleRacer) return;
    } else {
        // A pole in its vault animation is already over the obstacle: it passes.
        if (!poleRacer || ignoreStick()) return;
        OnContactStarted(other, contact);
    }
    Events::CharacterStickCollidedObstacle.Call(poleRacer, this);
    if (RacerLookup::IsPlayer(poleRacer)) Events::PlayerStickCollidedObstacle.Call(this);
}

void ObstacleBase::OnInteractionExit(engine::Collider& other) {
    engine::GameObject& go = other.gameObject();
    // The lookup is made afresh, not remembered from the entry: a pole that went into its vault
    // meanwhile gets no finish, so overrides must not count on one for every start.
    if (RacerLookup::RacerOn(go) || (RacerLookup::LivePoleRacerOf(go) && !ignoreStick())) OnContactFinished(other);
}

}  // namespace vantor::application::generation

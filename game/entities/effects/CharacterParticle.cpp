/*
 * Plays a particle system in answer to what a racer does. The base class finds the racer's state
 * machine and its own particle system in Awake, then subscribes OnStateChanged to the machine;
 * derived classes decide which changes matter. Either pointer may be null, so each use checks
 * first.
 */
#include "game/entities/effects/CharacterParticle.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "game/Events.hpp"

namespace vantor::application::entities {

void CharacterParticle::Awake() {
    Node::Awake();
    // The search starts at the parent, so a state machine on this object itself is passed over.
    engine::Transform* p = transform().parent();
    owner = p ? p->gameObject().GetComponentInParent<StateMachine>() : nullptr;
    myParticle = gameObject().GetComponent<engine::ParticleSystem>();
}

// Compares the state's runtime type name, so renaming a state class means changing the strings
// passed here. A null state matches nothing.
bool CharacterParticle::Is(const State* s, std::string_view shortName) {
    return s && ShortTypeName(typeid(*s)) == shortName;
}

void CharacterParticle::Subscribe() {
    Node::Subscribe();
    if (owner) owner->AddStateChanged(framework::Method<&CharacterParticle::OnStateChanged>(this));
}

void CharacterParticle::Unsubscribe() {
    Node::Unsubscribe();
    if (owner) owner->RemoveStateChanged(framework::Method<&CharacterParticle::OnStateChanged>(this));
}

void RunParticle::OnStateChanged(State*, State* next) {
    if (!myParticle) return;
    bool on = Is(next, "Run") || Is(next, "Slide");
    myParticle->SetEmission(on);
    // Going from Run to Slide leaves the dust playing without a restart.
    if (on && !myParticle->isPlaying()) myParticle->Play();
}

void LandingParticle::OnStateChanged(State* previous, State* next) {
    if (myParticle && Is(next, "Run") && Is(previous, "Fall")) myParticle->Play();
}

void JumpParticle::OnJumpExecuted(bool onGround) {
    // ownerPreviousState holds the state last entered, so a jump out of a slide gives no puff even
    // when it is not on the ground.
    if (onGround || Is(ownerPreviousState, "Slide") || !myParticle) return;
    myParticle->Play();
}

void KeyCollectedParticle::Subscribe() {
    CharacterParticle::Subscribe();
    Events::KeyFlewToPlayer += framework::Method<&KeyCollectedParticle::OnKeyFlewToPlayer>(this);
}

void KeyCollectedParticle::Unsubscribe() {
    CharacterParticle::Unsubscribe();
    Events::KeyFlewToPlayer -= framework::Method<&KeyCollectedParticle::OnKeyFlewToPlayer>(this);
}

void KeyCollectedParticle::OnKeyFlewToPlayer() {
    if (myParticle) myParticle->Play();
}

}  // namespace vantor::application::entities

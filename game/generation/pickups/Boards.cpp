/*
 * Reacts to a racer touching the springboard, trampoline, boost board or tutorial marker. The
 * first two run the inherited spring handling and then stretch their spring through Bounce, while
 * the other two only raise an event once RacerLookup has matched the collider to a racer.
 */
#include "game/generation/pickups/Boards.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Layers.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/Collider.hpp"
#include "game/Events.hpp"
#include "game/entities/characters/Character.hpp"
#include "game/generation/obstacles/RacerLookup.hpp"

namespace vantor::application::generation {

void Springboard::OnContactStarted(engine::Collider& other, const engine::Collision* contact) {
    SpringObstacle::OnContactStarted(other, contact);
    Bounce(engine::Vector3(1, changedSpringScale(), 1), 0.035f, 0.8f, engine::Ease::Linear, engine::Ease::OutElastic);
}

// Turns a fixed push by the board's tilt about x and ignores the argument. Flat gives (0, 0.6,
// 0.3); a tilt of 30 gives about (0, 0.37, 0.56), less lift and more forward throw.
engine::Vector3 Trampoline::GetPushVector(const engine::Vector3&) const {
    float tilt = transform().eulerAngles().x;
    return engine::math::AngleAxis(tilt, engine::Vector3(1, 0, 0)) * engine::Vector3(0.0f, 0.6f, 0.3f);
}

void Trampoline::OnInteractionEnter(engine::Collider& other, const engine::Collision* contact) {
    Springboard::OnInteractionEnter(other, contact);
    static const int character = engine::Layers::NameToLayer("Character");
    // The base handling has already run for every collider; only the trampoline's own bounce is
    // kept to the character layer.
    if (other.gameObject().layer() != character) return;
    Bounce(engine::Vector3(1, 3, 1), 0.15f, 0.3f, engine::Ease::InCirc, engine::Ease::OutCirc, animateSeqName);
}

void AccelerationBoard::OnTriggerEnter(engine::Collider& other) {
    if (auto* racer = RacerLookup::RacerOn(other.gameObject())) Events::CharacterBoosted.Call(racer);
}

void TutorialTrigger::OnCreate() {
    DynamicGenerationElement::OnCreate();
    if (auto* box = GetComponent<engine::BoxCollider>()) box->SetEnabled(true);
}

void TutorialTrigger::OnTriggerEnter(engine::Collider& other) {
    if (RacerLookup::IsPlayer(RacerLookup::LivePoleRacerOf(other.gameObject()))) Events::TutorialTriggerEnter.Call();
}

}  // namespace vantor::application::generation

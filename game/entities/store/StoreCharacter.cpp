/*
 * Plays the drop of the store's racer. OnCreate clears what an earlier use may have left, and
 * StartFallAnimation then sets the flying pose and runs a named tween to the landing point. The
 * last step of that tween switches to idle, shows the pole and raises StoreCharacterLanded.
 */
#include "game/entities/store/StoreCharacter.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "game/Events.hpp"

namespace vantor::application::entities {

StoreCharacter::StoreCharacter()
    : isJumpHash(engine::Animator::StringToHash("IsJump")),
      idleHash(engine::Animator::StringToHash("Idle")),
      flyHash(engine::Animator::StringToHash("Fly")) {}

void StoreCharacter::VisitFields(engine::FieldVisitor& v) {
    Entity::VisitFields(v);
    engine::ReferenceComponent<engine::ParticleSystem>(v, "landingParticles", landingParticles);
    engine::ReferenceComponent<framework::Node>(v, "stick", stick);
}

void StoreCharacter::AwakeEntity() {
    Entity::AwakeEntity();
    animator = GetComponent<engine::Animator>();
}

void StoreCharacter::OnCreate() {
    Entity::OnCreate();
    StopTween(fallTweenName, false);
    // The pole stays hidden until the landing step activates it.
    if (stick) stick->Deactivate();
}

void StoreCharacter::StartFallAnimation(const engine::Vector3& landPoint) {
    if (animator) {
        animator->SetBool(isJumpHash, true);
        animator->Play(flyHash, -1, 0.5f);
    }
    SetRotation(0.0f, turnAngle, 0.0f);
    // The landing is a step after the move, so dust, idle pose and pole come only once the 0.5 s
    // fall is over.
    Sequence({Move(fallTime, landPoint).SetEase(engine::Ease::InCubic), Finish([this] {
                  if (landingParticles) landingParticles->Play();
                  if (animator) {
                      animator->SetBool(isJumpHash, false);
                      animator->Play(idleHash, -1, 0.0f);
                  }
                  if (stick) stick->Activate();
                  Events::StoreCharacterLanded.Call();
              }),
              Name(fallTweenName)});
}

}  // namespace vantor::application::entities

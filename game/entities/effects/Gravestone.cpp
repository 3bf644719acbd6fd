/*
 * Plays the stone's whole life from OnCreate: it looks for the ground below the spawn point, then
 * starts two sequences side by side, one for the hop, fall and bounce, the other to shrink the
 * stone and destroy it.
 */
#include "game/entities/effects/Gravestone.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Layers.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/render/ParticleSystem.hpp"

namespace vantor::application::entities {

void Gravestone::AwakeEntity() {
    Element::AwakeEntity();
    landingParticle = gameObject().GetComponentInChildren<engine::ParticleSystem>(true);
}

void Gravestone::OnCreate() {
    Element::OnCreate();
    engine::Vector3 p = transform().position();
    engine::Vector3 g = p;
    // With no physics world, or no hit along the 100 units of the ray, g stays at the spawn point
    // and the stone lands there.
    if (auto* physics = engine::PhysicsWorld::Find(gameObject().world())) {
        engine::RaycastHit hit;
        engine::LayerMask mask = engine::Layers::GetMask({groundLayerName});
        if (physics->Raycast(p + engine::Vector3(0, 1, 0), engine::Vector3(0, -1, 0), hit, 100.0f, mask)) g = hit.point;
    }
    SetRotationY(static_cast<float>(engine::Random::Global().Range(-45, -1)));
    // The 3.5 is the height of the hop, so d is the full drop. With p on the ground d is 3.5, the
    // fall takes 0.425 seconds and the bounce rises 0.7.
    float d = engine::math::Length(p - g) + 3.5f;
    engine::Vector3 bounce = g + engine::Vector3(0, 0.2f * d, 0);
    // The path is in world space: the stone lies at the course's root.
    Sequence({MoveBy(0.25f, 0, 3.5f, 0, true).SetEase(engine::Ease::OutCubic),
              Move(FallTime(d), g).SetEase(engine::Ease::InCubic),
              Finish([this] { if (landingParticle) landingParticle->Play(); }),
              Move(0.02f * d + 0.1f, bounce).SetEase(engine::Ease::OutSine),
              Move(0.015f * d + 0.08f, g).SetEase(engine::Ease::InSine)});
    SetScale(1.0f);
    // The delay and the shrinking add up to the 5 seconds of lifeTime.
    Sequence({Delay(4.5f), Scale(0.5f, 0.0f).SetEase(engine::Ease::OutCubic), Finish([this] { Destroy(); })});
}

}  // namespace vantor::application::entities

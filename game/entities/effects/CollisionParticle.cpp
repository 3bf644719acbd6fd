#include "game/entities/effects/CollisionParticle.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/render/ParticleSystem.hpp"

namespace vantor::application::entities {

void CollisionParticle::OnCreate() {
    Element::OnCreate();
    for (auto* p : gameObject().GetComponentsInChildren<engine::ParticleSystem>(true)) {
        p->Clear(false);
        p->Play(false);
    }
    Sequence({Delay(lifeTime), Finish([this] { Destroy(); })});
}

}  // namespace vantor::application::entities

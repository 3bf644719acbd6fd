/*
 * Collects its particle systems once per copy, replays them on each creation and destroys itself
 * after lifeTime.
 */
#include "game/entities/effects/CollisionParticle.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/render/ParticleSystem.hpp"

namespace vantor::application::entities {

void CollisionParticle::OnPooledCopyMade() {
    Element::OnPooledCopyMade();
    gameObject().GetComponentsInChildren(systems_, true);
}

void CollisionParticle::OnCreate() {
    Element::OnCreate();
    if (systems_.empty()) gameObject().GetComponentsInChildren(systems_, true);  // a copy made outside a pool
    for (auto* p : systems_) {
        // Cleared first, so particles left from the copy's last use do not show.
        p->Clear(false);
        p->Play(false);
    }
    Sequence({Delay(lifeTime), Finish([this] { Destroy(); })});
}

}  // namespace vantor::application::entities

/*
 * Ties a particle system to the obstacle above it: Awake finds the owner, gives the emitter the
 * owner's mesh and hooks the owner's interaction callback, which then plays the particles.
 */
#include "game/entities/effects/JellyParticle.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/render/MeshFilter.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "game/generation/obstacles/Obstacle.hpp"

namespace vantor::application::entities {

void JellyParticle::Awake() {
    Node::Awake();
    myParticle = gameObject().GetComponent<engine::ParticleSystem>();
    // The search starts at the parent, so without a parent there is no owner and nothing is
    // hooked.
    engine::Transform* p = transform().parent();
    owner = p ? p->gameObject().GetComponentInParent<generation::Obstacle>() : nullptr;
    if (!owner) return;
    if (auto* filter = owner->gameObject().GetComponentInChildren<engine::MeshFilter>(true); filter && myParticle) {
        myParticle->shape.type = engine::ParticleShape::Mesh;
        myParticle->shape.mesh = filter->sharedMesh();
    }
    // The callback holds a bare this, so it is usable only while this component lives.
    owner->interaction = [this](engine::Collider& c) { OnInteraction(c); };
}

void JellyParticle::OnInteraction(engine::Collider&) {
    if (myParticle) myParticle->Play();
}

}  // namespace vantor::application::entities

/*
 * Plays a particle burst each time the object is created and destroys the object after destroyTime
 * seconds, whether or not a particle system was found.
 */
#include "game/entities/effects/PoolableParticle.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/render/ParticleSystem.hpp"

namespace vantor::application::entities {

void PoolableParticle::VisitFields(engine::FieldVisitor& v) {
    Element::VisitFields(v);
    v.Field("destroyTime", destroyTime);
}

void PoolableParticle::AwakeEntity() {
    Element::AwakeEntity();
    myParticle = gameObject().GetComponentInChildren<engine::ParticleSystem>(true);
}

void PoolableParticle::OnCreate() {
    Element::OnCreate();
    if (myParticle) {
        // Particles left from an earlier use are removed before the burst starts again.
        myParticle->Clear();
        myParticle->Play();
    }
    Sequence({Delay(destroyTime), Finish([this] { Destroy(); })});
}

}  // namespace vantor::application::entities

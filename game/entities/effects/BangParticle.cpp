/*
 * Replays an explosion each time its object is enabled: the particle systems restart, the light
 * fades over lightTime, and the element destroys itself after lifeTime, which must outlast the
 * fade.
 */
#include "game/entities/effects/BangParticle.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/ParticleSystem.hpp"

namespace vantor::application::entities {

void BangParticle::VisitFields(engine::FieldVisitor& v) {
    Element::VisitFields(v);
    v.Field("lightTime", lightTime);
}

void BangParticle::AwakeEntity() {
    Element::AwakeEntity();
    point = gameObject().GetComponentInChildren<engine::Light>(true);
}

void BangParticle::OnEnable() {
    Element::OnEnable();
    for (auto* p : gameObject().GetComponentsInChildren<engine::ParticleSystem>(true)) {
        p->Clear(false);
        p->Play(false);
    }
    if (point) {
        // Dark until the sequence takes over, which then fades it from 3 to 0.
        point->intensity = 0.0f;
        engine::Light* light = point;
        Sequence({Value(lightTime, 3.0f, 0.0f, [light](float i) { light->intensity = i; })});
    }
    Sequence({Delay(lifeTime), Finish([this] { Destroy(); })});
}

}  // namespace vantor::application::entities

/*
 * Blows a short gust of wind particles when the player's racer is boosted. The particle system
 * keeps playing at a rate of zero, and a tween raises and lowers the rate. Reset and boost events
 * both end the gust in progress first, so one tween at most drives the rate.
 */
#include "game/entities/effects/WindParticle.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "game/Events.hpp"
#include "game/generation/obstacles/RacerLookup.hpp"

namespace vantor::application::entities {

void WindParticle::Awake() {
    Node::Awake();
    particles = gameObject().GetComponentInChildren<engine::ParticleSystem>(true);
    OnReset();
}

void WindParticle::Subscribe() {
    Node::Subscribe();
    Events::Reset += framework::Method<&WindParticle::OnReset>(this);
    Events::CharacterBoosted += framework::Method<&WindParticle::OnCharacterBoosted>(this);
}

void WindParticle::Unsubscribe() {
    Node::Unsubscribe();
    Events::Reset -= framework::Method<&WindParticle::OnReset>(this);
    Events::CharacterBoosted -= framework::Method<&WindParticle::OnCharacterBoosted>(this);
}

void WindParticle::OnReset() {
    // Killed before the rate is cleared, or the tween would raise it again.
    gust_.Kill();
    if (!particles) return;
    particles->Clear();
    particles->emission.rateOverTime = 0.0f;
    // Played at rate zero, so a gust only has to change the rate.
    particles->Play();
}

float WindParticle::rate() const { return particles ? particles->emission.rateOverTime : 0.0f; }

void WindParticle::OnCharacterBoosted(Character* racer) {
    // Boosts of other racers are ignored.
    if (!particles || !generation::RacerLookup::IsPlayer(racer)) return;
    gust_.Kill();
    engine::ParticleSystem* ps = particles;
    auto set = [ps](float r) { ps->emission.rateOverTime = r; };
    gust_ = engine::Tweens::Sequence();
    // The rate climbs from 0 to 20 in 0.1 seconds and dies away over 1.5. A boost during a gust
    // starts again from 0.
    gust_.Append(engine::Tweens::Value(0.0f, peakRate, 0.1f, set)).Append(engine::Tweens::Value(peakRate, 0.0f, 1.5f, set));
    gust_.SetTarget(this);
}

}  // namespace vantor::application::entities

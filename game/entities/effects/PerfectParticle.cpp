/*
 * Scales the emission of grouped particle systems and fades it out after a perfect vault. Each
 * PerfectParticle remembers the authored rates of its systems; the container picks one group at
 * random, plays it and tweens its multiplier from 1 to 0. Reset brings all groups back to zero
 * emission.
 */
#include "game/entities/effects/PerfectParticle.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Random.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "game/Events.hpp"
#include "game/managers/SettingsManager.hpp"

namespace vantor::application::entities {

void PerfectParticle::Awake() {
    Node::Awake();
    myParticles = gameObject().GetComponentsInChildren<engine::ParticleSystem>(true);
    // The two rate lists run parallel to myParticles, one entry for each system in the same order;
    // SetEmissionMultiplier indexes all three together.
    particleDefaultDistanceEmissionRate.clear();
    particleDefaultTimeEmissionRate.clear();
    for (auto* p : myParticles) {
        particleDefaultDistanceEmissionRate.push_back(p->emission.rateOverDistanceMultiplier);
        particleDefaultTimeEmissionRate.push_back(p->emission.rateOverTimeMultiplier);
    }
}

// Works from the rates saved in Awake, not from the current ones, so a group can come back from
// zero: a saved rate of 10 becomes 0 at m 0 and 5 at m 0.5.
void PerfectParticle::SetEmissionMultiplier(float m) {
    for (size_t i = 0; i < myParticles.size(); ++i) {
        myParticles[i]->emission.rateOverDistanceMultiplier = particleDefaultDistanceEmissionRate[i] * m;
        myParticles[i]->emission.rateOverTimeMultiplier = particleDefaultTimeEmissionRate[i] * m;
    }
}

void PerfectParticle::PlayParticle() {
    for (auto* p : myParticles) p->Play(false);
}

void PerfectParticleContainer::Awake() {
    Node::Awake();
    particleSystems.clear();
    for (auto* p : gameObject().GetComponentsInChildren<PerfectParticle>(true)) particleSystems.push_back(p);
}

// Silences the groups before the first vault. This waits for Start because the multiplier needs
// the rates that each group saves in its Awake.
void PerfectParticleContainer::Start() {
    Node::Start();
    OnReset();
}

void PerfectParticleContainer::Subscribe() {
    Node::Subscribe();
    Events::PlayerPerfectSeriesChanged += framework::Method<&PerfectParticleContainer::OnPlayerPerfectSeriesChanged>(this);
    Events::Reset += framework::Method<&PerfectParticleContainer::OnReset>(this);
}

void PerfectParticleContainer::Unsubscribe() {
    Node::Unsubscribe();
    Events::PlayerPerfectSeriesChanged -= framework::Method<&PerfectParticleContainer::OnPlayerPerfectSeriesChanged>(this);
    Events::Reset -= framework::Method<&PerfectParticleContainer::OnReset>(this);
}

void PerfectParticleContainer::OnReset() {
    currentEmmisionMultiplier = 0.0f;
    for (auto* p : particleSystems) p->SetEmissionMultiplier(0.0f);
}

void PerfectParticleContainer::OnPlayerPerfectSeriesChanged(int series) {
    if (series <= 0 || particleSystems.empty()) return;
    // The index relies on Range leaving out its upper bound: with three groups it must give 0, 1
    // or 2.
    int i = engine::Random::Global().Range(0, static_cast<int>(particleSystems.size()));
    ActivateParticle(*particleSystems[static_cast<size_t>(i)]);
}

void PerfectParticleContainer::ActivateParticle(PerfectParticle& p) {
    // Used when the settings cannot be had and the lookup throws.
    float time = 1.2f;
    try {
        time = managers::SettingsManager::application().perfectParticleTime;
    } catch (...) {
    }
    p.PlayParticle();
    // Ends a fade still running on this group, or two tweens would write the same rates.
    p.StopTweens(false, false);
    PerfectParticle* target = &p;
    p.Sequence({p.Value(time, 1.0f, 0.0f, [target](float m) { target->SetEmissionMultiplier(m); })});
}

}  // namespace vantor::application::entities

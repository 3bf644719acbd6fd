#include "game/generation/obstacles/AnimatedObstacles.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "game/Events.hpp"
#include "game/entities/Cycler.hpp"

namespace vantor::application::generation {

namespace {
// The template marks the moment of a path with a point whose index the class knows:
// the last point of the first cycler is the "fallen"/"shown" instant.
void WireLastPoint(engine::GameObject& go, size_t pointIndex, std::function<void()> cb) {
    auto cyclers = go.GetComponentsInChildren<entities::Cycler>(true);
    if (cyclers.empty()) return;
    auto& pts = cyclers.front()->points;
    if (pointIndex < pts.size()) pts[pointIndex].onComplete = std::move(cb);
}
}  // namespace

void Guillotine::Awake() {
    Obstacle::Awake();
    particles = gameObject().GetComponentsInChildren<engine::ParticleSystem>(true);
    // Point 0 of the blade's path ends on the block.
    WireLastPoint(gameObject(), 0, [this] { OnGuillotineFallen(); });
}

void Guillotine::OnGuillotineFallen() {
    Events::GuillotineFallen.Call(this);
    for (auto* p : particles) p->Play(false);
}

void PendulumHammer1::Awake() {
    Obstacle::Awake();
    particle = gameObject().GetComponentInChildren<engine::ParticleSystem>(true);
    WireLastPoint(gameObject(), 0, [this] { OnHammerFallen(); });
}

void PendulumHammer1::OnHammerFallen() {
    if (particle) particle->Play();
    Events::GuillotineFallen.Call(this);
}

// The saw's path: rise, stay up, sink, stay down. It starts showing when the last point
// (down) ends and starts hiding when the stay up ends; each passes the next move's time.
void SawBig::Awake() {
    Obstacle::Awake();
    auto cyclers = gameObject().GetComponentsInChildren<entities::Cycler>(true);
    if (cyclers.empty() || cyclers.front()->points.size() < 3) return;
    entities::Cycler* c = cyclers.front();
    c->points.back().onComplete = [this, c] { OnSawStartShowing(c->points.front().time); };
    c->points[1].onComplete = [this, c] { OnSawStartHiding(c->points[2].time); };
}

void SawBig::OnSawStartShowing(float t) { Events::SawShown.Call(this, t); }
void SawBig::OnSawStartHiding(float t) { Events::SawHidden.Call(this, t); }

void SawSliding::OnCreate() {
    Obstacle::OnCreate();
    Events::SawShown.Call(this, 0.1f);
}

void SawSliding::OnDestroy() {
    Obstacle::OnDestroy();
    Events::SawDestroyed.Call(this);
}

// The spikes' path: up, stay, down, stay: shown when up ends, hidden when down ends.
void SpikesMoving::Awake() {
    Obstacle::Awake();
    WireLastPoint(gameObject(), 0, [this] { OnSpikeShown(); });
    WireLastPoint(gameObject(), 2, [this] { OnSpikeHidden(); });
}

void SpikesMoving::OnSpikeShown() { Events::SpikeShown.Call(this); }
void SpikesMoving::OnSpikeHidden() { Events::SpikeHidden.Call(this); }

}  // namespace vantor::application::generation

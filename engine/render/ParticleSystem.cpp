/*
 * Simulates particles on the CPU: Simulate picks and scales the time step, and Step ages and moves
 * the living particles, then works out how many are due and hands them to Emit. Play, Stop and
 * Clear mostly set playing_ and emitting_, which Step reads and also clears itself once a system
 * has run out. Emit builds the shape's matrix once, and EmitOne draws each particle's start values
 * from random_. Particles are stored in local or world space as main.simulationSpace says, and
 * particleToWorld and bounds() convert them.
 */
#include "engine/render/ParticleSystem.hpp"

#include "engine/render/RenderQuality.hpp"

#include <cmath>
#include <cstring>

#include "engine/core/GameObject.hpp"

namespace engine {
namespace {
// Each new system takes the next value, so systems differ from each other, yet creating them in
// the same order gives the same streams again.
uint64_t g_nextSeed = 0x5eed;

// Draws from the cube around the unit sphere and keeps the first point that falls inside, which
// spreads points evenly through the volume. About half the draws pass, so the fixed fallback is
// very rare. Points near the centre are refused because callers normalize the result.
Vector3 RandomInSphere(Random& r) {
    for (int i = 0; i < 16; ++i) {
        Vector3 p(r.Range(-1.0f, 1.0f), r.Range(-1.0f, 1.0f), r.Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f && glm::dot(p, p) > 1e-6f) return p;
    }
    return {0, 0, 1};
}
}  // namespace

// Expects keys in ascending time. With keys at 0.2 and 0.6, t = 0.3 gives f = 0.1 / 0.4 = 0.25, a
// quarter of the way to the second colour. Keys less than 1e-6 apart take the later colour instead
// of dividing by almost nothing.
Color Gradient::Evaluate(float t) const {
    if (keys.empty()) return Color::White();
    if (t <= keys.front().time) return keys.front().color;
    for (size_t i = 1; i < keys.size(); ++i)
        if (t <= keys[i].time) {
            float span = keys[i].time - keys[i - 1].time;
            float f = span > 1e-6f ? (t - keys[i - 1].time) / span : 1.0f;
            return Color::Lerp(keys[i - 1].color, keys[i].color, f);
        }
    return keys.back().color;
}

Gradient Gradient::FadeOut(const Color& c) { return Gradient{{{0.0f, c}, {1.0f, c.WithAlpha(0.0f)}}}; }

ParticleSystem::ParticleSystem() : Renderer(/*simulates=*/true) {
    shadowCastingMode = ShadowCastingMode::Off;
    random_.Seed(g_nextSeed++);
}

void ParticleSystem::OnLiveChanged(bool live) {
    Renderer::OnLiveChanged(live);
    if (live) {
        // A seed set by the user restarts the stream each time the system goes live, so the run
        // repeats; with 0 the stream carries on from the constructor's seed.
        if (main.randomSeed) random_.Seed(main.randomSeed);
        // Forgets the old position, so a move made while not live does not count as distance
        // travelled.
        havePosition_ = false;
        if (main.playOnAwake) Restart();
    } else {
        playing_ = emitting_ = false;
        particles_.clear();
    }
}

namespace {
// The systems below one being played, stopped or cleared with its children: a list kept
// for every such call (the children are called without theirs, so it is never in use twice).
std::vector<ParticleSystem*>& Below(ParticleSystem& system) {
    static std::vector<ParticleSystem*> found;
    found.clear();
    system.gameObject().GetComponentsInChildren(found);
    return found;
}
}  // namespace

void ParticleSystem::Restart() {
    particles_.clear();
    time_ = 0;
    emitAccumulator_ = distanceAccumulator_ = 0;
    playing_ = emitting_ = true;
}

// Living particles are kept, unlike in Restart. A system that is already playing and emitting is
// left alone, and one that only stopped emitting resumes at its current time; time_ returns to 0
// only after a full stop.
void ParticleSystem::Play(bool withChildren) {
    if (!playing_ || !emitting_) {
        if (!playing_) time_ = 0;
        playing_ = emitting_ = true;
        emitAccumulator_ = 0;
    }
    if (withChildren) {
        for (auto* p : Below(*this))
            if (p != this) p->Play(false);
    }
}

// Without clear, playing_ stays true so the remaining particles count as playing; Step drops it
// once the last one dies.
void ParticleSystem::Stop(bool withChildren, bool clear) {
    emitting_ = false;
    if (clear) {
        particles_.clear();
        playing_ = false;
    }
    if (withChildren)
        for (auto* p : Below(*this))
            if (p != this) p->Stop(false, clear);
}

void ParticleSystem::Clear(bool withChildren) {
    particles_.clear();
    if (withChildren)
        for (auto* p : Below(*this))
            if (p != this) p->Clear(false);
}

Matrix4 ParticleSystem::particleToWorld() const {
    return main.simulationSpace == ParticleSpace::Local ? transform().localToWorldMatrix() : Matrix4(1.0f);
}

void ParticleSystem::Emit(int count) {
    // Rotates first, then moves by the shape's offset. In world space the system's transform is
    // baked in at birth, so particles stay behind when the system moves; in local space they
    // follow it.
    Matrix4 shapeToSystem = glm::translate(Matrix4(1.0f), shape.position) * glm::mat4_cast(math::Euler(shape.rotation));
    // Shape space to the space particles live in.
    Matrix4 m = main.simulationSpace == ParticleSpace::World ? transform().localToWorldMatrix() * shapeToSystem
                                                             : shapeToSystem;
    for (int i = 0; i < count; ++i) EmitOne(m);
}

void ParticleSystem::EmitOne(const Matrix4& shapeTo) {
    // A full system drops new particles and leaves the living ones untouched.
    if (static_cast<int>(particles_.size()) >= main.maxParticles) return;
    Random& r = random_;
    Vector3 pos(0.0f), dir(0, 0, 1);
    if (shape.enabled) {
        float thick = math::Clamp01(shape.radiusThickness);
        switch (shape.type) {
            case ParticleShape::Sphere: {
                Vector3 p = RandomInSphere(r);
                Vector3 n = math::Normalize(p);
                // Only the direction of the random point is used. The distance runs inwards from
                // the surface: radius 2 with thickness 0.25 gives 1.5 to 2.
                float d = 1.0f - thick * r.Value();
                pos = n * (shape.radius * d);
                dir = n;
                break;
            }
            case ParticleShape::Cone: {
                float a = r.Range(0.0f, 2.0f * math::Pi);
                // The square root spreads points evenly over the disc's area; a plain random
                // radius would crowd the centre. Thickness 0 keeps d at 1, on the rim.
                float d = std::sqrt(1.0f - thick * r.Value());
                Vector2 disk(std::cos(a) * d, std::sin(a) * d);
                pos = Vector3(disk * shape.radius, 0.0f);
                // The angle stops at 89 because the tangent runs off to infinity at 90. The lean
                // grows with the distance from the axis: with angle 45 a particle at the centre
                // goes straight along +z and one on the rim leans by 45 degrees.
                float spread = std::tan(std::clamp(shape.angle, 0.0f, 89.0f) * math::Deg2Rad);
                // With no base radius the cone still spreads: pick a direction in it.
                Vector2 lean = shape.radius > 1e-5f ? disk : Vector2(std::cos(a), std::sin(a)) * std::sqrt(r.Value());
                dir = math::Normalize(Vector3(lean * spread, 1.0f));
                break;
            }
            case ParticleShape::Box:
                pos = Vector3(r.Range(-0.5f, 0.5f), r.Range(-0.5f, 0.5f), r.Range(-0.5f, 0.5f)) * shape.boxSize;
                dir = {0, 0, 1};
                break;
            case ParticleShape::Mesh:
                if (shape.mesh && !shape.mesh->indices().empty()) {
                    const auto& idx = shape.mesh->indices();
                    const auto& v = shape.mesh->vertices();
                    // The triangle is picked by index, without weighing its area.
                    size_t tri = static_cast<size_t>(r.Range(0, static_cast<int>(idx.size() / 3)));
                    float u = r.Value(), w = r.Value();
                    // Folds the far half of the parallelogram back onto the triangle: u = 0.8, w =
                    // 0.6 becomes 0.2 and 0.4.
                    if (u + w > 1) {
                        u = 1 - u;
                        w = 1 - w;
                    }
                    const MeshVertex& a = v[idx[tri * 3]];
                    const MeshVertex& b = v[idx[tri * 3 + 1]];
                    const MeshVertex& c = v[idx[tri * 3 + 2]];
                    pos = a.position + (b.position - a.position) * u + (c.position - a.position) * w;
                    dir = a.normal;
                }
                break;
        }
    }
    Particle p;
    p.position = Vector3(shapeTo * Vector4(pos, 1.0f));
    // The 0 in w leaves translation out of the direction, and normalizing afterwards keeps the
    // transform's scale from changing the start speed.
    p.velocity = math::Normalize(Vector3(shapeTo * Vector4(dir, 0.0f))) * main.startSpeed.Pick(r);
    p.lifetime = std::max(main.startLifetime.Pick(r), 1e-3f);
    p.size = main.startSize.Pick(r);
    p.rotation = main.startRotation.Pick(r);
    p.angularVelocity = rotationOverLifetime.enabled ? rotationOverLifetime.angularVelocity.Pick(r) : 0.0f;
    p.color = main.startColor.Pick(r);
    p.axis = math::Normalize(RandomInSphere(r));
    particles_.push_back(p);
}

void ParticleSystem::Simulate(float deltaTime, float unscaledDeltaTime) {
    Step((main.useUnscaledTime ? unscaledDeltaTime : deltaTime) * main.simulationSpeed);
}

void ParticleSystem::Step(float dt) {
    if (dt <= 0) return;
    // Age and move what exists first, so particles born this step start fresh.
    Vector3 gravity(0.0f, -9.81f * main.gravityModifier, 0.0f);
    Vector3 g = gravity;
    // Only particles already alive feel it: an empty system takes no inverse, nor one
    // whose transform has not changed since the last.
    if (main.simulationSpace == ParticleSpace::Local && !particles_.empty()) {
        const Transform& t = transform();
        if (uint64_t stamp = t.changeStamp(); stamp != localGravityStamp_ ||
                                              std::memcmp(&gravity, &localGravityFrom_, sizeof gravity) != 0) {
            // The inverse also undoes scale: under a uniform scale of 2 the local pull is 4.905,
            // which is 9.81 again once particles are carried to world space.
            localGravity_ = Vector3(glm::inverse(t.localToWorldMatrix()) * Vector4(gravity, 0.0f));
            localGravityFrom_ = gravity;
            localGravityStamp_ = stamp;
        }
        g = localGravity_;
    }
    // Drag 2 with dt 0.1 keeps 0.8 of the speed. The clamp makes a long step stop the particle
    // instead of reversing it.
    float dragK = std::max(0.0f, 1.0f - main.drag * dt);
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last particle fills the gap and i stays put, so the moved one is handled next.
            // This is cheap but does not keep the particles in order.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.velocity = (p.velocity + g * dt) * dragK;
        p.position += p.velocity * dt;
        p.rotation += p.angularVelocity * dt;
        ++i;
    }

    Vector3 here = transform().position();
    // Tracked before the early return below, so distance covered while not emitting is not saved
    // up and released later.
    float moved = havePosition_ ? math::Distance(here, lastPosition_) : 0.0f;
    lastPosition_ = here;
    havePosition_ = true;
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
    if (!playing_ || !emitting_) return;

    float before = time_;
    time_ += dt;
    int toEmit = 0;
    if (emission.enabled) {
        // Lower quality presets thin the continuous emission; bursts keep their shape.
        float density = std::clamp(RenderQuality::Current().particleDensity, 0.0f, 1.0f);
        emitAccumulator_ += emission.rateOverTime * emission.rateOverTimeMultiplier * dt * density;
        distanceAccumulator_ += emission.rateOverDistance * emission.rateOverDistanceMultiplier * moved * density;
        // The whole part is emitted and the fraction carried over. At rate 10, full density and dt
        // 0.016 each step adds 0.16, so the seventh reaches 1.12, emits one and keeps 0.12.
        int n = static_cast<int>(emitAccumulator_);
        emitAccumulator_ -= float(n);
        int d = static_cast<int>(distanceAccumulator_);
        distanceAccumulator_ -= float(d);
        toEmit += n + d;
        for (const ParticleBurst& b : emission.bursts)
            for (int c = 0; c < std::max(b.cycles, 1); ++c) {
                float t = b.time + float(c) * b.interval;
                // The window includes its start and excludes its end, so a burst on the border of
                // two steps fires once, and one at time 0 fires in the first step.
                if (t >= before && t < time_ && t < main.duration) toEmit += b.count;
            }
    }
    if (toEmit > 0) Emit(toEmit);
    if (time_ >= main.duration) {
        if (main.looping) {
            // With duration 5, a step from 4.9 to 5.1 wraps to 0.1. Bursts before 0.1 have to fire
            // here, since the next step's window starts at 0.1.
            time_ = std::fmod(time_, std::max(main.duration, 1e-3f));
            // Bursts of the new cycle that fall inside the wrapped part of this step.
            if (emission.enabled)
                for (const ParticleBurst& b : emission.bursts)
                    for (int c = 0; c < std::max(b.cycles, 1); ++c) {
                        float t = b.time + float(c) * b.interval;
                        if (t < time_) Emit(b.count);
                    }
        } else {
            emitting_ = false;
        }
    }
    if (!emitting_ && particles_.empty()) playing_ = false;
}

Bounds ParticleSystem::bounds() const {
    Matrix4 m = particleToWorld();
    // An empty system still has a place: a box of no size at its own position.
    if (particles_.empty()) return Bounds(transform().position(), Vector3(0.0f));
    Vector3 p0 = Vector3(m * Vector4(particles_[0].position, 1.0f));
    Vector3 mn = p0, mx = p0;
    float maxSize = 0;
    for (const Particle& p : particles_) {
        Vector3 w = Vector3(m * Vector4(p.position, 1.0f));
        mn = glm::min(mn, w);
        mx = glm::max(mx, w);
        maxSize = std::max(maxSize, p.size);
    }
    // Positions are particle centres, so the box grows by half the largest size on each side.
    return Bounds::FromMinMax(mn - Vector3(maxSize * 0.5f), mx + Vector3(maxSize * 0.5f));
}

}  // namespace engine

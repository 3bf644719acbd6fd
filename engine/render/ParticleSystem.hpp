#pragma once
// Particle systems: dust, bursts, sparks, streaks. Particles are born by rate over
// time, rate over distance and timed bursts, from a sphere, cone, box or mesh shape,
// with start lifetime, speed, size, colour and rotation drawn from ranges; gravity,
// drag, colour, size and spin over their life; in world or local space. Drawn as
// camera-facing quads or as small meshes (cubes, shards).
//
// Shapes emit along the shape's +z (cone, box) or outwards (sphere, mesh); the cone's
// base circle lies in the shape's xy plane. Speeds are units per second.
// Simulation is deterministic: each system draws from its own seeded random stream.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Random.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/Renderer.hpp"

namespace engine {

struct FloatRange {
    float min = 0, max = 0;
    FloatRange() = default;
    FloatRange(float v) : min(v), max(v) {}  // NOLINT: a constant reads as a range
    FloatRange(float a, float b) : min(a), max(b) {}
    float Pick(Random& r) const { return max > min ? r.Range(min, max) : min; }
};

struct ColorRange {
    Color min = Color::White(), max = Color::White();
    ColorRange() = default;
    ColorRange(Color c) : min(c), max(c) {}  // NOLINT
    ColorRange(Color a, Color b) : min(a), max(b) {}
    Color Pick(Random& r) const { return min == max ? min : Color::Lerp(min, max, r.Value()); }
};

// Colour keys over 0..1; between keys the colour is linear, outside it clamps.
struct Gradient {
    struct Key {
        float time = 0;
        Color color = Color::White();
    };
    std::vector<Key> keys;
    Color Evaluate(float t) const;
    // Full colour fading to transparent.
    static Gradient FadeOut(const Color& c = Color::White());
};

struct ParticleBurst {
    float time = 0;
    int count = 10;
    int cycles = 1;
    float interval = 0.01f;
};

enum class ParticleShape : uint8_t { Sphere,
                                     Cone,
                                     Box,
                                     Mesh };
enum class ParticleSpace : uint8_t { Local,
                                     World };
enum class ParticleRenderMode : uint8_t { Billboard,
                                          Mesh };

class ParticleSystem : public Renderer {
public:
    void VisitFields(FieldVisitor& v) override;
    struct Main {
        float duration = 5;
        bool looping = true;
        bool playOnAwake = true;
        FloatRange startLifetime{1.0f};
        FloatRange startSpeed{5.0f};
        FloatRange startSize{1.0f};
        FloatRange startRotation{0.0f};  // degrees
        ColorRange startColor;
        float gravityModifier = 0;  // times 9.81 downwards
        float drag = 0;             // fraction of speed lost per second
        ParticleSpace simulationSpace = ParticleSpace::Local;
        int maxParticles = 1000;
        float simulationSpeed = 1;
        bool useUnscaledTime = false;
        uint64_t randomSeed = 0;  // 0 = one drawn from the systems' shared counter
    } main;
    struct Emission {
        bool enabled = true;
        float rateOverTime = 10;
        float rateOverTimeMultiplier = 1;
        float rateOverDistance = 0;  // per unit the system moves
        float rateOverDistanceMultiplier = 1;
        std::vector<ParticleBurst> bursts;
    } emission;
    struct Shape {
        bool enabled = true;
        ParticleShape type = ParticleShape::Cone;
        float radius = 1;
        float angle = 25;           // cone half-angle, degrees
        float radiusThickness = 1;  // 1 fills the volume, 0 emits from the surface
        Vector3 boxSize{1.0f};
        std::shared_ptr<Mesh> mesh;
        Vector3 position{0.0f};
        Vector3 rotation{0.0f};  // Euler degrees
    } shape;
    struct ColorOverLifetime {
        bool enabled = false;
        Gradient color;
    } colorOverLifetime;
    struct SizeOverLifetime {
        bool enabled = false;
        float start = 1, end = 0;  // multipliers of the start size
    } sizeOverLifetime;
    struct RotationOverLifetime {
        bool enabled = false;
        FloatRange angularVelocity{0.0f};  // degrees per second
    } rotationOverLifetime;

    ParticleRenderMode renderMode = ParticleRenderMode::Billboard;
    std::shared_ptr<Mesh> renderMesh;  // for ParticleRenderMode::Mesh

    struct Particle {
        Vector3 position{0.0f};
        Vector3 velocity{0.0f};
        Vector3 axis{0, 0, 1};
        Color color = Color::White();
        float age = 0, lifetime = 1;
        float size = 1, rotation = 0, angularVelocity = 0;
    };

    ParticleSystem();
    std::string_view TypeName() const override { return "ParticleSystem"; }
    Kind kind() const override { return Kind::Particles; }

    void Play(bool withChildren = true);
    // Stops emitting; living particles finish their lives unless `clear`.
    void Stop(bool withChildren = true, bool clear = false);
    void Clear(bool withChildren = true);
    // Emits `count` particles now, playing or not.
    void Emit(int count);
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return playing_ && emitting_; }
    // Stopped and every particle gone.
    bool isStopped() const { return !playing_ && particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    float time() const { return time_; }
    const std::vector<Particle>& particles() const { return particles_; }
    // Switches emission on or off without stopping the system (running dust).
    void SetEmission(bool on) { emission.enabled = on; }

    void Simulate(float deltaTime, float unscaledDeltaTime) override;
    // Advances by `seconds` at once (tests, prewarming).
    void Advance(float seconds) { Step(seconds); }
    Bounds bounds() const override;

    // Particle positions in world space (local-space systems carry them through the
    // transform).
    Matrix4 particleToWorld() const;

protected:
    void OnLiveChanged(bool live) override;

private:
    void Step(float dt);
    void EmitOne(const Matrix4& shapeToWorld);
    void Restart();

    std::vector<Particle> particles_;
    Random random_;
    float time_ = 0;
    float emitAccumulator_ = 0, distanceAccumulator_ = 0;
    Vector3 lastPosition_{0.0f};
    bool havePosition_ = false;
    // Gravity in local space, as of the transform's change stamp and the world gravity
    // it was turned from (stamps start at 1: the first step computes it).
    Vector3 localGravity_{0.0f}, localGravityFrom_{0.0f};
    uint64_t localGravityStamp_ = 0;
    bool playing_ = false, emitting_ = false;
};

}  // namespace engine

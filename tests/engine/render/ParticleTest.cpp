// Particle emission and motion, trails and skinning: what runs headless too.
#include <gtest/gtest.h>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/Primitives.hpp"
#include "engine/render/SkinnedMeshRenderer.hpp"
#include "engine/render/TrailRenderer.hpp"

namespace engine {
namespace {

// Creates the object inactive, so a test can finish its settings before SetActive(true) starts the
// system. With no emission rate and a 10 s lifetime, particles appear only when a test asks for
// them and none dies during the short runs unless the test lowers the lifetime.
ParticleSystem& MakeSystem(World& w, const char* name = "P") {
    GameObject& go = w.CreateObject(name, nullptr, false);
    auto& ps = go.AddComponent<ParticleSystem>();
    // A fixed seed makes every run draw the same random values.
    ps.main.randomSeed = 7;
    ps.main.startLifetime = 10.0f;
    ps.emission.rateOverTime = 0;
    return ps;
}

void RunFor(ParticleSystem& ps, float seconds, float step = 1.0f / 60.0f) {
    // The small margin stops an extra step when the summed float time ends just short of the
    // target; 0.5 s should take 30 steps, not 31.
    for (float t = 0; t < seconds - 1e-5f; t += step) ps.Advance(step);
}

TEST(Particles, RateOverTimeAndBurstsEmitTheAskedCounts) {
    World w;
    auto& ps = MakeSystem(w);
    ps.emission.rateOverTime = 30;
    // Bursts of 12, three times from 0.5 s on at 0.1 s spacing, so all 36 are out before the run
    // ends at 1 s.
    ps.emission.bursts = {{0.5f, 12, 3, 0.1f}};
    ps.gameObject().SetActive(true);  // plays on awake
    EXPECT_TRUE(ps.isPlaying());
    RunFor(ps, 1.0f);
    // 30 from the rate and 12 * 3 = 36 from the bursts; the 10 s lifetime means none has died yet.
    EXPECT_EQ(ps.particleCount(), 30 + 36);
}

// The three runs end at about 0.2, 0.4 and 0.6 s: before the 0.25 s lifetime is over, after it,
// and after the 0.5 s duration, when a system that doesn't loop must have stopped by itself.
TEST(Particles, LifetimeEndsParticlesAndANonLoopingSystemStops) {
    World w;
    auto& ps = MakeSystem(w);
    ps.main.looping = false;
    ps.main.duration = 0.5f;
    ps.main.startLifetime = 0.25f;
    ps.emission.bursts = {{0.0f, 5}};
    ps.gameObject().SetActive(true);
    RunFor(ps, 0.2f);
    EXPECT_EQ(ps.particleCount(), 5);
    RunFor(ps, 0.2f);
    EXPECT_EQ(ps.particleCount(), 0);
    RunFor(ps, 0.2f);
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_TRUE(ps.isStopped());
}

TEST(Particles, StopKeepsLivingParticlesClearRemovesThemEmissionSwitchPauses) {
    World w;
    auto& ps = MakeSystem(w);
    ps.emission.rateOverTime = 60;
    ps.gameObject().SetActive(true);
    RunFor(ps, 0.5f);
    int n = ps.particleCount();
    // 60 a second for half a second is 30; one more or less is allowed for rounding in the summed
    // steps.
    EXPECT_NEAR(n, 30, 1);
    ps.SetEmission(false);
    RunFor(ps, 0.5f);
    EXPECT_EQ(ps.particleCount(), n);
    // Emission goes back on before Stop, so that the unchanged count below is due to Stop and not
    // to the switch.
    ps.SetEmission(true);
    ps.Stop();
    RunFor(ps, 0.5f);
    EXPECT_EQ(ps.particleCount(), n) << "stopped: no new ones, the old live on";
    ps.Clear();
    EXPECT_EQ(ps.particleCount(), 0);
    ps.Play();
    RunFor(ps, 0.5f);
    EXPECT_GT(ps.particleCount(), 0);
    ps.gameObject().SetActive(false);
    EXPECT_EQ(ps.particleCount(), 0) << "deactivating clears";
}

TEST(Particles, MaxParticlesCapsAndRangesHold) {
    World w;
    auto& ps = MakeSystem(w);
    ps.main.maxParticles = 20;
    ps.main.startSize = {0.5f, 1.5f};
    ps.main.startSpeed = {2.0f, 4.0f};
    ps.main.startRotation = {10.0f, 20.0f};
    ps.main.startColor = ColorRange(Color(1, 0, 0, 1), Color(0, 0, 1, 1));
    ps.gameObject().SetActive(true);
    // The rate is 0, so these are the only particles. Nothing is advanced afterwards, so the loop
    // sees the values exactly as they were drawn.
    ps.Emit(100);
    ASSERT_EQ(ps.particleCount(), 20);
    for (const auto& p : ps.particles()) {
        EXPECT_GE(p.size, 0.5f);
        EXPECT_LE(p.size, 1.5f);
        float speed = glm::length(p.velocity);
        EXPECT_GE(speed, 2.0f - 1e-4f);
        EXPECT_LE(speed, 4.0f + 1e-4f);
        EXPECT_GE(p.rotation, 10.0f);
        // Any mix of pure red and pure blue has no green, so a green part would mean the colour
        // was not drawn between the two ends.
        EXPECT_NEAR(p.color.g, 0.0f, 1e-6f);
    }
}

TEST(Particles, ShapesPlaceAndAimParticles) {
    World w;
    auto& ps = MakeSystem(w);
    // The aim is read from the velocity, so it must not be zero.
    ps.main.startSpeed = 1.0f;
    ps.gameObject().SetActive(true);
    struct Case {
        ParticleShape shape;
        float maxAngleFromZ;  // degrees; 180 = any direction
    };
    for (Case c : {Case{ParticleShape::Cone, 25.0f}, Case{ParticleShape::Box, 0.0f}, Case{ParticleShape::Sphere, 180.0f}}) {
        // The same system serves each case, so particles of the previous shape have to go or they
        // would be held to the new limits.
        ps.Clear();
        ps.shape.type = c.shape;
        ps.shape.radius = 2.0f;
        ps.shape.angle = 25.0f;
        ps.shape.boxSize = {1, 2, 3};
        ps.Emit(200);
        for (const auto& p : ps.particles()) {
            // Angle from the emitter's forward axis, +Z. The box sends particles straight along
            // it, the cone within its 25 degrees.
            float angle = math::Angle(p.velocity, {0, 0, 1});
            EXPECT_LE(angle, c.maxAngleFromZ + 0.1f);
            if (c.shape == ParticleShape::Sphere) {
                EXPECT_LE(glm::length(p.position), 2.0f + 1e-4f);
                EXPECT_GT(glm::dot(p.position, p.velocity), -1e-4f) << "outwards";
            }
            if (c.shape == ParticleShape::Box) {
                // Box sizes are full extents, so a depth of 3 reaches 1.5 to each side.
                EXPECT_LE(std::abs(p.position.z), 1.5f + 1e-4f);
            }
        }
    }
    ps.Clear();
    ps.shape.type = ParticleShape::Mesh;
    ps.shape.mesh = Primitives::Box({2, 2, 2});
    ps.Emit(50);
    // On the surface of a cube from -1 to 1 the largest absolute coordinate is exactly 1; a point
    // inside the volume would give less.
    for (const auto& p : ps.particles()) EXPECT_NEAR(std::max({std::abs(p.position.x), std::abs(p.position.y), std::abs(p.position.z)}), 1.0f, 1e-4f);
}

TEST(Particles, GravityAndSpaceDecideHowParticlesMove) {
    World w;
    auto& local = MakeSystem(w, "Local");
    auto& world = MakeSystem(w, "World");
    world.main.simulationSpace = ParticleSpace::World;
    for (ParticleSystem* ps : {&local, &world}) {
        // Without a start speed, gravity alone decides the motion.
        ps->main.startSpeed = 0.0f;
        ps->main.gravityModifier = 1.0f;
        ps->gameObject().SetActive(true);
        ps->Emit(1);
    }
    // One second of free fall gives about -9.81 in speed and -4.9 in height. The world-space
    // system is not advanced, so its particle stays at the origin where it was emitted.
    RunFor(local, 1.0f);
    EXPECT_NEAR(local.particles()[0].velocity.y, -9.81f, 0.05f);
    EXPECT_LT(local.particles()[0].position.y, -4.0f);
    // Moving the emitter carries local particles along but leaves world ones behind.
    local.transform().SetPosition({10, 0, 0});
    world.transform().SetPosition({10, 0, 0});
    // Bounds are read without another Advance, so they have to take in the emitter's new position
    // at once.
    EXPECT_GT(local.bounds().center.x, 9.0f);
    EXPECT_LT(world.bounds().center.x, 1.0f);
}

TEST(Particles, SameSeedSameParticles) {
    World w;
    auto& a = MakeSystem(w, "A");
    auto& b = MakeSystem(w, "B");
    // Each system runs its whole half second alone. Random numbers drawn from a shared source
    // would therefore differ between the two.
    for (ParticleSystem* ps : {&a, &b}) {
        ps->main.startSpeed = {1.0f, 5.0f};
        ps->emission.rateOverTime = 50;
        ps->gameObject().SetActive(true);
        RunFor(*ps, 0.5f);
    }
    ASSERT_EQ(a.particleCount(), b.particleCount());
    // Compared exactly, not within a tolerance: equal seeds, settings and steps must repeat the
    // same arithmetic.
    for (int i = 0; i < a.particleCount(); ++i) EXPECT_EQ(a.particles()[size_t(i)].velocity, b.particles()[size_t(i)].velocity);
}

TEST(Trails, GrowWithMovementDropOldPointsAndClear) {
    World w;
    GameObject& go = w.CreateObject("Tip");
    auto& trail = go.AddComponent<TrailRenderer>();
    trail.time = 0.5f;
    trail.minVertexDistance = 0.5f;
    // Moves from z 0 to 2.25 in quarter units, passing 0, 0.5, 1, 1.5 and 2. Only 0.45 s lie
    // between the first and last step, less than the 0.5 s life of a point, so none has expired.
    for (int i = 0; i < 10; ++i) {
        go.transform().SetPosition({0, 0, float(i) * 0.25f});
        trail.Simulate(0.05f, 0.05f);
    }
    EXPECT_EQ(trail.positionCount(), 5) << "a point each half unit";
    // A full second without movement, twice the life of a point.
    for (int i = 0; i < 20; ++i) trail.Simulate(0.05f, 0.05f);
    EXPECT_EQ(trail.positionCount(), 1) << "standing still: only the head point stays";
    trail.emitting = false;
    // With emitting off no head point is kept up, and one step longer than the trail time removes
    // the rest.
    trail.Simulate(1.0f, 1.0f);
    EXPECT_EQ(trail.positionCount(), 0);
    trail.emitting = true;
    trail.Simulate(0.05f, 0.05f);
    trail.Clear();
    EXPECT_EQ(trail.positionCount(), 0);
}

TEST(Skinning, VerticesFollowTheirBonesByWeight) {
    World w;
    auto mesh = std::make_shared<Mesh>("Limb");
    mesh->vertices() = {{{0, 0, 0}}, {{0, 1, 0}}, {{0, 2, 0}}};
    mesh->indices() = {0, 1, 2};
    // An untouched BoneWeight is bound fully to bone 0 through its first slot. That is why root
    // needs no setup and tip only changes its first index.
    BoneWeight root, mid, tip;
    mid.index[1] = 1;
    mid.weight[0] = 0.5f;
    mid.weight[1] = 0.5f;
    tip.index[0] = 1;
    mesh->boneWeights() = {root, mid, tip};
    // Bind poses take a vertex from mesh space into the space of its resting bone. The knee rests
    // at height 1, so the vertex at height 2 becomes height 1 there, and the unmoved bone brings
    // it back to 2.
    mesh->bindposes() = {Matrix4(1.0f), glm::translate(Matrix4(1.0f), Vector3(0, -1, 0))};
    mesh->Changed();

    GameObject& go = w.CreateObject("Racer");
    GameObject& b0 = w.CreateObject("Hip", &go.transform());
    GameObject& b1 = w.CreateObject("Knee", &b0.transform());
    b1.transform().SetLocalPosition({0, 1, 0});
    auto& smr = go.AddComponent<SkinnedMeshRenderer>();
    smr.SetSharedMesh(mesh);
    // The order matters: a vertex's bone index selects from this list and from the bind poses
    // alike.
    smr.bones = {&b0.transform(), &b1.transform()};
    ASSERT_TRUE(smr.skinned());
    EXPECT_NEAR(smr.SkinnedMesh().vertices()[2].position.y, 2.0f, 1e-5f) << "bind pose";

    // Moves only the knee, by 1 along x. The vertices follow by their knee weights of 0, 0.5 and
    // 1, which are the x values expected below.
    b1.transform().SetLocalPosition({1, 1, 0});
    const Mesh& s = smr.SkinnedMesh();
    EXPECT_NEAR(s.vertices()[0].position.x, 0.0f, 1e-5f);
    EXPECT_NEAR(s.vertices()[1].position.x, 0.5f, 1e-5f) << "half on each bone";
    EXPECT_NEAR(s.vertices()[2].position.x, 1.0f, 1e-5f);
    // Bounds must come from the posed vertices; the mesh at rest has no width at all.
    EXPECT_NEAR(smr.bounds().max().x, 1.0f, 1e-5f);
}

TEST(RendererBounds, FollowTheTransformAndVisibilityFollowsEnabled) {
    World w;
    GameObject& go = w.CreateObject("Plank");
    go.transform().SetPosition({0, 1, 5});
    go.transform().SetLocalScale({2, 3, 1});
    // A unit box, so the bounds should measure exactly the object's scale.
    auto& r = AddMeshRenderer(go, Primitives::Box({1, 1, 1}));
    EXPECT_NEAR(r.bounds().size().x, 2.0f, 1e-5f);
    EXPECT_NEAR(r.bounds().size().y, 3.0f, 1e-5f);
    EXPECT_NEAR(r.bounds().center.z, 5.0f, 1e-5f);
    // A quarter turn about y lays the 2 unit side along z, where the box was 1 deep before.
    go.transform().SetEulerAngles({0, 90, 0});
    EXPECT_NEAR(r.bounds().size().z, 2.0f, 1e-4f);
    EXPECT_TRUE(r.isActiveAndEnabled());
    r.SetEnabled(false);
    EXPECT_FALSE(r.isActiveAndEnabled());
}

}  // namespace
}  // namespace engine

/*
 * Builds an animated outdoor scene in code and hands back its camera, player and root. Place puts
 * most meshes under the root object, and small behaviours then spin, run, flicker and follow from
 * frame to frame. Ambient colours, the sun, global shader values and asset search roots are shared
 * static state, not part of the world, so they outlast it unless reset. Order matters in a few
 * places: search roots come before the first Find, the player before the camera, and the camera
 * before the sky card that hangs from it.
 */
#include "tests/screens/RenderDemo.hpp"

#include "engine/core/Behaviour.hpp"
#include "engine/core/Time.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/LineRenderer.hpp"
#include "engine/render/MeshLibrary.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/Primitives.hpp"
#include "engine/render/RenderSettings.hpp"
#include "engine/render/Shader.hpp"
#include "engine/render/TrailRenderer.hpp"

namespace engine {
namespace {

// The parse result is ignored, so a mistyped colour raises no error here; the callers pass
// literals.
Color Hex(const char* h) {
    Color c;
    Color::TryParseHex(h, c);
    return c;
}

// Turns its object at a fixed rate in degrees per second. Scaling by the frame time keeps the rate
// the same at any frame rate: 400 degrees per second is about 6.7 degrees in a 1/60 s frame.
class Spin : public Behaviour {
public:
    explicit Spin(Vector3 degreesPerSecond) : speed_(degreesPerSecond) {}
    void Update() override { transform().Rotate(speed_ * Time::deltaTime()); }

private:
    Vector3 speed_;
};

// Runs forward with a little bounce, like a racer mid-stride.
class Jog : public Behaviour {
public:
    Jog(float speed, float phase) : speed_(speed), phase_(phase) {}
    // Update sets the position outright instead of adding to it, so the starting place is
    // remembered here. The object must be in position before Start runs.
    void Start() override { base_ = transform().localPosition(); }
    void Update() override {
        t_ += Time::deltaTime();
        // The absolute value turns the sine into hops between 0 and 0.12, so the racer never dips
        // below its starting height. The phase keeps racers from hopping and swaying in step.
        float bounce = std::abs(std::sin((t_ + phase_) * 9.0f)) * 0.12f;
        float sway = std::sin((t_ + phase_) * 2.6f) * 0.9f;
        // Forward travel depends on elapsed time alone: at speed 6 the player goes from z 2 to z 8
        // in one second. Nothing here looks at the platforms, so a racer keeps its height over a
        // gap.
        transform().SetLocalPosition(base_ + Vector3(sway, bounce, speed_ * t_));
    }

private:
    float speed_, phase_, t_ = 0;
    Vector3 base_{0.0f};
};

// Keeps a fixed offset from a target, looking a little ahead of it.
class Follow : public Behaviour {
public:
    Follow(Transform& target, Vector3 offset, Vector3 look) : target_(target), offset_(offset), look_(look) {}
    // Jog moves the target in Update, so the camera reads it in the late step to use the position
    // of the same frame.
    void LateUpdate() override {
        Vector3 p = target_.position();
        // Dropping the height keeps the racer's bounce from shaking the camera; sway and forward
        // motion still carry over.
        p.y = 0;
        transform().SetPosition(p + offset_);
        transform().LookAt(p + look_);
    }

private:
    // Held by reference and not owned, so the target has to outlive this component.
    Transform& target_;
    Vector3 offset_, look_;
};

// Laser flicker: what game code does to a point light's intensity.
class Flicker : public Behaviour {
public:
    explicit Flicker(Light& l) : light_(l) {}
    void Update() override {
        t_ += Time::deltaTime();
        // The product of the two sines stays within -1 and 1, so the intensity moves between 1.0
        // and 1.8 and never reaches dark. Two unrelated rates keep the pulse from looking regular.
        light_.intensity = 1.4f + 0.4f * std::sin(t_ * 31.0f) * std::sin(t_ * 7.0f);
    }

private:
    Light& light_;
    float t_ = 0;
};

// Creates an object under `parent` with its local transform set and a mesh renderer attached. It
// returns the object so that callers can add behaviours or adjust the renderer. Scale reaches any
// children, which is why the racers below put their scaled body beneath an unscaled parent.
GameObject& Place(World& w, Transform* parent, const char* name, const std::shared_ptr<Mesh>& mesh,
                  std::shared_ptr<Material> mat, Vector3 pos, Vector3 euler = Vector3(0.0f),
                  Vector3 scale = Vector3(1.0f)) {
    GameObject& go = w.CreateObject(name, parent);
    go.transform().SetLocalPosition(pos);
    go.transform().SetLocalEulerAngles(euler);
    go.transform().SetLocalScale(scale);
    AddMeshRenderer(go, mesh, std::move(mat));
    return go;
}

}  // namespace

// The pointers in the result refer to objects inside `world`, so they are good only as long as
// those objects exist.
RenderDemoScene BuildRenderDemo(World& world, const RenderDemoOptions& options) {
    // With no folder given, the search roots already in force are kept.
    if (!options.assetsRoot.empty()) {
        Material::SetSearchRoots({options.assetsRoot});
        MeshLibrary::SetSearchRoots({options.assetsRoot});
    }
    RenderDemoScene scene;
    GameObject& root = world.CreateObject("RenderDemo");
    scene.root = &root;
    Transform* R = &root.transform();

    // Sun, sky light and fog of a bright meadow afternoon.
    Color skyTop = Hex("#4FB3FF"), horizon = Hex("#CDEBFF");
    RenderSettings::ambientSkyColor = Hex("#8C9DB8");
    RenderSettings::ambientEquatorColor = Hex("#9A948A");
    RenderSettings::ambientGroundColor = Hex("#5E6652");
    Shader::SetGlobalVector("fogOffset", {6.0f, -2.0f, 0, 0});
    Shader::SetGlobalVector("fogDistances", {20.0f, 50.0f, 30.0f, 70.0f});
    Shader::SetGlobalColor("startColor", Hex("#E3F3FF"));
    // The same colour fills the bottom of the sky card and the camera background. Changing one
    // alone would show a seam where the distance meets the sky.
    Shader::SetGlobalColor("endColor", horizon);

    GameObject& sunGo = world.CreateObject("Sun", R);
    sunGo.transform().SetEulerAngles({50.0f, -35.0f, 0.0f});
    Light& sun = sunGo.AddComponent<Light>();
    sun.color = Hex("#FFF1D6");
    sun.intensity = 0.62f;
    sun.shadowStrength = 0.75f;
    // This shared setting now points at a light inside `world`. The screen test calls
    // RenderSettings::Reset while its world is still alive, so the pointer is not left behind.
    RenderSettings::sun = &sun;

    auto platforms = Material::Find("Platforms");
    auto ground = Material::Find("Background.Ground");
    auto scenery = Material::Find("Background");
    auto metal = Material::Find("Metal");
    auto coinMat = Material::Find("Coin");
    auto character = Material::Find("Character");

    // Backdrop: a gradient card far in front of the camera (hung under it below),
    // horizon colour at the bottom deepening to blue at the top.
    MeshBuilder sky;
    // Five heights make four strips, giving the vertex colours extra points to follow the curve
    // between bottom and top.
    const float rows[] = {-1.0f, 0.0f, 0.35f, 0.7f, 1.0f};
    for (size_t r = 0; r + 1 < std::size(rows); ++r)
        sky.Quad({-1, rows[r], 0}, {1, rows[r], 0}, {1, rows[r + 1], 0}, {-1, rows[r + 1], 0}, {0, 0, -1});
    auto skyMesh = sky.Build("SkyCard");
    // Heights below zero clamp to 0 and take the plain horizon colour. The power lifts the blue
    // slightly: height 0.35 gives a blend of about 0.39.
    for (auto& v : skyMesh->vertices())
        v.color = Color::Lerp(horizon, skyTop, std::pow(math::Clamp01(v.position.y), 0.9f));
    // The vertices were edited in place after Build, so the mesh is told that its data changed.
    skyMesh->Changed();

    // Far ground plane of the meadow below the course.
    Place(world, R, "Ground", Primitives::Plane({400, 400}), ground, {0, -7.0f, 60});

    // The course: platforms with gaps, raised over the meadow.
    auto slab = Primitives::RoundedBox({1, 1, 1}, 0.04f, 1);
    struct Seg {
        float z0, z1;
    };
    // Start and end of each platform along z, leaving gaps of 3 to 3.5 units. The hazards, coins
    // and finish below use fixed z values, so moving a segment means checking them too.
    const Seg segs[] = {{-12, 14}, {17, 30}, {33.5f, 52}, {55, 80}, {83, 110}};
    for (const Seg& s : segs) {
        // One unit slab is stretched to fit: 17 to 30 gives length 13 centred on 23.5. Height 6
        // centred on y -3 puts the top at y 0, the level the racers run on.
        float len = s.z1 - s.z0;
        auto& p = Place(world, R, "Platform", slab, platforms, {0, -3.0f, (s.z0 + s.z1) * 0.5f}, {},
                        {7.0f, 6.0f, len});
        p.SetLayer(0);
        // Light edge strips along the sides read the track at a glance.
        for (float x : {-3.35f, 3.35f})
            Place(world, R, "Edge", Primitives::Box({0.3f, 0.12f, 1}), nullptr, {x, 0.06f, (s.z0 + s.z1) * 0.5f}, {},
                  {1, 1, len - 0.2f})
                .GetComponent<MeshRenderer>()
                ->material()
                .SetColor(Hex("#FFF3DA"));
    }
    // Pillars under the platforms down to the meadow.
    for (float z : {0.0f, 24.0f, 43.0f, 68.0f, 96.0f})
        Place(world, R, "Pillar", Primitives::Cylinder(1.0f, 1.0f, 8), scenery, {0, -6.5f, z}, {}, {2.2f, 7.0f, 2.2f});

    // Hazards: a saw in its slot, a wall to vault, a laser gate.
    auto sawMesh = MeshLibrary::Find("Saw");
    Place(world, R, "SawBase", MeshLibrary::Find("SawBase"), metal, {0.8f, 0.15f, 27.0f}, {0, 90, 0});
    // The blade is separate from its base so that Spin turns the blade alone.
    auto& saw = Place(world, R, "Saw", sawMesh, metal, {0.8f, 0.9f, 27.0f}, {0, 0, 0});
    saw.AddComponent<Spin>(Vector3(0, 0, 400));
    Place(world, R, "Plank", MeshLibrary::Find("Plank"), nullptr, {0, 0, 46.0f});
    Place(world, R, "Finish", MeshLibrary::Find("FinishArch"), nullptr, {0, 0, 76.0f});

    for (float x : {-3.1f, 3.1f})
        Place(world, R, "LaserPost", Primitives::Cylinder(0.22f, 2.0f, 8), metal, {x, 1.0f, 19.5f});
    GameObject& laser = world.CreateObject("Laser", R);
    auto& beam = laser.AddComponent<LineRenderer>();
    // The ends at x -3 and 3 reach to the posts at -3.1 and 3.1, so the beam appears to join them.
    beam.SetPositions({{-3.0f, 1.2f, 19.5f}, {3.0f, 1.2f, 19.5f}});
    beam.startWidth = beam.endWidth = 0.16f;
    beam.startColor = beam.endColor = Color::White();
    beam.SetSharedMaterial(Material::Find("Laser"));
    GameObject& laserLight = world.CreateObject("LaserLight", R);
    laserLight.transform().SetLocalPosition({0, 1.4f, 19.0f});
    Light& ll = laserLight.AddComponent<Light>();
    ll.type = LightType::Point;
    ll.color = Hex("#FF2418");
    ll.range = 6.0f;
    // Flicker overwrites this at its first update and swings around the same 1.4, so a lasting
    // change belongs there.
    ll.intensity = 1.4f;
    laserLight.AddComponent<Flicker>(ll);

    // Coins in a row with a glint.
    auto coin = MeshLibrary::Find("Coin");
    // Coins stand at z 10, 11.6, 13.2, 14.8 and 16.4, the last two over the first gap. Each starts
    // 30 degrees further round than the one before, so they do not flash together.
    for (int i = 0; i < 5; ++i) {
        auto& c = Place(world, R, "Coin", coin, coinMat, {-1.6f, 1.1f, 10.0f + 1.6f * float(i)}, {0, 30.0f * float(i), 0});
        c.AddComponent<Spin>(Vector3(0, 140, 0));
    }
    GameObject& glint = world.CreateObject("CoinGlint", R);
    // Centred on the middle coin; the 7 unit box runs from z 9.7 to 16.7 and so spans the whole
    // row.
    glint.transform().SetLocalPosition({-1.6f, 1.1f, 13.2f});
    auto& gp = glint.AddComponent<ParticleSystem>();
    gp.SetSharedMaterial(Material::Find("Sparkle"));
    gp.shape.type = ParticleShape::Box;
    gp.shape.boxSize = {0.6f, 0.8f, 7.0f};
    gp.main.startLifetime = {0.6f, 1.0f};
    gp.main.startSpeed = {0.2f, 0.5f};
    gp.main.startSize = {0.12f, 0.25f};
    gp.emission.rateOverTime = 18;
    gp.sizeOverLifetime.enabled = true;
    gp.sizeOverLifetime.start = 1;
    gp.sizeOverLifetime.end = 0;

    // Scenery: trees and rocks on the meadow and on small islands.
    auto tree = MeshLibrary::Find("Tree");
    auto roundTree = MeshLibrary::Find("RoundTree");
    auto rock = MeshLibrary::Find("Rock");
    // A y of -7 is the height of the ground plane, and each x lies outside the platforms, which
    // end at 3.5 either side.
    const Vector3 trees[] = {{-9, -7, 8}, {-12, -7, 22}, {10, -7, 14}, {13, -7, 30}, {-8, -7, 40}, {11, -7, 48}, {-14, -7, 58}, {9, -7, 66}, {-10, -7, 80}, {14, -7, 90}, {-18, -7, 34}, {18, -7, 60}, {-6.5f, -7, 26}, {7, -7, 3}};
    for (size_t i = 0; i < std::size(trees); ++i) {
        // Sizes cycle through 1.4, 1.75 and 2.1 while the two models alternate, so a pairing
        // returns only every sixth tree.
        float s = 1.4f + 0.35f * float(i % 3);
        Place(world, R, "Tree", i % 2 ? roundTree : tree, nullptr, trees[i], {0, 37.0f * float(i), 0}, Vector3(s));
    }
    for (Vector3 p : {Vector3(-7, -7, 16), Vector3(8, -7, 38), Vector3(-9, -7, 52), Vector3(6, -7, 8)})
        Place(world, R, "Rock", rock, Material::Find("Rock"), p, {0, p.z * 7, 0}, Vector3(1.6f));
    // A tree on the course's edge island for a close shadow.
    Place(world, R, "Island", slab, scenery, {-6.5f, -1.5f, 6}, {}, {3.5f, 3.0f, 3.5f});
    Place(world, R, "IslandTree", roundTree, nullptr, {-6.5f, 0.0f, 6}, {0, 20, 0}, Vector3(1.1f));

    // Clouds.
    auto cloud = MeshLibrary::Find("Cloud");
    auto cloudMat = Material::Find("Cloud");
    for (Vector3 p : {Vector3(-16, 14, 70), Vector3(14, 18, 95), Vector3(-4, 22, 130), Vector3(22, 12, 55)}) {
        auto& c = Place(world, R, "Cloud", cloud, cloudMat, p, {0, p.x * 3, 0}, Vector3(1.8f));
        c.GetComponent<MeshRenderer>()->shadowCastingMode = ShadowCastingMode::Off;
    }

    // Racers: the player in blue with a trail and dust, two bots ahead.
    auto racer = MeshLibrary::Find("Racer");
    struct RacerDef {
        const char* name;
        const char* color;
        Vector3 pos;
        float speed, phase;
    };
    // Equal speeds keep the bots 3.5 and 6.5 units ahead of the player, so the group stays
    // together in view.
    const RacerDef racers[] = {{"Player", "#2E7BFF", {0.6f, 0, 2}, 6.0f, 0.0f},
                               {"Bot1", "#FF4F9A", {-1.8f, 0, 5.5f}, 6.0f, 0.3f},
                               {"Bot2", "#8E5CFF", {2.2f, 0, 8.5f}, 6.0f, 0.6f}};
    auto dustMat = Material::Find("Dust");
    for (const RacerDef& d : racers) {
        GameObject& r = world.CreateObject(d.name, R);
        r.transform().SetLocalPosition(d.pos);
        auto& body = Place(world, &r.transform(), "Body", racer, character, {0, 0, 0}, {}, Vector3(1.1f));
        // The colour goes on this renderer alone. All three racers share the `character` material,
        // so tinting that instead would recolour every one of them.
        MaterialPropertyBlock block;
        block.SetColor("_BaseColor", Hex(d.color));
        body.GetComponent<MeshRenderer>()->SetPropertyBlock(block);
        r.AddComponent<Jog>(d.speed, d.phase);

        GameObject& dust = world.CreateObject("Dust", &r.transform());
        dust.transform().SetLocalPosition({0, 0.1f, -0.3f});
        dust.transform().SetLocalEulerAngles({-120, 0, 0});
        auto& ps = dust.AddComponent<ParticleSystem>();
        ps.SetSharedMaterial(dustMat);
        // World space leaves the dust where it was born while the racer runs on; in local space
        // the cloud would travel along with him.
        ps.main.simulationSpace = ParticleSpace::World;
        ps.main.startLifetime = {0.35f, 0.55f};
        ps.main.startSpeed = {0.8f, 1.6f};
        ps.main.startSize = {0.22f, 0.4f};
        ps.main.gravityModifier = -0.05f;
        ps.shape.type = ParticleShape::Cone;
        ps.shape.radius = 0.25f;
        ps.shape.angle = 30;
        ps.emission.rateOverTime = 22;
        ps.colorOverLifetime.enabled = true;
        ps.colorOverLifetime.color = Gradient::FadeOut(Color::White());
        ps.sizeOverLifetime.enabled = true;
        ps.sizeOverLifetime.start = 0.6f;
        ps.sizeOverLifetime.end = 1.4f;
        // The conversion compares text; == on two char pointers would compare addresses. The
        // camera below dereferences scene.player, so the table must keep an entry with this name.
        if (std::string(d.name) == "Player") {
            scene.player = &r;
            GameObject& tip = world.CreateObject("TrailTip", &r.transform());
            tip.transform().SetLocalPosition({0, 1.0f, -0.2f});
            auto& trail = tip.AddComponent<TrailRenderer>();
            trail.SetSharedMaterial(Material::Find("Trail"));
            // At speed 6 this leaves a ribbon about 2.7 units long.
            trail.time = 0.45f;
            trail.startWidth = 0.9f;
            trail.endWidth = 0.05f;
            trail.startColor = Hex("#9FD0FF").WithAlpha(0.8f);
            trail.endColor = Hex("#FFFFFF").WithAlpha(0.0f);
        }
    }

    // Sparks off the saw.
    GameObject& sparks = world.CreateObject("SawSparks", R);
    sparks.transform().SetLocalPosition({2.1f, 0.35f, 26.8f});
    sparks.transform().SetLocalEulerAngles({-50, 70, 0});
    auto& sp = sparks.AddComponent<ParticleSystem>();
    sp.SetSharedMaterial(Material::Find("Sparks"));
    sp.main.startLifetime = {0.3f, 0.6f};
    sp.main.startSpeed = {4.0f, 7.0f};
    sp.main.startSize = {0.12f, 0.2f};
    sp.main.gravityModifier = 1.0f;
    sp.shape.type = ParticleShape::Cone;
    sp.shape.radius = 0.05f;
    sp.shape.angle = 25;
    sp.emission.rateOverTime = 60;
    sp.emission.bursts = {{0.0f, 20, 1, 0.01f}};

    // A burst of cubes at the wall, as a broken racer leaves.
    GameObject& cubes = world.CreateObject("Cubes", R);
    cubes.transform().SetLocalPosition({-1.0f, 1.5f, 44.5f});
    cubes.transform().SetLocalEulerAngles({-90, 0, 0});
    auto& cp = cubes.AddComponent<ParticleSystem>();
    cp.SetSharedMaterial(Material::Find("Cubes"));
    // Mesh mode draws renderMesh for each particle, so the two settings belong together.
    cp.renderMode = ParticleRenderMode::Mesh;
    cp.renderMesh = Primitives::Box();
    cp.main.startLifetime = {1.5f, 2.0f};
    cp.main.startSpeed = {2.0f, 5.0f};
    cp.main.startSize = {0.18f, 0.32f};
    cp.main.startColor = ColorRange(Hex("#FFD23F"), Hex("#FF6B3D"));
    cp.main.gravityModifier = 0.5f;
    cp.rotationOverLifetime.enabled = true;
    cp.rotationOverLifetime.angularVelocity = {-300.0f, 300.0f};
    cp.shape.type = ParticleShape::Cone;
    cp.shape.angle = 40;
    cp.shape.radius = 0.2f;
    cp.emission.rateOverTime = 14;

    // Camera behind and above the player, looking down the course.
    GameObject& camGo = world.CreateObject("Main Camera", R);
    Camera& cam = camGo.AddComponent<Camera>();
    cam.fieldOfView = 58.0f;
    // Must stay beyond the sky card, which hangs 380 units ahead, or the card is clipped away.
    cam.farClipPlane = 400.0f;
    cam.backgroundColor = horizon;
    camGo.AddComponent<Follow>(scene.player->transform(), Vector3(0, 7.5f, -11.5f), Vector3(0, 0, 14.0f));
    // Sets the view that Follow will hold, so the camera is right before its first late update.
    // The offsets repeat those given to Follow and must change with them, or the view jumps on the
    // first frame.
    camGo.transform().SetPosition(scene.player->transform().position() + Vector3(0, 7.5f, -11.5f));
    camGo.transform().LookAt(scene.player->transform().position() + Vector3(0, 0, 14.0f));
    // The sky card hangs far in front of the camera and moves with it.
    auto& skyGo = Place(world, &camGo.transform(), "Sky", skyMesh, Material::Find("Sky"), {0, 110, 380}, {},
                        {300, 240, 1});
    skyGo.GetComponent<MeshRenderer>()->shadowCastingMode = ShadowCastingMode::Off;
    scene.camera = &cam;

    // Runs last, so the callback finds the finished scene and camera; an empty one is skipped.
    if (options.decorate) options.decorate(world, cam);
    return scene;
}

}  // namespace engine

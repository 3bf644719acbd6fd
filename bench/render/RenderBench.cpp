// Frame time of the renderer on Mesa's software rasteriser at 540x960 through SDL's
// offscreen driver: 1,500 mesh renderers, 10 particle systems and 50 overlay quads.
// Prints ms per frame and the draw calls a frame takes.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <memory>

#include "bench/support/AllocationCounter.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Draw2D.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/Primitives.hpp"
#include "engine/render/RenderSettings.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/Shader.hpp"
#include "engine/render/Texture.hpp"

namespace {

using namespace engine;

// Fifty textured quads, the way a busy UI screen submits them.
class QuadOverlay : public Overlay {
public:
    // Lays the quads out in five columns and ten rows: i = 7 falls in column 2, row 1, so its
    // corner is at x = 220, y = 130. The last quad ends at x = 510, y = 920, inside the 540x960
    // frame, so none is clipped. The red channel climbs with i but stays below 1 (0.935 at i =
    // 49).
    void DrawOverlay(Draw2D& draw) override {
        for (int i = 0; i < 50; ++i) {
            float x = float(20 + (i % 5) * 100), y = float(40 + (i / 5) * 90);
            Color c(0.2f + 0.015f * float(i), 0.6f, 1.0f, 0.85f);
            Vertex2D v[4] = {{{x, y}, {0, 0}, c}, {{x + 90, y}, {1, 0}, c}, {{x + 90, y + 70}, {1, 1}, c}, {{x, y + 70}, {0, 1}, c}};
            const uint16_t idx[6] = {0, 1, 2, 0, 2, 3};
            draw.Triangles(nullptr, v, 4, idx, 6);
        }
    }
};

// Keeps some transforms changing on every frame. At the benchmark's step of 1/60 s, the 45 degrees
// a second come to 0.75 degrees a frame.
class Turn : public Behaviour {
public:
    void Update() override { transform().Rotate({0, 45.0f * Time::deltaTime(), 0}); }
};

// Builds the scene once per shadow setting, warms it up, then times whole world frames. The
// platform has to be created first, because the renderer and the glFinish calls need a current GL
// context.
void BM_RenderFrame(benchmark::State& state) {
    WindowOptions wo;
    wo.offscreen = true;
    // With vsync on, Present could wait for the display and the figure would show the refresh rate
    // instead of the cost of a frame.
    wo.vsync = false;
    // Declared before the world and the renderer, so it is destroyed after them and outlasts
    // whatever they release on the way out.
    std::unique_ptr<Platform> platform;
    try {
        platform = CreateSdlPlatform(wo);
    } catch (const PlatformError& e) {
        // SkipWithError only marks the run as failed and does not leave the function, so the
        // return is needed to keep the code below from using a null platform.
        state.SkipWithError(e.what());
        return;
    }
    World world;
    RenderSystem renderer(world);
    Shader::SetGlobalVector("fogDistances", {20, 40, 30, 80});
    Shader::SetGlobalColor("startColor", {0.85f, 0.93f, 1, 1});
    Shader::SetGlobalColor("endColor", {0.8f, 0.9f, 1, 1});

    GameObject& sunGo = world.CreateObject("Sun");
    sunGo.transform().SetEulerAngles({50, -35, 0});
    // The argument is the shadow map size; 0 turns the sun's shadows off.
    Light& sun = sunGo.AddComponent<Light>();
    if (state.range(0) == 0)
        sun.shadows = LightShadows::None;
    else
        RenderSettings::shadowResolution = static_cast<int>(state.range(0));
    GameObject& camGo = world.CreateObject("Camera");
    camGo.transform().SetPosition({0, 9, -12});
    camGo.transform().LookAt({0, 0, 20});
    Camera& cam = camGo.AddComponent<Camera>();
    // The last row of props is at z = 178.8 and the camera at z = -12, so 300 keeps the whole
    // course in front of the far plane.
    cam.farClipPlane = 300;

    // A course's worth of props: a handful of meshes and materials, many copies.
    std::shared_ptr<Mesh> meshes[] = {Primitives::Box(), Primitives::RoundedBox({1, 1, 1}, 0.15f, 2),
                                      Primitives::Cylinder(0.5f, 1, 10), Primitives::Cone(0.6f, 1.2f, 8),
                                      Primitives::Sphere(0.5f, 10, 7), Primitives::ToothedDisc(0.8f, 0.1f, 12, 0.2f)};
    std::shared_ptr<Material> mats[5];
    for (int i = 0; i < 5; ++i) {
        mats[i] = std::make_shared<Material>("Lit", "m" + std::to_string(i));
        mats[i]->SetColor(Color(0.3f + 0.15f * float(i), 0.8f - 0.1f * float(i), 0.5f, 1));
    }
    // A grid of 10 columns and 150 rows: x runs from -7.2 to 7.2 and z from 0 to 178.8.
    for (int i = 0; i < 1500; ++i) {
        GameObject& go = world.CreateObject("Prop");
        float x = float(i % 10) * 1.6f - 7.2f, z = float(i / 10) * 1.2f;
        go.transform().SetPosition({x, float(i % 3) * 0.4f, z});
        // The material changes after each full set of six meshes, so all 30 pairs of mesh and
        // material occur, 50 props to a pair.
        auto& r = AddMeshRenderer(go, meshes[i % 6], mats[(i / 6) % 5]);
        // The tint goes into a property block because the material is shared; setting it there
        // would recolour the other props that use it.
        if (i % 7 == 0) {
            MaterialPropertyBlock b;
            b.SetColor("_BaseColor", {1, 0.4f, 0.4f, 1});
            r.SetPropertyBlock(b);
        }
        if (i % 10 == 0) go.AddComponent<Turn>();
    }
    auto dust = std::make_shared<Material>("Particles", "dust");
    dust->SetTransparent(true);
    // Particles blend over each other, and one that wrote depth could hide those drawn later
    // behind it.
    dust->SetZWrite(false);
    for (int i = 0; i < 10; ++i) {
        GameObject& go = world.CreateObject("Particles");
        go.transform().SetPosition({float(i % 5) * 3 - 6, 0.5f, 4.0f + float(i) * 5});
        go.transform().SetEulerAngles({-90, 0, 0});
        auto& ps = go.AddComponent<ParticleSystem>();
        ps.SetSharedMaterial(dust);
        ps.emission.rateOverTime = 60;
        ps.main.startLifetime = {0.8f, 1.2f};
        ps.main.startSize = {0.2f, 0.4f};
        ps.main.startSpeed = {1, 3};
    }
    QuadOverlay overlay;
    AddOverlay(overlay);

    for (int i = 0; i < 30; ++i) world.Frame(1.0f / 60.0f);  // particles reach steady state
    // Finishes the GL work queued by the warm-up, so that the first timed frame does not pay for
    // it.
    glFinish();
    uint64_t before = bench::AllocationCount();
    auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        world.Frame(1.0f / 60.0f);
        glFinish();  // time the GPU work too, not just its submission
        platform->Present();
    }
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    LEAPLINE_COUNT_ALLOCATIONS(state, before);
    const auto& s = renderer.stats();
    // The clock covers the whole loop, so the total is divided by the iterations; the lower bound
    // of 1 keeps the divisor from being zero.
    state.counters["ms/frame"] = ms / double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["draws/frame"] = s.drawCalls;
    state.counters["scene draws"] = s.sceneDrawCalls;
    state.counters["shadow draws"] = s.shadowDrawCalls;
    state.counters["overlay draws"] = s.overlayDrawCalls;
    state.counters["instances"] = s.instances;
    // The overlay is a local object and must be unregistered before it goes out of scope.
    RemoveOverlay(overlay);
    // The shadow resolution is static state; without the reset, a later run would inherit this
    // run's value.
    RenderSettings::Reset();
}
// Real time decides the iteration count, because the software rasteriser can work on threads that
// the main thread's CPU time leaves out.
BENCHMARK(BM_RenderFrame)->Arg(2048)->Arg(1024)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

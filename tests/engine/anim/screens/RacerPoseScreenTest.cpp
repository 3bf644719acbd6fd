// The racer rig, built from its YAML with the renderer's primitives through the
// builder's part hook, posed by its own animator in the states a race shows, and
// photographed. Each pose must draw a figure of the body colour standing out of the
// backdrop; the pictures are kept for a human to judge.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/anim/Animator.hpp"
#include "engine/anim/RigBuilder.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/Primitives.hpp"
#include "engine/render/RenderSettings.hpp"
#include "engine/render/RenderSystem.hpp"
#include "tests/screens/ImageStats.hpp"
#include "tests/screens/XvfbServer.hpp"

namespace {

using namespace engine;
using leapline::test::Image;
using leapline::test::Rgb;

// Draws the racer in a table of fixed poses and checks the pixels of each picture. One platform
// serves the whole test, while each pose gets its own world with a sun, a floor, a racer and a
// camera. The animator is put at a chosen point of a state, a few frames are drawn, and the last
// one is saved and searched for the shirt's blue and the skin tone. Render settings are shared
// between poses, so every pass sets them anew and resets them once its picture is taken. Where no
// platform can be created the test is skipped.
const std::string kAssets = LEAPLINE_TEST_ASSETS_DIR;

Color Hex(const char* h) {
    Color c;
    Color::TryParseHex(h, c);
    return c;
}

// What the game's racer template will do: one primitive per rig part, tinted by role.
void AttachPrimitive(GameObject& go, const RigPart& part, const RigDescription& rig,
                     const std::shared_ptr<Material>& material) {
    std::shared_ptr<Mesh> mesh;
    switch (part.shape) {
        case RigShape::Box: mesh = Primitives::Box(part.size); break;
        case RigShape::RoundedBox: mesh = Primitives::RoundedBox(part.size, part.radius); break;
        case RigShape::Sphere:
            // A sphere of radius 0.5 is 1 across, so scaling by the part's size stretches it to
            // exactly that size on each axis. The other shapes are built at their final size and
            // leave the scale alone.
            mesh = Primitives::Sphere(0.5f, 14, 10);
            go.transform().SetLocalScale(part.size);
            break;
        // The x size is a diameter and is halved to a radius; y is the length, and z plays no part
        // for round shapes.
        case RigShape::Capsule: mesh = Primitives::Capsule(part.size.x * 0.5f, part.size.y, 10); break;
        case RigShape::Cylinder: mesh = Primitives::Cylinder(part.size.x * 0.5f, part.size.y, 10); break;
    }
    MeshRenderer& r = AddMeshRenderer(go, mesh, material);
    MaterialPropertyBlock block;
    // All parts share one material, so the tint goes into a property block on this renderer.
    // Setting it on the material would recolour the whole figure.
    block.SetColor("_BaseColor", rig.RoleColor(part.colorRole));
    r.SetPropertyBlock(block);
}

struct Pose {
    const char* file;
    const char* state;
    // A share of the state's length, not seconds: 0.5 is halfway.
    float normalizedTime;
    float runType;
    // Only the sign is looked at, so the -1 in the table means no pole.
    float pole;  // 1: draw a stand-in pole in the hands
};

// Creates a window on a virtual X display if the environment variable is set, and an offscreen
// surface otherwise or when that server did not start. The server is handed back through the
// parameter because the caller has to keep it alive for as long as the platform uses it.
std::unique_ptr<Platform> MakePlatform(std::unique_ptr<leapline::test::XvfbServer>& xvfb) {
    WindowOptions wo;
    wo.width = 480;
    wo.height = 640;
    wo.vsync = false;
    if (std::getenv("LEAPLINE_TEST_DISPLAY")) {
        xvfb = std::make_unique<leapline::test::XvfbServer>();
        if (xvfb->running()) return CreateSdlPlatform(wo);
    }
    wo.offscreen = true;
    return CreateSdlPlatform(wo);
}

TEST(RacerPoseScreen, KeyPosesDrawAReadableFigure) {
    // Declared before the platform, so it is destroyed after it and the window closes while its
    // display still exists.
    std::unique_ptr<leapline::test::XvfbServer> xvfb;
    std::unique_ptr<Platform> platform;
    try {
        platform = MakePlatform(xvfb);
    } catch (const PlatformError& e) {
        GTEST_SKIP() << "no GL here: " << e.what();
    }
    // The folder must be there before the first screenshot is written.
    std::filesystem::create_directories(LEAPLINE_TEST_OUTPUT_DIR);
    // Has to come before any Material::Find, which looks materials up by name under these roots.
    Material::SetSearchRoots({kAssets});
    const RigDescription rig = RigDescription::Load(kAssets + "/Rigs/racer.yaml");

    const Pose poses[] = {
        {"racer_run_pole.png", "Run", 0.1f, 0, 1},
        {"racer_run.png", "Run", 0.35f, 1, -1},
        {"racer_vault_plant.png", "VaultStart", 1.0f, 0, -1},
        {"racer_vault_ride.png", "Ride", 0.6f, 0, -1},
        {"racer_fly.png", "Fly", 0.2f, 1, -1},
        {"racer_slide.png", "Slide", 0.3f, 1, -1},
        {"racer_flip.png", "Flip", 0.3f, 1, -1},
        {"racer_punched.png", "Punched", 0.2f, 1, -1},
        {"racer_land.png", "Land", 0.2f, 1, -1},
        {"racer_celebrate.png", "Celebrate", 0.33f, 1, -1},
        {"racer_idle_pole.png", "Idle", 0.2f, 0, 1},
    };
    for (const Pose& pose : poses) {
        SCOPED_TRACE(pose.file);
        World world;
        RenderSystem renderer(world);
        Time::Reset();
        RenderSettings::ambientSkyColor = Hex("#B9DBFF");
        RenderSettings::ambientEquatorColor = Hex("#D8CFC0");
        RenderSettings::ambientGroundColor = Hex("#7E8C6A");
        auto material = Material::Find("Character");

        GameObject& sunGo = world.CreateObject("Sun");
        sunGo.transform().SetEulerAngles({50.0f, -35.0f, 0.0f});
        Light& sun = sunGo.AddComponent<Light>();
        sun.color = Hex("#FFF1D6");
        sun.intensity = 0.8f;
        // A plain pointer to a light that this pose's world owns. The reset at the end of the pass
        // runs while that world still exists.
        RenderSettings::sun = &sun;

        GameObject& floor = world.CreateObject("Floor");
        AddMeshRenderer(floor, Primitives::Box({6, 0.2f, 6}), Material::Find("Platforms"));
        // The box is 0.2 thick, so lowering its centre by 0.1 puts its top at y = 0, the height
        // the feet stand on.
        floor.transform().SetLocalPosition({0, -0.1f, 0});

        GameObject& racer = world.CreateObject("Racer");
        // Comparing with a std::string compares the text; two plain char pointers would compare
        // addresses. Ride is lifted by 0.6, and the camera's target below is raised for it as
        // well.
        racer.transform().SetLocalPosition({0, pose.state == std::string("Ride") ? 0.6f : 0.0f, 0});
        RigBuilder::Result built =
            RigBuilder::Build(racer, rig, [&](GameObject& go, const RigPart& part) { AttachPrimitive(go, part, rig, material); });
        Animator& animator = racer.AddComponent<Animator>(AnimatorController::Load(kAssets + "/Animations/racer.controller.yaml"));
        animator.SetFloat("RunType", pose.runType);
        animator.SetFloat("RunSpeeMlt", 0.25f);
        animator.Play(pose.state, 0, pose.normalizedTime);
        // Applies the pose without letting time pass. It must come before the grips are read for
        // the pole, or they would not yet be where this pose puts them.
        animator.Update(0);
        if (pose.pole > 0) {
            // A stand-in pole between the two grips, forward and a little down, the
            // way the carry pose holds it.
            Vector3 l = built.Bone("Grip.L")->transform().position(), r = built.Bone("Grip.R")->transform().position();
            // A drop of 0.12 for each unit forward, a slope of about 7 degrees.
            Vector3 dir = math::Normalize(Vector3(0, -0.12f, 1));
            GameObject& pole = world.CreateObject("Pole");
            AddMeshRenderer(pole, Primitives::Cylinder(0.035f, 4.0f, 8), Material::Find("Metal"));
            // The right-hand rotation acts first: it tips the cylinder's long axis from y to z,
            // and LookRotation then turns z towards dir. The shift of 1.6 along dir puts most of
            // the pole ahead of the hands.
            pole.transform().SetPositionAndRotation((l + r) * 0.5f + dir * 1.6f,
                                                    math::LookRotation(dir) * math::Euler(90, 0, 0));
        }

        GameObject& camGo = world.CreateObject("Camera");
        Camera& cam = camGo.AddComponent<Camera>();
        cam.fieldOfView = 35;
        cam.backgroundColor = Hex("#CDEBFF");
        Vector3 target(0, pose.state == std::string("Ride") ? 1.3f : 0.95f, 0.2f);
        // The offset from the target is the same for every pose, so the figures appear at the same
        // scale in all pictures. The position has to be set before LookAt, which works out the
        // direction from it.
        camGo.transform().SetPosition(target + Vector3(3.6f, 1.1f, 2.6f));
        camGo.transform().LookAt(target);

        // Animators are not stepped here (no AnimatorSystem): the pose stays where Play put it.
        for (int frame = 0; frame < 3; ++frame) {
            platform->PollEvents();
            world.Frame(1.0f / 60.0f);
            // The third frame is held back because its pixels are read below, and the contents of
            // a back buffer are undefined once it has been swapped. It is presented after the
            // reading.
            if (frame < 2) platform->Present();
        }
        std::string png = std::string(LEAPLINE_TEST_OUTPUT_DIR) + "/" + pose.file;
        EXPECT_TRUE(SaveScreenshot(png));
        Image img;
        img.pixels = ReadScreenPixels(img.width, img.height);
        platform->Present();
        // Done before the ASSERT, which leaves the test at once on failure and would otherwise
        // skip the reset.
        RenderSettings::Reset();
        ASSERT_GT(img.width, 0);
        // The shirt's blue and the skin tone both show: the figure is there and lit.
        EXPECT_GT(img.Share(0.15f, 0.05f, 0.85f, 0.95f, [](Rgb c) { return c.b > c.r + 0.25f && c.b > 0.45f; }), 0.01f);
        // The backdrop passes neither colour test: #CDEBFF is about 0.80, 0.92 and 1.00, so its
        // blue leads red by 0.20, short of the 0.25 asked for, and its red is below its green.
        EXPECT_GT(img.Share(0.15f, 0.05f, 0.85f, 0.95f,
                            [](Rgb c) { return c.r > 0.6f && c.r > c.g + 0.05f && c.g > c.b + 0.05f; }),
                  0.002f);
    }
}

}  // namespace

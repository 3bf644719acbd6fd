// The render demo drawn for real, through SDL's offscreen driver and in a window
// under Xvfb, judged by image statistics. The PNGs stay in the test artefacts.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Input.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/RenderQuality.hpp"
#include "tests/screens/RenderDemo.hpp"
#include "engine/render/RenderSettings.hpp"
#include "engine/render/RenderSystem.hpp"
#include "tests/screens/ImageStats.hpp"
#include "tests/screens/XvfbServer.hpp"
#include "tests/screens/Artefacts.hpp"

namespace {

using leapline::test::Image;
using leapline::test::Rgb;

using leapline::test::Artefact;

struct DemoRun {
    Image shot;
    Image unshadowed;  // the same frame with the sun's shadows off
};

DemoRun RenderDemo(engine::Platform& platform, const std::string& png) {
    engine::World world;
    engine::RenderSystem renderer(world);
    engine::Time::Reset();
    engine::BuildRenderDemo(world, {LEAPLINE_TEST_ASSETS_DIR, nullptr});
    DemoRun run;
    for (int frame = 0; frame < 60; ++frame) {
        platform.PollEvents();
        world.Frame(1.0f / 60.0f);
        if (frame < 59) platform.Present();
    }
    EXPECT_TRUE(engine::SaveScreenshot(png));
    run.shot.pixels = engine::ReadScreenPixels(run.shot.width, run.shot.height);
    engine::Light* sun = engine::Light::Sun();
    if (sun) {
        sun->shadows = engine::LightShadows::None;
        world.RunRender();
        run.unshadowed.pixels = engine::ReadScreenPixels(run.unshadowed.width, run.unshadowed.height);
    }
    platform.Present();
    engine::RenderSettings::Reset();
    return run;
}

bool SkyBlue(Rgb c) { return c.b > 0.7f && c.b > c.r + 0.1f && c.g > 0.5f; }
// The track's warm orange under any light the demo has.
bool TrackOrange(Rgb c) { return c.r > 0.55f && c.r > c.g + 0.12f && c.g > c.b + 0.08f; }

void CheckLooksRight(const DemoRun& run) {
    const Image& img = run.shot;
    ASSERT_EQ(img.width, 540);
    ASSERT_EQ(img.height, 960);
    EXPECT_GT(img.LumaDeviation(), 0.08f) << "the frame is nearly flat: nothing drawn?";
    EXPECT_GT(img.Share(0, 0, 1, 0.15f, SkyBlue), 0.9f) << "the top of the frame should be sky";
    EXPECT_GT(img.Share(0.2f, 0.45f, 0.8f, 0.85f, TrackOrange), 0.25f) << "the track should fill the middle";
    // Green meadow and trees beside the course.
    EXPECT_GT(img.Share(0, 0.3f, 1, 1, [](Rgb c) { return c.g > c.r + 0.08f && c.g > c.b + 0.05f; }), 0.03f);

    // Shadows: pixels the sun's shadow darkens, and darkened by a visible amount.
    ASSERT_EQ(run.unshadowed.pixels.size(), img.pixels.size());
    int shadowed = 0;
    double litSum = 0, shadowSum = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            float a = img.At(x, y).luma(), b = run.unshadowed.At(x, y).luma();
            if (a < b - 0.04f) {
                ++shadowed;
                shadowSum += a;
                litSum += b;
            }
        }
    EXPECT_GT(shadowed, img.width * img.height / 200) << "expected shadows under racers and props";
    if (shadowed) {
        EXPECT_LT(shadowSum / litSum, 0.85) << "shadowed ground should be clearly darker than lit ground";
    }
}

// SDL's offscreen driver with a GL (or GLES) context; null with the reason when there is none.
std::unique_ptr<engine::Platform> OffscreenPlatform(bool gles, std::string& whyNot) {
    engine::WindowOptions wo;
    wo.offscreen = true;
    wo.vsync = false;
    wo.preferGles = gles;
    try {
        return engine::CreateSdlPlatform(wo);
    } catch (const engine::PlatformError& e) {
        whyNot = e.what();
        return nullptr;
    }
}

TEST(RenderDemoScreen, OffscreenDriverRendersTheLitCourse) {
    std::string whyNot;
    auto platform = OffscreenPlatform(false, whyNot);
    if (!platform) GTEST_SKIP() << "no offscreen GL here: " << whyNot;
    DemoRun run = RenderDemo(*platform, Artefact("render_demo_offscreen.png"));
    CheckLooksRight(run);
}

TEST(RenderDemoScreen, WindowUnderXvfbRendersTheSameScene) {
    leapline::test::XvfbServer xvfb;
    if (!xvfb.running()) GTEST_SKIP() << "Xvfb could not be started";
    engine::WindowOptions wo;
    wo.vsync = false;
    std::unique_ptr<engine::Platform> platform;
    try {
        platform = engine::CreateSdlPlatform(wo);
    } catch (const engine::PlatformError& e) {
        FAIL() << "no window under Xvfb " << xvfb.display() << ": " << e.what();
    }
    DemoRun run = RenderDemo(*platform, Artefact("render_demo_xvfb.png"));
    CheckLooksRight(run);
}

TEST(RenderDemoScreen, GlesContextCompilesAndDrawsTheSameShaders) {
    std::string whyNot;
    auto platform = OffscreenPlatform(true, whyNot);
    if (!platform) GTEST_SKIP() << "no offscreen GL here: " << whyNot;
    if (!platform->glesContext()) GTEST_SKIP() << "the driver gave no ES context";
    DemoRun run = RenderDemo(*platform, Artefact("render_demo_gles.png"));
    CheckLooksRight(run);
}

}  // namespace

// The quality presets change what is drawn: the lowest draws no shadows and a smaller
// scene buffer (softer edges), the best matches the full renderer.
TEST(RenderDemoScreen, QualityPresetsChangeTheFrame) {
    std::string whyNot;
    auto platform = OffscreenPlatform(false, whyNot);
    if (!platform) GTEST_SKIP() << "no offscreen GL here: " << whyNot;
    engine::RenderQuality saved = engine::RenderQuality::Current();
    engine::RenderQuality low;
    low.resolutionScale = 0.5f;
    low.shadows = false;
    low.particleDensity = 0.25f;
    low.postEffect = false;
    engine::RenderQuality::Current() = low;
    DemoRun lowRun = RenderDemo(*platform, Artefact("render_demo_low_quality.png"));
    engine::RenderQuality::Current() = saved;
    DemoRun highRun = RenderDemo(*platform, Artefact("render_demo_high_quality.png"));

    // No shadow map: turning the sun's shadows off changes nothing.
    int changed = 0;
    for (int y = 0; y < lowRun.shot.height; ++y)
        for (int x = 0; x < lowRun.shot.width; ++x)
            if (std::abs(lowRun.shot.At(x, y).luma() - lowRun.unshadowed.At(x, y).luma()) > 0.04f) ++changed;
    EXPECT_LT(changed, lowRun.shot.width * lowRun.shot.height / 1000);
    // Half resolution: neighbouring pixels are more alike (edges are softer).
    auto edges = [](const Image& img) {
        double sum = 0;
        for (int y = 0; y < img.height; ++y)
            for (int x = 1; x < img.width; ++x) sum += std::abs(img.At(x, y).luma() - img.At(x - 1, y).luma());
        return sum;
    };
    EXPECT_LT(edges(lowRun.shot), edges(highRun.shot) * 0.9);
}

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/GameObject.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/RenderSettings.hpp"
#include "engine/render/RenderSystem.hpp"
#include "game/managers/StatesManager.hpp"
#include "tests/game/world/WorldFixture.hpp"
#include "tests/screens/ImageStats.hpp"
#include "tests/screens/XvfbServer.hpp"
#include "tests/screens/Artefacts.hpp"

using namespace vantor::application;
using namespace vantor::application::managers;
using leapline::test::Image;
using leapline::test::Rgb;

namespace {

using leapline::test::Artefact;

// Where the player's racer waits at the start of a course.
const engine::Vector3 playerStart{4.5f, 0.0f, 2.0f};

void ShootEveryLocation(engine::Platform& platform, const std::string& tag) {
    engine::World& world = world_test::SharedWorld();
    engine::RenderSystem renderer(world);
    auto& app = world_test::AppSettings();

    auto& camGo = world.CreateObject("camera.main");
    auto& camera = camGo.AddComponent<engine::Camera>();
    // The race framing looks down the course into the fog (the menu's looks across the
    // start line at the racers, who are not here).
    camGo.transform().SetPosition(playerStart + app.cameraGamePosition);
    camGo.transform().SetEulerAngles(app.cameraGameRotation);
    camera.fieldOfView = app.cameraGameFov;
    camera.farClipPlane = 600.0f;
    auto& sunGo = world.CreateObject("light");
    sunGo.transform().SetEulerAngles({50.0f, -35.0f, 0.0f});
    auto& sun = sunGo.AddComponent<engine::Light>();
    engine::RenderSettings::sun = &sun;

    StatesManager::ResetForTests();
    // The first level of each location (levels per location: the settings' counts).
    int first = 1;
    for (int location = 0; location < LocationsManager::GetTotalLocationsCount(); ++location) {
        CounterManager::SetStoredLevel(first);
        // Into the menu from a finished level: the reset builds level `first`.
        StatesManager::ChangeState(StatesManager::State::Finish);
        StatesManager::ChangeState(StatesManager::State::Menu);
        ASSERT_EQ(LocationsManager::GetCurrentLocationIndex(), location);
        for (const auto& scheme : ColorSchemeManager::schemes) {
            if (scheme.locationIndex != location) continue;
            ColorSchemeManager::SetScheme(&scheme);
            ColorSchemeManager::UpdateColors(scheme);
            for (int frame = 0; frame < 3; ++frame) {
                platform.PollEvents();
                world.Frame(1.0f / 60.0f);
                if (frame < 2) platform.Present();
            }
            std::string png = Artefact("world_" + tag + "_location" + std::to_string(location) + "_scheme" +
                                       std::to_string(scheme.schemeIndex) + ".png");
            EXPECT_TRUE(engine::SaveScreenshot(png));
            Image img;
            img.pixels = engine::ReadScreenPixels(img.width, img.height);
            platform.Present();
            ASSERT_FALSE(img.pixels.empty());
            // A blank or fog-only frame is near 0; the first level's long flat start, seen
            // down the course, is about 0.056.
            EXPECT_GT(img.LumaDeviation(), 0.05f) << png << ": nearly flat";
            // The top of the frame is the sky: the scheme's far fog colour.
            engine::Color sky = scheme.fogEndColor;
            EXPECT_GT(img.Share(0, 0, 1, 0.08f,
                                [&](Rgb c) {
                                    return std::abs(c.r - sky.r) < 0.08f && std::abs(c.g - sky.g) < 0.08f &&
                                           std::abs(c.b - sky.b) < 0.08f;
                                }),
                      0.8f)
                << png << ": the sky should melt into the fog colour";
            // The track in the scheme's platform colour fills part of the lower half.
            engine::Color track = scheme.platformsColor;
            EXPECT_GT(img.Share(0, 0.5f, 1, 1,
                                [&](Rgb c) {
                                    float d = std::abs(c.r - track.r) + std::abs(c.g - track.g) + std::abs(c.b - track.b);
                                    float hue = (c.r - c.g) * (track.r - track.g) + (c.g - c.b) * (track.g - track.b);
                                    return d < 0.9f && hue > 0.0f;
                                }),
                      0.05f)
                << png;
        }
        first += app.levelsPerLocation[std::min(size_t(location), app.levelsPerLocation.size() - 1)];
    }
    engine::RenderSettings::sun = nullptr;
    camGo.SetActive(false);
    sunGo.SetActive(false);
}

}  // namespace

TEST(MenuCourseScreen, EveryLocationUnderXvfb) {
    leapline::test::XvfbServer xvfb;
    engine::WindowOptions wo;
    wo.vsync = false;
    std::unique_ptr<engine::Platform> platform;
    if (xvfb.running()) {
        try {
            platform = engine::CreateSdlPlatform(wo);
        } catch (const engine::PlatformError& e) {
            FAIL() << "no window under Xvfb " << xvfb.display() << ": " << e.what();
        }
    } else {
        wo.offscreen = true;
        try {
            platform = engine::CreateSdlPlatform(wo);
        } catch (const engine::PlatformError& e) {
            GTEST_SKIP() << "neither Xvfb nor offscreen GL here: " << e.what();
        }
    }
    ShootEveryLocation(*platform, xvfb.running() ? "xvfb" : "offscreen");
}

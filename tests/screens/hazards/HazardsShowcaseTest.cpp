// Every obstacle, pickup and board template on a strip of track, page by page, and the
// pooled effects caught mid-burst, drawn for real (offscreen and under Xvfb). Each page
// must show its pieces: not blank, not all track and sky, and the colour roles of the
// look (hot reds on the hazard pages, gold on the reward page, green and red boards).
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Layers.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/io/ComponentRegistry.hpp"
#include "engine/io/LayerSettings.hpp"
#include "engine/io/Preferences.hpp"
#include "engine/io/Resources.hpp"
#include "engine/io/Templates.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/CapsuleCollider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/SphereCollider.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MeshFilter.hpp"
#include "engine/render/MeshLibrary.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/RenderSettings.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/Shader.hpp"
#include "engine/tween/Tween.hpp"
#include "engine/tween/TweenManager.hpp"
#include "framework/entities/Node.hpp"
#include "framework/managers/NodeTypes.hpp"
#include "game/entities/effects/Crown.hpp"
#include "game/generation/WorldTypes.hpp"
#include "game/generation/obstacles/HazardTypes.hpp"
#include "framework/managers/SettingsManager.hpp"
#include "framework/managers/EngineComponents.hpp"
#include "game/settings/Store.hpp"
#include "game/settings/Music.hpp"
#include "game/settings/Sound.hpp"
#include "game/managers/RacerSetup.hpp"
#include "game/settings/Application.hpp"
#include "tests/screens/ImageStats.hpp"
#include "tests/screens/XvfbServer.hpp"
#include "tests/screens/Artefacts.hpp"

namespace {

using leapline::test::Image;
using leapline::test::Rgb;

using leapline::test::Artefact;

// Both tests reach this through RenderAll and may run in one process, so the static flag lets the
// registration happen once. The scratch folder's name carries the process id, which keeps test
// processes running side by side out of each other's settings.
void RegisterOnce() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::Resources::SetAssetsFolder(LEAPLINE_TEST_ASSETS_DIR);
    engine::LayerSettings::Load();
    vantor::framework::RegisterEngineComponents();
    vantor::framework::NodeTypes::Register<vantor::framework::Node>("Vantor.Framework.Node");
    vantor::application::generation::RegisterWorldTypes();
    vantor::application::generation::RegisterHazardTypes();
    vantor::application::managers::RacerSetup::RegisterTypes();
    vantor::application::generation::UseResourceRootsForMeshesAndMaterials();
    // The course key asks the keys rules (and their settings) whether to show itself,
    // and they save: into a scratch folder, not the player's.
    engine::Preferences::SetDataFolder(std::filesystem::temp_directory_path() /
                                       ("leapline-showcase-" + std::to_string(::getpid())));
    vantor::framework::SettingsManager::RegisterType<vantor::application::settings::Application>(
        vantor::application::settings::Application::className);
    vantor::framework::SettingsManager::RegisterType<vantor::application::settings::Store>(
        vantor::application::settings::Store::className);
    vantor::framework::SettingsManager::RegisterType<vantor::application::settings::Sound>(
        vantor::application::settings::Sound::className);
    vantor::framework::SettingsManager::RegisterType<vantor::application::settings::Music>(
        vantor::application::settings::Music::className);
    // Comes last: the scratch folder must be set and the four settings types registered before the
    // manager starts up.
    vantor::framework::SettingsManager::Initialise();
}

// What a page shows: templates in a grid along the course, and the camera's framing.
struct Page {
    // The start of the name selects the colour checks in CheckPage, and RenderAll counts on a
    // four-character ending such as .png.
    std::string file;
    std::vector<std::string> templates;
    int columns = 1;        // 1: each piece spans the track; more: pieces side by side
    float spacing = 9.0f;   // along z between rows
    // A negative value means no burst: the nodes are created before the first frame. Otherwise it
    // should lie between one frame (1/60 s) and the 1.5 s that a page runs, or the burst frame
    // falls outside the loop and nothing fires.
    float burstAt = -1.0f;  // seconds before the shot at which pooled effects fire
};

// Values left out at the end of an entry take the defaults of Page: one column, 9 units between
// rows, no burst. A new page is drawn by both tests without further changes.
const std::vector<Page>& Pages() {
    static const std::vector<Page> pages = {
        {"hazards_pendulums.png",
         {"Obstacles/axe", "Obstacles/axe1", "Obstacles/knife", "Obstacles/poleaxe", "Obstacles/pendulum.hammer",
          "Obstacles/pendulum.poleaxe", "Obstacles/pendulum.hammer1"}},
        {"hazards_guillotines.png",
         {"Obstacles/guillotine", "Obstacles/guillotine.hammer", "Obstacles/guillotine.knife", "Obstacles/guillotine.rounded",
          "Obstacles/spikes", "Obstacles/spikes.moving"}},
        {"hazards_saws.png",
         {"Obstacles/saw.big", "Obstacles/saw.sliding.horizontal", "Obstacles/saw.sliding", "Obstacles/saw.sliding.vertical",
          "Obstacles/saw.sliding.vertical1", "Obstacles/pillar.with.spikes"},
         1,
         7.0f},
        {"hazards_lasers.png",
         {"Obstacles/laser.base", "Obstacles/laser", "Obstacles/laser.no.light", "Obstacles/laser.rotation", "Obstacles/laser.slide",
          "Obstacles/laser.slide.up"},
         1,
         7.0f},
        {"hazards_teslas.png",
         {"Obstacles/tesla.base", "Obstacles/tesla", "Obstacles/tesla.middle", "Obstacles/tesla.up", "Obstacles/tesla.slide.up",
          "Obstacles/teslas.slide.up"},
         1,
         7.0f},
        {"hazards_lanes.png",
         {"Obstacles/pillar.with.spikes1", "Obstacles/trap", "Obstacles/bomb", "Obstacles/boxing.glove",
          "Obstacles/sliding.pillar.vertical", "Obstacles/portals.pair"},
         3,
         7.0f},
        {"hazards_shafts.png",
         {"Obstacles/rotating.shaft", "Obstacles/long.small.shaft", "Obstacles/short.medium.shaft", "Obstacles/short.small.shaft",
          "Obstacles/short.wide.shaft", "Obstacles/sliding.shaft", "Obstacles/sliding.shaft.vertical"},
         1,
         7.0f},
        {"hazards_walls_boards.png",
         {"Obstacles/cannon.wall", "Obstacles/treadmill", "Obstacles/invisible.wall.bouncer", "Pickups/acceleration.board",
          "Pickups/deceleration.board", "Pickups/speed.reducing.wall"},
         1,
         7.0f},
        {"hazards_props_jelly.png",
         {"Obstacles/big.jelly.board", "Obstacles/medium.jelly.board", "Obstacles/small.jelly.board", "Obstacles/square.jelly.board",
          "Obstacles/static.small.jelly.board", "Obstacles/bowling.pin", "Obstacles/bowling.pin2", "Obstacles/box",
          "Obstacles/shaft.passive", "Obstacles/rotating.shaft.passive", "Obstacles/spring.shaft.passive", "Obstacles/cannon.ball"},
         3,
         6.0f},
        {"pickups_boards.png",
         {"Pickups/coin", "Pickups/key", "Pickups/stick.spawn.trigger", "Pickups/springboard", "Pickups/trampoline", "Pickups/ring",
          "Pickups/acceleration.board", "Pickups/deceleration.board"},
         1,
         6.0f},
        {"pickups_plank_helicopter.png", {"Pickups/plank", "Pickups/helicopter", "Obstacles/finish.particle"}, 1, 9.0f, 0.5f},
        {"effects.png",
         {"Effects/collision.particle", "Effects/bang.particle", "Effects/tesla.hit.particle", "Effects/poolable.particle",
          "Effects/character.cubes", "Effects/gravestone", "Effects/Racer/key.collected.particle", "Effects/Racer/landing.particle",
          "Effects/Racer/crown"},
         3,
         6.0f,
         0.3f},
    };
    return pages;
}

// Fills an empty world with light, track and meadow for a row of pieces `length` long. The ambient
// colours and shader globals are shared by the whole process, not owned by the world, so they are
// set again for each page.
void BuildScene(engine::World& world, float length) {
    using engine::Color;
    engine::RenderSettings::ambientSkyColor = Color(0.55f, 0.62f, 0.72f, 1);
    engine::RenderSettings::ambientEquatorColor = Color(0.6f, 0.58f, 0.54f, 1);
    engine::RenderSettings::ambientGroundColor = Color(0.37f, 0.4f, 0.32f, 1);
    engine::Shader::SetGlobalVector("fogOffset", {6.0f, -2.0f, 0, 0});
    engine::Shader::SetGlobalVector("fogDistances", {60.0f, 160.0f, 60.0f, 160.0f});
    engine::Shader::SetGlobalColor("startColor", Color(0.89f, 0.95f, 1.0f, 1));
    engine::Shader::SetGlobalColor("endColor", Color(0.8f, 0.92f, 1.0f, 1));
    engine::GameObject& sun = world.CreateObject("Sun");
    sun.transform().SetEulerAngles({50.0f, -30.0f, 0.0f});
    auto& light = sun.AddComponent<engine::Light>();
    light.color = Color(1.0f, 0.95f, 0.85f, 1);
    light.intensity = 0.65f;
    light.shadowStrength = 0.7f;
    // A raw pointer to a light that dies with this world; RenderPage resets the render settings
    // before it returns.
    engine::RenderSettings::sun = &light;
    // The track as the course lays it: a platform 12 wide, its top at y = 0, on a meadow.
    engine::GameObject& track = world.CreateObject("Track");
    // Centre and scale belong together. For a mesh one unit long and a length of 54, centre 21 and
    // scale 66 span z from -12 to 54, so the track begins 12 units before the first row.
    track.transform().SetPosition({0, 0, length / 2 - 6});
    track.transform().SetLocalScale({12, 3, length + 12});
    track.AddComponent<engine::MeshFilter>().SetSharedMesh(engine::MeshLibrary::Find("Platform.loc_0"));
    track.AddComponent<engine::MeshRenderer>().SetSharedMaterial(engine::Material::Find("Platforms"));
    track.SetLayer("Ground");
    auto& box = track.AddComponent<engine::BoxCollider>();
    box.SetCenter({0, -0.5f, 0});
    engine::GameObject& meadow = world.CreateObject("Meadow");
    meadow.transform().SetPosition({0, -6, length / 2});
    meadow.transform().SetLocalScale({40, 1, 40});
    meadow.AddComponent<engine::MeshFilter>().SetSharedMesh(engine::MeshLibrary::Find("Plane"));
    meadow.AddComponent<engine::MeshRenderer>().SetSharedMaterial(engine::Material::Find("Background.Ground"));
}

struct Shot {
    Image image;
    std::vector<std::string> missing;  // templates that would not instantiate
};

// Builds a world of its own for the page, places the templates, runs 90 fixed frames and takes one
// picture. Physics and renderer are declared after the world they refer to, so they are destroyed
// before it.
Shot RenderPage(engine::Platform& platform, const Page& page) {
    Shot shot;
    engine::World world;
    engine::PhysicsWorld physics(world);
    engine::RenderSystem renderer(world);
    // The tween manager is a single instance shared by all pages, which is why the tweens are
    // killed at the end of each one.
    world.AddModule(engine::TweenManager::Instance());
    engine::Time::Reset();
    // Rounds up, so a last row that is only partly filled still gets its space: 12 templates in 3
    // columns give 14 / 3 = 4 rows, and at spacing 6 a length of 24.
    int rows = (int(page.templates.size()) + page.columns - 1) / page.columns;
    float length = page.spacing * float(rows);
    BuildScene(world, length);

    std::vector<vantor::framework::Node*> pooled;
    for (size_t i = 0; i < page.templates.size(); ++i) {
        int row = int(i) / page.columns, col = int(i) % page.columns;
        // Centres the columns on the track, 4 units apart: three columns stand at x = -4, 0 and 4.
        float x = page.columns == 1 ? 0.0f : (float(col) - float(page.columns - 1) / 2.0f) * 4.0f;
        engine::GameObject* go = nullptr;
        try {
            go = &engine::Templates::Get(page.templates[i]).Instantiate();
        } catch (const std::exception& e) {
            // A template that fails is noted and its place left empty. The others keep their
            // positions, since these follow from the index, and CheckPage reports the failure
            // after the picture is taken.
            shot.missing.push_back(page.templates[i] + ": " + e.what());
            continue;
        }
        engine::Vector3 at(x, 0.0f, float(row) * page.spacing);
        const std::string& name = page.templates[i];
        // Where the blocks put them: the helicopter beside the course, rewards in the air.
        if (name == "Pickups/helicopter") at.x = -9.0f;
        if (name == "Pickups/ring") at.y = 3.0f;
        if (name == "Pickups/coin" || name == "Pickups/key" || name == "Obstacles/cannon.ball" || name == "Effects/Racer/crown")
            at.y = 1.4f;
        go->transform().SetPosition(at);
        // Without this the ball would fall from its height of 1.4 during the 90 frames before the
        // shot.
        if (auto* rb = go->GetComponent<engine::Rigidbody>(); rb && name == "Obstacles/cannon.ball")
            rb->SetUseGravity(false);
        auto* node = go->GetComponent<vantor::framework::Node>();
        // A created cannon ball flies off at once: shown resting instead.
        if (name == "Obstacles/cannon.ball") node = nullptr;
        // There are three ways to bring a piece to life. On a page without a burst a node is
        // created now; on a burst page it is kept back for the burst frame; an object without a
        // node, or the cannon ball, is simply switched on.
        if (node && page.burstAt < 0.0f) node->Create();
        else if (node)
            pooled.push_back(node);
        else
            go->SetActive(true);
    }
    // 1.5 s of animation; effects fire `burstAt` seconds before the shot.
    const int frames = 90;
    // Counts back from the end at 60 frames a second: 0.5 s gives 90 - 30 = frame 60, and 0.3 s
    // gives 90 - 18 = frame 72. The value -1 matches no frame.
    const int burstFrame = page.burstAt < 0.0f ? -1 : frames - int(page.burstAt * 60.0f);
    for (int frame = 0; frame < frames; ++frame) {
        if (frame == burstFrame)
            for (auto* n : pooled) {
                n->Create();
                // The crown needs Show as well as Create before it is on display.
                if (auto* crown = n->gameObject().GetComponent<vantor::application::entities::Crown>()) crown->Show();
            }
        platform.PollEvents();
        // A fixed step instead of measured time: 90 steps are 1.5 s of game time however slow the
        // machine is.
        world.Frame(1.0f / 60.0f);
        // The last frame is not presented here, because the picture is drawn below with the
        // camera, which does not exist until the loop is over.
        if (frame < frames - 1) platform.Present();
    }
    // Framed from behind and above the course's left side, looking down the row.
    engine::GameObject& camGo = world.CreateObject("Camera");
    auto& cam = camGo.AddComponent<engine::Camera>();
    cam.fieldOfView = 50.0f;
    cam.farClipPlane = 400.0f;
    cam.backgroundColor = engine::Color(0.55f, 0.8f, 1.0f, 1);
    // The middle between the first and the last row, not of the whole length. Six rows at spacing
    // 7 stand at z = 0 to 35, so mid is (42 - 7) / 2 = 17.5.
    float mid = (length - page.spacing) * 0.5f;
    // The camera moves back as the row grows, so that long pages still fit: for length 42 and mid
    // 17.5 it stands at z = 17.5 - 10 - 18.9 = -11.4.
    camGo.transform().SetPosition({-14.0f, 11.0f, mid - 10.0f - length * 0.45f});
    camGo.transform().LookAt({0.5f, 0.5f, mid});
    world.RunRender();
    // Saved before any of the page's checks, so there is a picture to look at when one of them
    // fails. An EXPECT lets the page finish and clean up even if saving fails.
    EXPECT_TRUE(engine::SaveScreenshot(Artefact(page.file)));
    // Pixels are read before Present, since the content of the back buffer is undefined after a
    // swap.
    shot.image.pixels = engine::ReadScreenPixels(shot.image.width, shot.image.height);
    platform.Present();
    // Done while the world still exists; tweens left in the shared manager could otherwise reach
    // objects of a destroyed page.
    engine::Tweens::KillAll();
    engine::RenderSettings::Reset();
    return shot;
}

// Blue must be strong and also lead red by 0.1, which keeps white and light grey out. The camera's
// background (0.55, 0.8, 1.0) passes.
bool Sky(Rgb c) { return c.b > 0.75f && c.b > c.r + 0.1f; }
// Red must lead both other channels by 0.35, so orange such as (0.9, 0.6, 0.2) is not hot, while
// (0.9, 0.3, 0.2) is.
bool Hot(Rgb c) { return c.r > 0.65f && c.r > c.g + 0.35f && c.r > c.b + 0.35f; }
// Unlike Hot this also needs a high green: (0.9, 0.6, 0.2) is gold. The two tests are not
// exclusive, as (1.0, 0.6, 0.2) passes both.
bool Gold(Rgb c) { return c.r > 0.75f && c.g > 0.55f && c.b < 0.45f && c.r > c.b + 0.35f; }
// Asks for a clear lead of green, so that a pale tone such as (0.6, 0.8, 0.5) does not count.
bool BoostGreen(Rgb c) { return c.g > 0.55f && c.g > c.r + 0.25f && c.g > c.b + 0.2f; }

// Judges a page by the share of pixels that match a colour test, over the whole picture, and not
// against a stored image. The thresholds are low because the coloured parts are small.
void CheckPage(const Page& page, const Shot& shot) {
    SCOPED_TRACE(page.file);
    // The message is evaluated only on failure, so front() is not called on an empty list.
    EXPECT_TRUE(shot.missing.empty()) << shot.missing.front();
    const Image& img = shot.image;
    // An ASSERT leaves only this function: an empty picture skips the rest of its own checks, and
    // RenderAll goes on with the next page.
    ASSERT_GT(img.width, 0);
    EXPECT_GT(img.LumaDeviation(), 0.08f) << "nearly flat: nothing drawn?";
    // The camera frames the course, not the sky.
    EXPECT_LT(img.Share(0, 0, 1, 1, Sky), 0.6f);
    // Searching backwards from position 0 tests for a prefix. The page of props and jelly boards
    // is exempt from the red check. In a frame of 960 x 720 the share 0.004 is about 2765 pixels.
    if (page.file.rfind("hazards_", 0) == 0 && page.file.find("props_jelly") == std::string::npos) {
        EXPECT_GT(img.Share(0, 0, 1, 1, Hot), 0.004f) << "hazards should carry their red accents";
    }
    if (page.file.rfind("pickups_boards", 0) == 0) {
        EXPECT_GT(img.Share(0, 0, 1, 1, Gold), 0.003f) << "rewards should read gold";
        EXPECT_GT(img.Share(0, 0, 1, 1, BoostGreen), 0.005f) << "the boost board should read green";
        // A lower bar than on the hazard pages: about 1037 pixels of a 960 x 720 frame.
        EXPECT_GT(img.Share(0, 0, 1, 1, Hot), 0.0015f) << "the slow-down board should read red";
    }
    if (page.file.rfind("effects", 0) == 0) {
        EXPECT_GT(img.Share(0, 0, 1, 1, Gold), 0.001f) << "the crown and bursts should glow gold";
    }
}

// Runs every page on the given platform. The suffix keeps the pictures of the two tests apart, so
// that one does not overwrite the other's.
void RenderAll(engine::Platform& platform, const std::string& suffix) {
    RegisterOnce();
    // Page is copied on purpose: the name is changed below, and the shared list must stay as it is
    // for the other test.
    for (Page page : Pages()) {
        // Puts the suffix in front of the ending: effects.png becomes effects_xvfb.png. The prefix
        // that CheckPage looks at is not touched.
        page.file.insert(page.file.size() - 4, suffix);
        Shot shot = RenderPage(platform, page);
        CheckPage(page, shot);
    }
}

TEST(HazardsShowcase, OffscreenDriverDrawsEveryTemplate) {
    engine::WindowOptions wo;
    wo.offscreen = true;
    wo.vsync = false;
    wo.width = 960;
    wo.height = 720;
    std::unique_ptr<engine::Platform> platform;
    try {
        platform = engine::CreateSdlPlatform(wo);
    } catch (const engine::PlatformError& e) {
        // A machine without an offscreen driver cannot run this test at all, so it is skipped, not
        // failed.
        GTEST_SKIP() << "no offscreen GL here: " << e.what();
    }
    RenderAll(*platform, "");
}

TEST(HazardsShowcase, WindowUnderXvfbDrawsEveryTemplate) {
    // Declared before the platform, so the display outlives the window that is open on it.
    leapline::test::XvfbServer xvfb;
    if (!xvfb.running()) GTEST_SKIP() << "Xvfb could not be started";
    engine::WindowOptions wo;
    wo.vsync = false;
    wo.width = 960;
    wo.height = 720;
    std::unique_ptr<engine::Platform> platform;
    try {
        platform = engine::CreateSdlPlatform(wo);
    } catch (const engine::PlatformError& e) {
        // A failure here, unlike in the offscreen test: the X server is known to be running by
        // now, so a window is expected to open.
        FAIL() << "no window under Xvfb " << xvfb.display() << ": " << e.what();
    }
    RenderAll(*platform, "_xvfb");
}

}  // namespace

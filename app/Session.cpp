#include "app/Session.hpp"

#include "app/BenchMeter.hpp"
#include "app/StartupSteps.hpp"
#include "engine/render/Texture.hpp"
#include "engine/io/Resources.hpp"
#include "engine/platform/NetworkState.hpp"
#include "engine/platform/UrlOpener.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MeshLibrary.hpp"
#include "engine/ui/SpriteAtlas.hpp"

namespace leapline {
namespace {

std::unique_ptr<engine::Platform> MakePlatform(const SessionOptions& o, double& launchShownAt) {
    if (o.headless && !o.pictures) return engine::CreateHeadlessPlatform(o.width, o.height);
    engine::WindowOptions wo;
    wo.width = o.width;
    wo.height = o.height;
    wo.fullscreen = o.fullscreen;
    wo.x = o.x;
    wo.y = o.y;
    wo.display = o.display;
    // The course is laid out for a phone held upright: never stretched sideways.
    wo.letterbox = true;
    wo.offscreen = o.headless;
    // Frames of a picture run must not wait for a display refresh that is not there.
    wo.vsync = !o.headless;
    // The loading screen's picture goes up before the GL driver loads.
    if (!o.headless && !o.launchPicture.empty()) {
        wo.launchPicture = [path = o.launchPicture](std::vector<uint8_t>& rgba, int& w, int& h) {
            return engine::Texture::TakePngPixels(path, rgba, w, h);
        };
        wo.launchPictureShown = [&launchShownAt] {
            launchShownAt = BenchMeter::SecondsSinceProcessStart();
            StartupSteps::Mark("launch picture");
        };
    }
    auto platform = engine::CreateSdlPlatform(wo);
    StartupSteps::Mark("window and GL context");
    return platform;
}

engine::AudioSettings Audio(const SessionOptions& o) {
    engine::AudioSettings a;
    a.device = o.headless ? engine::AudioDevice::Loopback : engine::AudioDevice::Default;
    // One device for the whole run: the clips' own copies of their samples go once it has them.
    a.keepUploadedSamples = false;
    return a;
}

}  // namespace

Session::Session(const SessionOptions& o)
    : platform_(MakePlatform(o, launchShownAt_)), audio_(Audio(o)), physics_(world_) {
    StartupSteps::Mark("sound device");
    world_.AddModule(audio_);
    world_.AddModule(animators_);
    world_.AddModule(ui_);
    if (auto physics = engine::Resources::Find("Settings", "physics", ".yaml"))
        physics_.ApplySettings(engine::PhysicsSettings::Load(physics->path.string()));
    // Materials and meshes are found under the same resource roots as everything else.
    std::vector<std::string> roots;
    for (auto& r : engine::Resources::Roots()) roots.push_back(r.string());
    engine::Material::SetSearchRoots(roots);
    engine::MeshLibrary::SetSearchRoots(roots);
    // Always there: without GL it draws nothing but still steps particles and trails.
    render_ = std::make_unique<engine::RenderSystem>(world_);
    if (auto atlas = engine::Resources::Find("Sprites", "atlas", ".json"))
        engine::SpriteAtlas::SetDefault(engine::SpriteAtlas::Load(atlas->path.parent_path().string()));
    StartupSteps::Mark("render system and atlas");
    if (o.headless) {
        // A headless run is the same on every machine (the preload's length follows the
        // network) and leaves the desktop alone: links are checked and logged only.
        engine::NetworkMonitor::Shared().Pin(engine::Reachability::NotReachable);
        engine::UrlOpener::SetEnabled(false);
    }
}

Session::~Session() = default;

}  // namespace leapline

#pragma once
// Everything one run of the game owns, in construction order: the world, then the
// engine systems that step it (they unregister from the world when they go, so they are
// destroyed first). Built the same way windowed, headless and headless-with-pictures.
#include <climits>
#include <memory>
#include <string>

#include "engine/anim/AnimatorSystem.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/ui/UiModule.hpp"

namespace leapline {

struct SessionOptions {
    bool headless = false;  // no window; fixed 1/60 s frames
    bool pictures = false;  // headless but with GL through the offscreen driver
    bool fullscreen = false;
    int width = 540, height = 960;
    // Where the window was last time (see engine::WindowOptions).
    int x = INT_MIN, y = INT_MIN;
    std::string display;
    // A window shows this picture (a PNG of the loading screen, decoded on a prefetch
    // worker) as soon as it is mapped, before its GL context is made; empty for none.
    std::string launchPicture;
};

class Session {
public:
    explicit Session(const SessionOptions& options);
    ~Session();

    engine::World& world() { return world_; }
    engine::Platform& platform() { return *platform_; }
    engine::AudioSystem& audio() { return audio_; }
    engine::RenderSystem* render() { return render_.get(); }
    // Seconds from the start of the process to the launch picture's present; -1 when
    // none was shown.
    double launchPictureShownAt() const { return launchShownAt_; }

private:
    double launchShownAt_ = -1;
    std::unique_ptr<engine::Platform> platform_;
    engine::World world_;
    engine::AudioSystem audio_;
    engine::PhysicsWorld physics_;
    engine::AnimatorSystem animators_;
    engine::UiModule ui_;
    std::unique_ptr<engine::RenderSystem> render_;
};

}  // namespace leapline

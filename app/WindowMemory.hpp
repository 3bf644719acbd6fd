#pragma once
// The window's size, corner, display and full-screen choice, kept between runs in the
// save's settings keys ("settings.window.*"), apart from the progress.
#include "app/Session.hpp"
#include "engine/io/Preferences.hpp"
#include "engine/platform/Platform.hpp"

namespace leapline {

class WindowMemory {
public:
    static constexpr const char* widthKey = "settings.window.width";
    static constexpr const char* heightKey = "settings.window.height";
    static constexpr const char* xKey = "settings.window.x";
    static constexpr const char* yKey = "settings.window.y";
    static constexpr const char* fullscreenKey = "settings.window.fullscreen";
    static constexpr const char* displayKey = "settings.window.display";

    // Fills the session's window from what was stored; a size or fullscreen choice
    // given on the command line is kept. Implausible stored sizes are ignored.
    static void Apply(const engine::Preferences& prefs, bool sizeGiven, bool fullscreenGiven, SessionOptions& so);
    // Stores the window as the player leaves it, and saves.
    static void Remember(engine::Preferences& prefs, const engine::Platform& platform);

    // Keeps the stored window in step while the game runs: a move, a resize or a switch
    // of full screen is saved once the window has stood still for `settleSeconds`, so a
    // crash or a kill keeps it, and a drag does not write the save at every step.
    explicit WindowMemory(double settleSeconds = 0.5) : settleSeconds_(settleSeconds) {}
    void Watch(engine::Preferences& prefs, const engine::Platform& platform, double now);

private:
    double settleSeconds_;
    engine::WindowState seen_;
    bool known_ = false, pending_ = false;
    double changedAt_ = 0, lookedAt_ = 0;
};

}  // namespace leapline

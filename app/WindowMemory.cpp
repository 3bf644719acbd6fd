#include "app/WindowMemory.hpp"

#include "engine/core/Log.hpp"

namespace leapline {

void WindowMemory::Apply(const engine::Preferences& prefs, bool sizeGiven, bool fullscreenGiven, SessionOptions& so) {
    if (!prefs.HasKey(widthKey)) return;
    const int w = prefs.GetInt(widthKey), h = prefs.GetInt(heightKey);
    // The same bounds as --window: a damaged value must not open a 1-pixel window.
    const bool sizeOk = w >= 64 && h >= 64 && w <= 16384 && h <= 16384;
    if (!sizeOk) engine::Log::Warning("the stored window size " + std::to_string(w) + "x" + std::to_string(h) + " is ignored");
    if (!sizeGiven && sizeOk) {
        so.width = w;
        so.height = h;
    }
    if (!fullscreenGiven) so.fullscreen = prefs.GetInt(fullscreenKey) != 0;
    if (prefs.HasKey(xKey) && prefs.HasKey(yKey)) {
        so.x = prefs.GetInt(xKey);
        so.y = prefs.GetInt(yKey);
    }
    so.display = prefs.GetString(displayKey);
}

void WindowMemory::Remember(engine::Preferences& prefs, const engine::Platform& platform) {
    engine::WindowState s;
    if (!platform.windowState(s)) return;
    prefs.SetInt(widthKey, s.width);
    prefs.SetInt(heightKey, s.height);
    prefs.SetInt(xKey, s.x);
    prefs.SetInt(yKey, s.y);
    prefs.SetInt(fullscreenKey, s.fullscreen ? 1 : 0);
    prefs.SetString(displayKey, s.display);
    prefs.Save();
}

}  // namespace leapline

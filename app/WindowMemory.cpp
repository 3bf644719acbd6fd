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

namespace {
bool Same(const engine::WindowState& a, const engine::WindowState& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height && a.fullscreen == b.fullscreen &&
           a.display == b.display;
}
engine::WindowState Stored(const engine::Preferences& prefs) {
    engine::WindowState s;
    s.width = prefs.GetInt(WindowMemory::widthKey);
    s.height = prefs.GetInt(WindowMemory::heightKey);
    s.x = prefs.GetInt(WindowMemory::xKey);
    s.y = prefs.GetInt(WindowMemory::yKey);
    s.fullscreen = prefs.GetInt(WindowMemory::fullscreenKey) != 0;
    s.display = prefs.GetString(WindowMemory::displayKey);
    return s;
}
}  // namespace

void WindowMemory::Watch(engine::Preferences& prefs, const engine::Platform& platform, double now) {
    // A few looks a second are enough to see a change settle, and keep the display
    // name's copy out of most frames.
    if (known_ && now - lookedAt_ < 0.1) return;
    lookedAt_ = now;
    engine::WindowState s;
    if (!platform.windowState(s)) return;
    // The first look counts as a change too: the player may have moved the window while
    // the game was still loading.
    if (!known_ || !Same(s, seen_)) {
        seen_ = s;
        known_ = pending_ = true;
        changedAt_ = now;
        return;
    }
    if (!pending_ || now - changedAt_ < settleSeconds_) return;
    pending_ = false;
    if (!Same(s, Stored(prefs))) Remember(prefs, platform);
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

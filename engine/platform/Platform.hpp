#pragma once
// engine/platform: where frames come from. A platform polls the window (or nothing,
// headless), feeds engine::Input, reports focus and quit, and presents the frame.
// The SDL2 backend and the headless backend share this interface; HTTP lives here too.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace engine {

// The platform cannot start (no display, no GL): the message is one line for the user.
class PlatformError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct WindowOptions {
    int width = 540;
    int height = 960;
    bool fullscreen = false;
    bool vsync = true;
    std::string title = "Leapline";
    // Render off screen (SDL's offscreen driver); a GL context but no visible window.
    bool offscreen = false;
};

class Platform {
public:
    struct Callbacks {
        std::function<void(bool)> focus;   // focus gained (true) or lost
        std::function<void(bool)> pause;   // minimised (true) or restored
        std::function<void()> quit;        // the window was closed
        std::function<void(int, int)> resized;
    };

    virtual ~Platform() = default;
    // Reads pending events into engine::Input; false once the user asked to quit.
    virtual bool PollEvents() = 0;
    virtual void Present() {}
    // Seconds since an arbitrary start, monotonic.
    virtual double Now() const = 0;
    virtual bool headless() const = 0;
    // True when a GL context is current (windowed or offscreen).
    virtual bool hasGraphics() const { return false; }
    virtual int width() const = 0;
    virtual int height() const = 0;
    // Drawable size in pixels (differs from width/height on high-DPI screens).
    virtual int drawableWidth() const { return width(); }
    virtual int drawableHeight() const { return height(); }
    virtual void SetFullscreen(bool) {}
    virtual void* glGetProcAddress(const char*) const { return nullptr; }

    void SetCallbacks(Callbacks c) { callbacks_ = std::move(c); }

protected:
    Callbacks callbacks_;
};

// No window and no GL: every frame is a fixed 1/60 s.
std::unique_ptr<Platform> CreateHeadlessPlatform(int width = 540, int height = 960);
// An SDL2 window with an OpenGL 3.3 core (or GLES 3.0) context. Throws PlatformError
// with one clear line when there is no display.
std::unique_ptr<Platform> CreateSdlPlatform(const WindowOptions& options);

}  // namespace engine

#pragma once
// engine/platform: where frames come from. A platform polls the window (or nothing,
// headless), feeds engine::Input, reports focus and quit, and presents the frame.
// The SDL2 backend and the headless backend share this interface; HTTP lives here too.
#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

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
    // Ask for an OpenGL ES 3.0 context first (the phone and web profile) instead of
    // desktop GL 3.3 core; shaders are checked under both.
    bool preferGles = false;
    // Where the window was last time: its top-left corner on the desktop and the name
    // of its display. A display that is gone, or a corner off every display, falls back
    // to the centre of the first display.
    int x = INT_MIN, y = INT_MIN;
    std::string display;
    // Keep a portrait shape in a wider window: a centred view with bars of the sky
    // colour at the sides, input mapped into the view (the game asks for it).
    bool letterbox = false;
    // The window's first picture, put up as soon as the window is mapped and before the
    // GL context is made (loading the GL driver and its first draw take a good part of
    // the start). Asked for once: it fills RGBA rows, top first, or returns false for
    // none. Drawn over the view; skipped when the view's shape is not the picture's.
    std::function<bool(std::vector<uint8_t>& rgba, int& width, int& height)> launchPicture;
    // Called once the launch picture is on screen.
    std::function<void()> launchPictureShown;
};

// Pixels of the window's drawable, origin bottom left (GL's convention).
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
};

// A window's placement as the player left it, for the next start. Size and corner are
// the windowed ones, also while full screen.
struct WindowState {
    int x = 0, y = 0, width = 0, height = 0;
    bool fullscreen = false;
    std::string display;
};

// The width/height of the game's portrait view (the phone shape it is laid out for).
inline constexpr float portraitAspect = 9.0f / 16.0f;
// The part of a window (w x h) the game's view takes: the whole window unless it is
// wider than the portrait shape, then a centred full-height strip.
PixelRect LetterboxRect(int width, int height);

class Platform {
public:
    struct Callbacks {
        std::function<void(bool)> focus;  // focus gained (true) or lost
        std::function<void(bool)> pause;  // minimised (true) or restored
        std::function<void()> quit;       // the window was closed
        std::function<void(int, int)> resized;
    };

    virtual ~Platform() = default;
    // Reads pending events into engine::Input; false once the user asked to quit.
    virtual bool PollEvents() = 0;
    // Sleeps until an event comes or `seconds` pass (a suspended game waits here
    // instead of drawing frames); headless returns at once.
    virtual void WaitEvents(double seconds) { (void)seconds; }
    virtual void Present() {}
    // Seconds since an arbitrary start, monotonic.
    virtual double Now() const = 0;
    virtual bool headless() const = 0;
    // True when a GL context is current (windowed or offscreen).
    virtual bool hasGraphics() const { return false; }
    // The game's view in window coordinates (input positions are in these): the whole
    // window, or its letterboxed portrait part.
    virtual int width() const = 0;
    virtual int height() const = 0;
    // The view's size in drawable pixels (differs from width/height on high-DPI screens).
    virtual int drawableWidth() const { return width(); }
    virtual int drawableHeight() const { return height(); }
    // Where the view lies in the window's whole drawable, and that drawable's size; the
    // renderer fills the rest with the sky colour.
    virtual PixelRect viewInDrawable() const { return {0, 0, drawableWidth(), drawableHeight()}; }
    virtual int windowDrawableWidth() const { return drawableWidth(); }
    virtual int windowDrawableHeight() const { return drawableHeight(); }
    // The window's placement to remember; false for headless and offscreen runs.
    virtual bool windowState(WindowState&) const { return false; }
    virtual void SetFullscreen(bool) {}
    // Frames a second the display shows (0: none, headless).
    virtual int refreshRate() const { return 0; }
    // Waits for the display refresh on present where the driver allows it.
    virtual void SetVsync(bool) {}
    virtual void* glGetProcAddress(const char*) const { return nullptr; }

    void SetCallbacks(Callbacks c) { callbacks_ = std::move(c); }

    // The platform whose GL context is current, or null (plain headless, no window yet).
    // The renderer and textures look here to decide whether a GL call may be made.
    static Platform* GraphicsPlatform();
    // Grows each time a GL context is made or destroyed, so GPU objects made under an
    // older context know their names are gone and must not be deleted or reused.
    static uint32_t GraphicsGeneration();
    // True for an OpenGL ES context (shaders then get the ES version line).
    virtual bool glesContext() const { return false; }

protected:
    static void SetGraphicsPlatform(Platform* platform);
    Callbacks callbacks_;
};

// No window and no GL: every frame is a fixed 1/60 s.
std::unique_ptr<Platform> CreateHeadlessPlatform(int width = 540, int height = 960);
// An SDL2 window with an OpenGL 3.3 core (or GLES 3.0) context. Throws PlatformError
// with one clear line when there is no display.
std::unique_ptr<Platform> CreateSdlPlatform(const WindowOptions& options);

}  // namespace engine

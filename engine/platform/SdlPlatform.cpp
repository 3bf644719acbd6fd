/*
 * Runs the game's window through SDL: creates it with an OpenGL or GLES context, feeds its events
 * to the game and presents its frames. PollEvents offers each event to the controller code first,
 * then turns mouse, finger and key events into Input calls and window events into callbacks.
 * Relayout keeps the view's rectangle within the window current, and pointer positions and
 * drawable sizes are worked out from it. The windowed corner and size are kept apart from the
 * fullscreen state, so windowState can report the window to come back to.
 */
#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/core/Input.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/GameControllers.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/platform/Sensors.hpp"
#include "SdlGameControllers.hpp"

namespace engine {
namespace {

class SdlPlatform final : public Platform {
public:
    // The order matters: the driver hint must be set before SDL_Init picks a driver, and the swap
    // interval needs a current context. When the constructor throws, the destructor does not run,
    // so the failed-window path has to call SDL_Quit itself.
    explicit SdlPlatform(const WindowOptions& o) : options_(o) {
        if (o.offscreen) {
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        } else if (!std::getenv("SDL_VIDEODRIVER")) {
            // SDL would quietly fall back to its invisible offscreen driver; a player
            // asking for a window must hear that there is no display instead.
            if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
                throw PlatformError("no display found (DISPLAY and WAYLAND_DISPLAY are unset); run with --headless to play without a window");
            // SDL tries the listed drivers in order, so X11 comes first whenever DISPLAY is set,
            // even beside a Wayland display. An SDL_VIDEODRIVER in the environment skips both the
            // display check and this choice.
            SDL_SetHint(SDL_HINT_VIDEODRIVER, std::getenv("DISPLAY") ? "x11,wayland" : "wayland,x11");
        }
        // With these on, SDL makes touch events out of mouse events and the reverse, and one press
        // could reach Input twice.
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            throw PlatformError(std::string("cannot open a window (no display?): ") + SDL_GetError() +
                                "; run with --headless to play without one");
        }
        Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        fullscreen_ = o.fullscreen;
        if (o.offscreen) flags &= ~static_cast<Uint32>(SDL_WINDOW_RESIZABLE);
        // The preferred kind of context is tried first, then the other. Each try makes a new
        // window, as the GL attributes are taken into account when a window is created.
        window_ = CreateWindowWithContext(flags, /*es=*/o.preferGles);
        if (!window_) window_ = CreateWindowWithContext(flags, /*es=*/!o.preferGles);
        if (!window_) {
            // Copied before SDL_Quit, since SDL_GetError returns a pointer into SDL's own storage.
            std::string err = SDL_GetError();
            SDL_Quit();
            throw PlatformError("cannot create an OpenGL 3.3 or GLES 3.0 window: " + err);
        }
        // Controllers belong to a player at a window; offscreen runs stay deterministic.
        // Opened once the launch picture is up: their device scan can wait.
        if (!o.offscreen) GameControllers::Open();
        SetVsync(o.vsync);
        // Right for a window that starts windowed; a fullscreen start replaces these values below,
        // as they would describe the whole display.
        SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
        SDL_GetWindowSize(window_, &windowed_.width, &windowed_.height);
        if (o.fullscreen) {
            // The size and corner to come back to are the asked-for window's; with no
            // corner asked for, the one that centres it on its display.
            windowed_ = {o.x, o.y, o.width, o.height, false, {}};
            SDL_Rect bounds{0, 0, o.width, o.height};
            // The display index is -1 on failure, hence the max. If the bounds cannot be read they
            // stay at the asked-for size, which makes the centred corner 0, 0. On a display 1920
            // wide starting at 0, a window 800 wide gets x = (1920 - 800) / 2 = 560.
            if (o.x == INT_MIN || o.y == INT_MIN) SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &bounds);
            if (o.x == INT_MIN) windowed_.x = bounds.x + (bounds.w - o.width) / 2;
            if (o.y == INT_MIN) windowed_.y = bounds.y + (bounds.h - o.height) / 2;
        }
        Relayout();
        // Now() counts from this moment.
        start_ = SDL_GetPerformanceCounter();
        SetGraphicsPlatform(this);
        // Offscreen runs are headless: no device sensors there.
        if (!o.offscreen) Sensors::Open();
    }

    ~SdlPlatform() override {
        // Clears the registration only if it is still this object's, so a platform registered
        // later keeps its place. Sensors and controllers close while SDL is still up, the context
        // goes before its window, and SDL_Quit comes last.
        if (GraphicsPlatform() == this) SetGraphicsPlatform(nullptr);
        Sensors::Close();
        GameControllers::Close();
        if (context_) SDL_GL_DeleteContext(context_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_Quit();
    }

    // Drains the whole queue before returning. Once a quit or a window close has been seen the
    // result stays false, as nothing resets quit_.
    bool PollEvents() override {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (sdl::HandleControllerEvent(e)) continue;
            switch (e.type) {
                case SDL_QUIT:
                    quit_ = true;
                    break;
                case SDL_WINDOWEVENT: HandleWindowEvent(e.window); break;
                case SDL_MOUSEBUTTONDOWN:
                    // Mouse events that SDL derived from a touch are dropped, because fingers come
                    // in through HandleFinger.
                    if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                        Input::PushPointer(PointerPhase::Down, ToView(e.button.x, e.button.y));
                    break;
                case SDL_MOUSEBUTTONUP:
                    if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                        Input::PushPointer(PointerPhase::Up, ToView(e.button.x, e.button.y));
                    break;
                case SDL_MOUSEMOTION:
                    if (e.motion.which != SDL_TOUCH_MOUSEID)
                        Input::PushPointer(PointerPhase::Move, ToView(e.motion.x, e.motion.y));
                    break;
                case SDL_FINGERDOWN:
                case SDL_FINGERUP:
                case SDL_FINGERMOTION: HandleFinger(e.tfinger); break;
                case SDL_KEYDOWN: HandleKey(e.key); break;
                case SDL_KEYUP:
                    // Space stands in for the pointer button: HandleKey puts the pointer down at
                    // its current position and this lifts it again.
                    if (e.key.keysym.sym == SDLK_SPACE)
                        Input::PushPointer(PointerPhase::Up, Input::pointerPosition());
                    break;
                default: break;
            }
        }
        // The callback runs after the queue is empty and is then cleared, so further polls do not
        // repeat it.
        if (quit_ && callbacks_.quit) {
            callbacks_.quit();
            callbacks_.quit = nullptr;
        }
        return !quit_;
    }

    void Present() override { SDL_GL_SwapWindow(window_); }

    void WaitEvents(double seconds) override {
        // Offscreen runs are headless: they never wait.
        if (options_.offscreen) return;
        // Returns early when an event comes in. The null argument leaves that event in the queue
        // for the next PollEvents; 0.1 seconds becomes 100 ms.
        SDL_WaitEventTimeout(nullptr, static_cast<int>(seconds * 1000.0));
    }

    double Now() const override {
        // Subtracting the integer ticks before converting keeps precision even when the counter
        // itself is huge.
        return double(SDL_GetPerformanceCounter() - start_) / double(SDL_GetPerformanceFrequency());
    }
    // Offscreen rendering is a headless run that draws: fixed frames, no display.
    bool headless() const override { return options_.offscreen; }
    bool hasGraphics() const override { return context_ != nullptr; }
    bool glesContext() const override { return es_; }
    int width() const override { return w_; }
    int height() const override { return h_; }
    // In pixels, where width() and height() are in window units; on a high-density display the two
    // differ.
    int drawableWidth() const override { return ViewInDrawable().width; }
    int drawableHeight() const override { return ViewInDrawable().height; }
    PixelRect viewInDrawable() const override { return ViewInDrawable(); }
    int windowDrawableWidth() const override {
        int w, h;
        SDL_GL_GetDrawableSize(window_, &w, &h);
        return w;
    }
    int windowDrawableHeight() const override {
        int w, h;
        SDL_GL_GetDrawableSize(window_, &w, &h);
        return h;
    }
    // Leaves out untouched and returns false offscreen. The corner and size are the windowed ones
    // even in fullscreen; the display is looked up at the call and is empty when SDL cannot name
    // it.
    bool windowState(WindowState& out) const override {
        if (options_.offscreen) return false;
        out.x = windowed_.x;
        out.y = windowed_.y;
        out.width = windowed_.width;
        out.height = windowed_.height;
        out.fullscreen = fullscreen_;
        int index = SDL_GetWindowDisplayIndex(window_);
        const char* name = index >= 0 ? SDL_GetDisplayName(index) : nullptr;
        out.display = name ? name : "";
        return true;
    }
    void SetFullscreen(bool on) override {
        SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        // The size event this switch causes is read from the queue afterwards, when the flag
        // already has its new value, so entering fullscreen does not overwrite the remembered
        // window size.
        fullscreen_ = on;
    }
    void* glGetProcAddress(const char* name) const override { return SDL_GL_GetProcAddress(name); }
    // Offscreen has no display and gives 0; 60 is the fallback when SDL does not know the rate.
    int refreshRate() const override {
        if (options_.offscreen) return 0;
        SDL_DisplayMode mode{};
        int display = SDL_GetWindowDisplayIndex(window_);
        if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
            return mode.refresh_rate;
        return 60;
    }
    void SetVsync(bool on) override {
        // A failure is fine: the frame loop paces itself when presents come back early.
        if (SDL_GL_SetSwapInterval(on ? 1 : 0) != 0 && on) SDL_ClearError();
    }

private:
    // Makes a window and its context together, or returns null with neither left behind, so the
    // caller can try the other kind. es_ is set only on success and so tells which kind was
    // obtained.
    SDL_Window* CreateWindowWithContext(Uint32 flags, bool es) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
        int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
        StartPlacement(x, y);
        SDL_Window* w = SDL_CreateWindow(options_.title.c_str(), x, y, options_.width, options_.height, flags);
        if (!w) return nullptr;
        if (options_.launchPicture) {
            ShowLaunchPicture(w);
            // Cleared so that a second try with the other kind of context does not ask for the
            // picture again.
            options_.launchPicture = nullptr;
        }
        context_ = SDL_GL_CreateContext(w);
        if (!context_) {
            SDL_DestroyWindow(w);
            return nullptr;
        }
        SDL_GL_MakeCurrent(w, context_);
        es_ = es;
        return w;
    }

    // Through the window's own framebuffer (SDL's X11 shared-memory image, not a GL
    // renderer): the GL context made next takes the window over with its first present.
    void ShowLaunchPicture(SDL_Window* w) {
        std::vector<uint8_t> rgba;
        int pw = 0, ph = 0;
        if (!options_.launchPicture(rgba, pw, ph) || pw <= 0 || ph <= 0 || rgba.size() < size_t(pw) * size_t(ph) * 4) return;
        int ww = 0, wh = 0;
        SDL_GetWindowSize(w, &ww, &wh);
        PixelRect view = options_.letterbox ? LetterboxRect(ww, wh) : PixelRect{0, 0, ww, wh};
        const double shape = double(view.width) / double(std::max(1, view.height)), pictureShape = double(pw) / double(ph);
        // A picture whose proportions are more than 1% off is skipped rather than stretched: a
        // 1600 x 900 view (1.778) takes a 1280 x 720 picture, but not a 1024 x 768 one (1.333).
        if (std::abs(shape - pictureShape) > 0.01 * pictureShape) return;
        // Has to be set before the window surface is requested, which is when SDL reads it.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        SDL_Surface* screen = SDL_GetWindowSurface(w);
        // This surface borrows the memory of rgba, so the vector must outlive it. It is freed
        // below, while the window's surface belongs to SDL and is not.
        SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), pw, ph, 32, pw * 4, SDL_PIXELFORMAT_RGBA32);
        if (screen && picture) {
            SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 0, 0, 0));
            // Copies the pixels as they are; with blending on, transparent parts would mix with
            // the black fill.
            SDL_SetSurfaceBlendMode(picture, SDL_BLENDMODE_NONE);
            SDL_Rect to{view.x, view.y, view.width, view.height};
            // A picture of exactly the view's size is copied, others are scaled. The shown
            // callback runs only if both the copy and the window update succeeded.
            if ((pw == view.width && ph == view.height ? SDL_BlitSurface(picture, nullptr, screen, &to)
                                                       : SDL_BlitScaled(picture, nullptr, screen, &to)) == 0)
                if (SDL_UpdateWindowSurface(w) == 0 && options_.launchPictureShown) options_.launchPictureShown();
        }
        if (picture) SDL_FreeSurface(picture);
        // The launch picture is optional, so its errors are dropped here and cannot turn up in a
        // later message about the window.
        SDL_ClearError();
    }

    void HandleWindowEvent(const SDL_WindowEvent& w) {
        switch (w.event) {
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                if (callbacks_.focus) callbacks_.focus(true);
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                if (callbacks_.focus) callbacks_.focus(false);
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
                if (callbacks_.pause) callbacks_.pause(true);
                break;
            case SDL_WINDOWEVENT_RESTORED:
                if (callbacks_.pause) callbacks_.pause(false);
                break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                // Only the size of a plain window is remembered; a maximised or fullscreen one
                // would otherwise become the size to come back to.
                if (!fullscreen_ && !(SDL_GetWindowFlags(window_) & SDL_WINDOW_MAXIMIZED)) {
                    windowed_.width = w.data1;
                    windowed_.height = w.data2;
                }
                // Comes before the callback, which passes on the view size computed here and not
                // the window's.
                Relayout();
                if (callbacks_.resized) callbacks_.resized(w_, h_);
                break;
            case SDL_WINDOWEVENT_MOVED:
                if (!fullscreen_) {
                    windowed_.x = w.data1;
                    windowed_.y = w.data2;
                }
                break;
            // Only sets the flag; PollEvents tells the callback once the queue is empty.
            case SDL_WINDOWEVENT_CLOSE: quit_ = true; break;
            default: break;
        }
    }

    // SDL gives finger positions as fractions of the window, so they are scaled to window units
    // and then shifted to the view: 0.5 across a window 1000 wide whose view starts at 200 gives x
    // = 300.
    void HandleFinger(const SDL_TouchFingerEvent& f) {
        // Only the first finger drives the pointer.
        Vector2 p{f.x * float(windowW_) - float(viewX_), f.y * float(windowH_)};
        if (f.type == SDL_FINGERDOWN) {
            // While one finger is held, further ones are ignored: their presses stop here and
            // their moves and lifts fail the id check below.
            if (finger_ >= 0) return;
            finger_ = f.fingerId;
            Input::PushPointer(PointerPhase::Down, p);
        } else if (f.fingerId == finger_) {
            if (f.type == SDL_FINGERUP) {
                finger_ = -1;
                Input::PushPointer(PointerPhase::Up, p);
            } else {
                Input::PushPointer(PointerPhase::Move, p);
            }
        }
    }

    void HandleKey(const SDL_KeyboardEvent& k) {
        // A held key sends repeats; without this, holding space would push the pointer down again
        // and again.
        if (k.repeat) return;
        switch (k.keysym.sym) {
            case SDLK_SPACE: Input::PushPointer(PointerPhase::Down, Input::pointerPosition()); break;
            case SDLK_ESCAPE: Input::PushKey("Escape"); break;
            case SDLK_AC_BACK: Input::PushKey("Escape"); break;
            case SDLK_F11: SetFullscreen(!fullscreen_); break;
            default: {
                // Other keys go out under SDL's name for them, and keys without a name are
                // dropped.
                const char* name = SDL_GetKeyName(k.keysym.sym);
                if (name && *name) Input::PushKey(name);
            }
        }
    }

    // Picks the start corner: where the window was, on the display it was on, when that
    // display is still there and the corner lies on it; else centred on the first one.
    void StartPlacement(int& x, int& y) const {
        // The caller has already set x and y to centred, so returning early keeps that.
        if (options_.offscreen || options_.display.empty()) return;
        const int displays = SDL_GetNumVideoDisplays();
        for (int i = 0; i < displays; ++i) {
            const char* name = SDL_GetDisplayName(i);
            if (!name || options_.display != name) continue;
            SDL_Rect bounds;
            if (SDL_GetDisplayBounds(i, &bounds) != 0) break;
            SDL_Point corner{options_.x, options_.y};
            // The far edges do not count as inside: on a display 1920 wide starting at 0, a corner
            // at x = 1919 is on it and one at 1920 is not.
            if (options_.x != INT_MIN && SDL_PointInRect(&corner, &bounds)) {
                x = options_.x;
                y = options_.y;
            } else {
                x = static_cast<int>(SDL_WINDOWPOS_CENTERED_DISPLAY(i));
                y = static_cast<int>(SDL_WINDOWPOS_CENTERED_DISPLAY(i));
            }
            return;
        }
        Log::Info("the display '" + options_.display + "' the window was on is gone; starting on the first display");
    }

    // The view's part of the window, after every size change.
    void Relayout() {
        // Window units rather than pixels, the same units mouse events use.
        SDL_GetWindowSize(window_, &windowW_, &windowH_);
        PixelRect view = options_.letterbox ? LetterboxRect(windowW_, windowH_) : PixelRect{0, 0, windowW_, windowH_};
        viewX_ = view.x;
        w_ = view.width;
        h_ = view.height;
        // Input gets the view's size, matching the view coordinates in which pointer positions are
        // pushed.
        Input::SetScreenSize(w_, h_);
    }

    // Converts the view from window units to drawable pixels, rounding to the nearest. For a
    // window 1000 wide with 2000 pixels the scale is 2, so a view at x = 200, 600 wide, becomes x
    // = 400, 1200 wide.
    PixelRect ViewInDrawable() const {
        int dw, dh;
        SDL_GL_GetDrawableSize(window_, &dw, &dh);
        // A view as wide as the window takes the whole drawable; the second test keeps a zero
        // width out of the division.
        if (w_ == windowW_ || windowW_ <= 0) return {0, 0, dw, dh};
        const float scale = float(dw) / float(windowW_);
        const int width = static_cast<int>(float(w_) * scale + 0.5f);
        return {static_cast<int>(float(viewX_) * scale + 0.5f), 0, width, dh};
    }

    // A point left of the view comes out with a negative x.
    Vector2 ToView(int x, int y) const { return {float(x - viewX_), float(y)}; }

    WindowOptions options_;
    SDL_Window* window_ = nullptr;
    // Where the window is when not fullscreen; windowState fills in the fullscreen flag and the
    // display itself.
    WindowState windowed_;
    // Window size and the view's left edge, in window units, as of the last Relayout.
    int windowW_ = 0, windowH_ = 0, viewX_ = 0;
    SDL_GLContext context_ = nullptr;
    int w_ = 0, h_ = 0;
    Uint64 start_ = 0;
    // The finger that drives the pointer, or -1 when none is down.
    SDL_FingerID finger_ = -1;
    bool quit_ = false;
    bool fullscreen_ = false;
    bool es_ = false;
};

}  // namespace

// The caller owns the result. A PlatformError from the constructor passes through.
std::unique_ptr<Platform> CreateSdlPlatform(const WindowOptions& options) {
    auto p = std::make_unique<SdlPlatform>(options);
    return p;
}

}  // namespace engine

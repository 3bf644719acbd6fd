#include <SDL2/SDL.h>

#include <cstdlib>
#include <string>

#include "engine/core/Input.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/Platform.hpp"

namespace engine {
namespace {

class SdlPlatform final : public Platform {
public:
    explicit SdlPlatform(const WindowOptions& o) : options_(o) {
        if (o.offscreen) {
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        } else if (!std::getenv("SDL_VIDEODRIVER")) {
            // SDL would quietly fall back to its invisible offscreen driver; a player
            // asking for a window must hear that there is no display instead.
            if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
                throw PlatformError("no display found (DISPLAY and WAYLAND_DISPLAY are unset); run with --headless to play without a window");
            SDL_SetHint(SDL_HINT_VIDEODRIVER, std::getenv("DISPLAY") ? "x11,wayland" : "wayland,x11");
        }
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
        window_ = CreateWindowWithContext(flags, /*es=*/o.preferGles);
        if (!window_) window_ = CreateWindowWithContext(flags, /*es=*/!o.preferGles);
        if (!window_) {
            std::string err = SDL_GetError();
            SDL_Quit();
            throw PlatformError("cannot create an OpenGL 3.3 or GLES 3.0 window: " + err);
        }
        SetVsync(o.vsync);
        SDL_GetWindowSize(window_, &w_, &h_);
        Input::SetScreenSize(w_, h_);
        start_ = SDL_GetPerformanceCounter();
        SetGraphicsPlatform(this);
    }

    ~SdlPlatform() override {
        if (GraphicsPlatform() == this) SetGraphicsPlatform(nullptr);
        if (context_) SDL_GL_DeleteContext(context_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_Quit();
    }

    bool PollEvents() override {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT:
                    quit_ = true;
                    break;
                case SDL_WINDOWEVENT: HandleWindowEvent(e.window); break;
                case SDL_MOUSEBUTTONDOWN:
                    if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                        Input::PushPointer(PointerPhase::Down, {float(e.button.x), float(e.button.y)});
                    break;
                case SDL_MOUSEBUTTONUP:
                    if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                        Input::PushPointer(PointerPhase::Up, {float(e.button.x), float(e.button.y)});
                    break;
                case SDL_MOUSEMOTION:
                    if (e.motion.which != SDL_TOUCH_MOUSEID)
                        Input::PushPointer(PointerPhase::Move, {float(e.motion.x), float(e.motion.y)});
                    break;
                case SDL_FINGERDOWN:
                case SDL_FINGERUP:
                case SDL_FINGERMOTION: HandleFinger(e.tfinger); break;
                case SDL_KEYDOWN: HandleKey(e.key); break;
                case SDL_KEYUP:
                    if (e.key.keysym.sym == SDLK_SPACE)
                        Input::PushPointer(PointerPhase::Up, Input::pointerPosition());
                    break;
                default: break;
            }
        }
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
        SDL_WaitEventTimeout(nullptr, static_cast<int>(seconds * 1000.0));
    }

    double Now() const override {
        return double(SDL_GetPerformanceCounter() - start_) / double(SDL_GetPerformanceFrequency());
    }
    // Offscreen rendering is a headless run that draws: fixed frames, no display.
    bool headless() const override { return options_.offscreen; }
    bool hasGraphics() const override { return context_ != nullptr; }
    bool glesContext() const override { return es_; }
    int width() const override { return w_; }
    int height() const override { return h_; }
    int drawableWidth() const override {
        int w, h;
        SDL_GL_GetDrawableSize(window_, &w, &h);
        return w;
    }
    int drawableHeight() const override {
        int w, h;
        SDL_GL_GetDrawableSize(window_, &w, &h);
        return h;
    }
    void SetFullscreen(bool on) override {
        SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        fullscreen_ = on;
    }
    void* glGetProcAddress(const char* name) const override { return SDL_GL_GetProcAddress(name); }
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
    SDL_Window* CreateWindowWithContext(Uint32 flags, bool es) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
        SDL_Window* w = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                         options_.width, options_.height, flags);
        if (!w) return nullptr;
        context_ = SDL_GL_CreateContext(w);
        if (!context_) {
            SDL_DestroyWindow(w);
            return nullptr;
        }
        SDL_GL_MakeCurrent(w, context_);
        es_ = es;
        return w;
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
                w_ = w.data1;
                h_ = w.data2;
                Input::SetScreenSize(w_, h_);
                if (callbacks_.resized) callbacks_.resized(w_, h_);
                break;
            case SDL_WINDOWEVENT_CLOSE: quit_ = true; break;
            default: break;
        }
    }

    void HandleFinger(const SDL_TouchFingerEvent& f) {
        // Only the first finger drives the pointer.
        Vector2 p{f.x * float(w_), f.y * float(h_)};
        if (f.type == SDL_FINGERDOWN) {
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
        if (k.repeat) return;
        switch (k.keysym.sym) {
            case SDLK_SPACE: Input::PushPointer(PointerPhase::Down, Input::pointerPosition()); break;
            case SDLK_ESCAPE: Input::PushKey("Escape"); break;
            case SDLK_AC_BACK: Input::PushKey("Escape"); break;
            case SDLK_F11: SetFullscreen(!fullscreen_); break;
            default: {
                const char* name = SDL_GetKeyName(k.keysym.sym);
                if (name && *name) Input::PushKey(name);
            }
        }
    }

    WindowOptions options_;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    int w_ = 0, h_ = 0;
    Uint64 start_ = 0;
    SDL_FingerID finger_ = -1;
    bool quit_ = false;
    bool fullscreen_ = false;
    bool es_ = false;
};

}  // namespace

std::unique_ptr<Platform> CreateSdlPlatform(const WindowOptions& options) {

    auto p = std::make_unique<SdlPlatform>(options);
    return p;
}

}  // namespace engine

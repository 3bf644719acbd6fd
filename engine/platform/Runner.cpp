#include "engine/platform/Runner.hpp"

#include <chrono>
#include <thread>

#include "engine/core/Input.hpp"
#include "engine/core/Time.hpp"
#include "engine/platform/FramePacing.hpp"

namespace engine {

int64_t Runner::Run(const RunOptions& options) {
    Platform::Callbacks callbacks;
    callbacks.focus = [this](bool f) {
        if (focused_ == f) return;
        focused_ = f;
        world_.SendFocus(f);
    };
    callbacks.pause = [this](bool p) {
        if (minimised_ == p) return;
        minimised_ = p;
        world_.SendPause(p);
    };
    callbacks.quit = [this] { quit_ = true; };
    platform_.SetCallbacks(callbacks);
    auto onWindow = [&callbacks](InputScript::WindowChange c) {
        using C = InputScript::WindowChange;
        if (c == C::FocusLost || c == C::FocusGained) callbacks.focus(c == C::FocusGained);
        else callbacks.pause(c == C::Minimised);
    };

    int64_t frame = 0, pass = 0;
    double last = platform_.Now();
    const bool paced = !platform_.headless() && options.frameCap > 0;
    const double period = paced ? 1.0 / double(options.frameCap) : 0.0;
    double nextFrame = last;
    bool vsync = true;
    while (!quit_ && (options.frames < 0 || pass < options.frames)) {
        if (options.script) options.script->PushFrame(pass, onWindow);
        if (!platform_.PollEvents()) break;
        ++pass;
        if (frame == 0) frameStart_ = platform_.Now();
        if (suspended()) {
            // Nothing advances: no frame, no time; the window's events still come in.
            platform_.WaitEvents(0.1);
            last = platform_.Now();
            continue;
        }
        Input::BeginFrame();
        float dt = options.headlessFrame;
        if (!platform_.headless()) {
            double now = platform_.Now();
            dt = static_cast<float>(now - last);
            last = now;
            if (frame == 0) dt = options.headlessFrame;
        }
        world_.Frame(dt);
        if (afterRender) afterRender(frame);
        platform_.Present();
        if (afterPresent) afterPresent(frame);
        ++frame;
        if (paced) {
            bool wantVsync = !FramePacing::unpaced;
            if (wantVsync != vsync) platform_.SetVsync(vsync = wantVsync);
            // The time of the next frame moves on by whole periods so the rate holds on
            // average; a frame more than a period late starts the count again.
            double now = platform_.Now();
            nextFrame += period;
            if (FramePacing::unpaced || now - nextFrame > period) nextFrame = now;
            else if (nextFrame > now)
                std::this_thread::sleep_for(std::chrono::duration<double>(nextFrame - now));
        }
        frameStart_ = platform_.Now();
    }
    world_.SendQuit();
    return frame;
}

}  // namespace engine

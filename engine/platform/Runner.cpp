#include "engine/platform/Runner.hpp"

#include <chrono>
#include <thread>

#include "engine/core/Input.hpp"
#include "engine/core/Time.hpp"
#include "engine/platform/FramePacing.hpp"

namespace engine {

int64_t Runner::Run(const RunOptions& options) {
    using C = InputScript::WindowChange;
    int64_t frame = 0, pass = 0;
    InputRecorder* recorder = options.recorder;
    Platform::Callbacks callbacks;
    callbacks.focus = [this, recorder, &pass](bool f) {
        if (focused_ == f) return;
        focused_ = f;
        if (recorder) recorder->Window(pass, f ? C::FocusGained : C::FocusLost);
        world_.SendFocus(f);
    };
    callbacks.pause = [this, recorder, &pass](bool p) {
        if (minimised_ == p) return;
        minimised_ = p;
        if (recorder) recorder->Window(pass, p ? C::Minimised : C::Restored);
        world_.SendPause(p);
    };
    callbacks.quit = [this] { quit_ = true; };
    platform_.SetCallbacks(callbacks);
    auto onWindow = [&callbacks](InputScript::WindowChange c) {
        if (c == C::FocusLost || c == C::FocusGained) callbacks.focus(c == C::FocusGained);
        else
            callbacks.pause(c == C::Minimised);
    };

    double last = platform_.Now();
    quitRequested_ = false;
    const bool paced = !platform_.headless() && options.frameCap > 0;
    const double period = paced ? 1.0 / double(options.frameCap) : 0.0;
    double nextFrame = last;
    bool vsync = true;
    // A drawn frame is presented after the next frame's logic, just before that frame is
    // drawn: the swap waits for the rasteriser, whose threads (a software one's) fill
    // the frame meanwhile instead of idling while this thread runs the logic.
    bool drawn = false;
    auto present = [&] {
        if (!drawn) return;
        drawn = false;
        platform_.Present();
        if (afterPresent) afterPresent(frame - 1);
        frameStart_ = platform_.Now();
    };
    while (!quit_ && !quitRequested_ && (options.frames < 0 || pass < options.frames)) {
        if (options.script && options.script->quitFrame() && pass >= *options.script->quitFrame()) break;
        if (options.script) options.script->PushFrame(pass, onWindow);
        if (!platform_.PollEvents()) break;
        if (afterEvents) afterEvents();
        if (frame == 0) frameStart_ = platform_.Now();
        if (suspended()) {
            // Nothing advances: no frame, no time; the window's events still come in.
            present();
            ++pass;
            platform_.WaitEvents(0.1);
            last = platform_.Now();
            continue;
        }
        float dt = options.headlessFrame;
        if (!platform_.headless()) {
            double now = platform_.Now();
            dt = static_cast<float>(now - last);
            last = now;
            if (frame == 0) dt = options.headlessFrame;
        }
        // A recording of a window run carries its frame lengths: played back, each frame
        // is as long as it was.
        if (options.script)
            if (auto recorded = options.script->FrameTime(pass)) dt = *recorded;
        if (recorder) {
            recorder->Events(pass, Input::pending());
            if (!platform_.headless()) recorder->FrameTime(pass, dt);
        }
        ++pass;
        Input::BeginFrame();
        world_.Advance(dt);
        present();
        world_.RunRender();
        if (afterRender) afterRender(frame);
        drawn = true;
        ++frame;
        if (paced) {
            bool wantVsync = !FramePacing::unpaced;
            if (wantVsync != vsync) platform_.SetVsync(vsync = wantVsync);
            // The time of the next frame moves on by whole periods so the rate holds on
            // average; a frame more than a period late starts the count again.
            double now = platform_.Now();
            nextFrame += period;
            if (FramePacing::unpaced || now - nextFrame > period) nextFrame = now;
            else if (nextFrame > now) {
                std::this_thread::sleep_for(std::chrono::duration<double>(nextFrame - now));
                frameStart_ += platform_.Now() - now;  // the wait is no part of the work
            }
        }
    }
    present();
    if (recorder) {
        recorder->Quit(pass);
        recorder->Flush();
    }
    world_.SendQuit();
    return frame;
}

}  // namespace engine

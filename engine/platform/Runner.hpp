#pragma once
// The main loop: input -> world logic (fixed steps, update, tweens, animators, late
// update) -> present of the frame drawn last -> render. Presenting a frame one logic
// step later lets a software rasteriser fill it while the next frame's logic runs. Headless runs use a fixed 1/60 s frame and never sleep,
// so the same seed and input script give the same run frame for frame. A window is held
// to the display rate: vsync where the driver gives it, and where presents come back
// early anyway (software rendering, no vblank), a sleep to the next frame's time.
//
// A window that loses its focus or is minimised suspends the game like a phone app in
// the background: the world hears of it (focus and pause callbacks), then no frame runs
// until both are back, and the game goes on where it was, with no jump in time.
#include <cstdint>
#include <functional>

#include "engine/core/World.hpp"
#include "engine/platform/InputRecorder.hpp"
#include "engine/platform/InputScript.hpp"
#include "engine/platform/Platform.hpp"

namespace engine {

struct RunOptions {
    int64_t frames = -1;  // stop after this many frames; -1 runs until quit
    float headlessFrame = 1.0f / 60.0f;
    // Windowed frames a second at most (0: no cap); see FramePacing.
    int frameCap = 0;
    InputScript* script = nullptr;
    // Writes down what the run took in, so it can be played back (--record).
    InputRecorder* recorder = nullptr;
};

class Runner {
public:
    Runner(World& world, Platform& platform) : world_(world), platform_(platform) {}
    // Runs frames until the limit or a quit; returns the number of frames run. The limit
    // and an input script's frames count the loop's passes, suspended ones included.
    int64_t Run(const RunOptions& options);
    bool suspended() const { return !focused_ || minimised_; }
    // Ask the loop to stop after the current frame.
    void Quit() { quit_ = true; }
    // The same from game code that has no runner at hand (the quit button): the running
    // loop stops after the current frame and the world hears of the quit as usual.
    static void RequestQuit() { quitRequested_ = true; }
    static bool quitRequested() { return quitRequested_; }
    // When the work of the frame being presented began, on the platform's clock: the
    // present before it, moved on by any wait for the frame cap since (the first frame:
    // when it began).
    double frameStartedAt() const { return frameStart_; }
    // Called after each pass's window events are read, suspended passes included, so
    // what watches the window hears of a move while the game waits in the background.
    std::function<void()> afterEvents;
    // Called after each frame's render, before present (screenshots hook in here).
    std::function<void(int64_t frame)> afterRender;
    // Called after each frame is presented (the next frame's logic has run by then;
    // the last frame is presented when the loop ends).
    std::function<void(int64_t frame)> afterPresent;

private:
    World& world_;
    Platform& platform_;
    bool quit_ = false;
    static inline bool quitRequested_ = false;
    bool focused_ = true, minimised_ = false;
    double frameStart_ = 0;
};

}  // namespace engine

#pragma once
// The main loop: input -> world frame (fixed steps, update, tweens, animators, late
// update, render) -> present. Headless runs use a fixed 1/60 s frame and never sleep,
// so the same seed and input script give the same run frame for frame.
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
    int64_t frames = -1;             // stop after this many frames; -1 runs until quit
    float headlessFrame = 1.0f / 60.0f;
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
    // Called after each frame's render, before present (screenshots hook in here).
    std::function<void(int64_t frame)> afterRender;

private:
    World& world_;
    Platform& platform_;
    bool quit_ = false;
    static inline bool quitRequested_ = false;
    bool focused_ = true, minimised_ = false;
};

}  // namespace engine

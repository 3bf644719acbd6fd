#pragma once
// The main loop: input -> world frame (fixed steps, update, tweens, animators, late
// update, render) -> present. Headless runs use a fixed 1/60 s frame and never sleep,
// so the same seed and input script give the same run frame for frame.
#include <cstdint>
#include <functional>

#include "engine/core/World.hpp"
#include "engine/platform/InputScript.hpp"
#include "engine/platform/Platform.hpp"

namespace engine {

struct RunOptions {
    int64_t frames = -1;             // stop after this many frames; -1 runs until quit
    float headlessFrame = 1.0f / 60.0f;
    InputScript* script = nullptr;
};

class Runner {
public:
    Runner(World& world, Platform& platform) : world_(world), platform_(platform) {}
    // Runs frames until the limit or a quit; returns the number of frames run.
    int64_t Run(const RunOptions& options);
    // Ask the loop to stop after the current frame.
    void Quit() { quit_ = true; }
    // Called after each frame's render, before present (screenshots hook in here).
    std::function<void(int64_t frame)> afterRender;

private:
    World& world_;
    Platform& platform_;
    bool quit_ = false;
};

}  // namespace engine

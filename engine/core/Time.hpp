#pragma once
// Frame time as behaviours read it. The loop advances it once per frame; fixed steps
// run at fixedDeltaTime, which follows the time scale so that slow motion also slows
// physics (1/60 s at scale 1).
#include <cstdint>

namespace engine {

class Time {
public:
    static float deltaTime() { return s_.delta; }
    static float unscaledDeltaTime() { return s_.unscaledDelta; }
    static float smoothDeltaTime() { return s_.smoothDelta; }
    static float time() { return s_.time; }
    static float unscaledTime() { return s_.unscaledTime; }
    static float fixedDeltaTime() { return s_.fixedDelta; }
    static float fixedUnscaledDeltaTime() { return s_.fixedUnscaledDelta; }
    static float timeScale() { return s_.timeScale; }
    static int64_t frameCount() { return s_.frameCount; }
    // True while fixed steps run; deltaTime then reads the fixed step.
    static bool inFixedStep() { return s_.inFixed; }

    static void SetTimeScale(float scale);
    // The unscaled fixed step; the scaled one is this times the time scale.
    static void SetFixedUnscaledDeltaTime(float seconds);
    static void SetFixedDeltaTime(float seconds);
    // Longest frame the loop accepts; longer frames (a breakpoint, a hitch) are clamped.
    static void SetMaximumDeltaTime(float seconds) { s_.maximumDelta = seconds; }
    static float maximumDeltaTime() { return s_.maximumDelta; }

    // Called by the loop.
    static void BeginFrame(float unscaledSeconds);
    static void BeginFixedStep();
    static void EndFixedStep();
    static void Reset();

private:
    struct State {
        float delta = 0, unscaledDelta = 0, smoothDelta = 1.0f / 60.0f;
        float time = 0, unscaledTime = 0;
        float timeScale = 1;
        float fixedUnscaledDelta = 1.0f / 60.0f;
        float fixedDelta = 1.0f / 60.0f;
        float maximumDelta = 1.0f / 3.0f;
        float frameDelta = 0;
        int64_t frameCount = 0;
        bool inFixed = false;
    };
    static State s_;
};

}  // namespace engine

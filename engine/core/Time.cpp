#include "engine/core/Time.hpp"

#include <algorithm>

namespace engine {

Time::State Time::s_;

void Time::SetTimeScale(float scale) {
    s_.timeScale = std::max(0.0f, scale);
    s_.fixedDelta = s_.fixedUnscaledDelta * s_.timeScale;
}

void Time::SetFixedUnscaledDeltaTime(float seconds) {
    s_.fixedUnscaledDelta = std::max(1e-4f, seconds);
    s_.fixedDelta = s_.fixedUnscaledDelta * s_.timeScale;
}

void Time::SetFixedDeltaTime(float seconds) {
    // Setting the scaled step directly (as a time manager does when it changes the
    // scale) is the same as setting the unscaled one under the current scale.
    if (s_.timeScale > 0) SetFixedUnscaledDeltaTime(seconds / s_.timeScale);
    else
        s_.fixedDelta = 0;
}

void Time::BeginFrame(float unscaledSeconds) {
    float u = std::clamp(unscaledSeconds, 0.0f, s_.maximumDelta);
    s_.unscaledDelta = u;
    s_.delta = u * s_.timeScale;
    s_.frameDelta = s_.delta;
    s_.unscaledTime += u;
    s_.time += s_.delta;
    // Exponential smoothing over roughly the last ten frames.
    s_.smoothDelta += (s_.delta - s_.smoothDelta) * 0.1f;
    ++s_.frameCount;
}

void Time::BeginFixedStep() {
    s_.inFixed = true;
    s_.delta = s_.fixedDelta;
}

void Time::EndFixedStep() {
    s_.inFixed = false;
    s_.delta = s_.frameDelta;
}

void Time::Reset() { s_ = State{}; }

}  // namespace engine

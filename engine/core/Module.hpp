#pragma once

namespace engine {

// An engine system the world steps at fixed points of the frame (physics, tweens,
// animators, audio, rendering). Lower order runs first within a phase.
class Module {
public:
    virtual ~Module() = default;
    virtual int Order() const { return 0; }
    // After the behaviours' FixedUpdate, once per fixed step.
    virtual void OnFixedStep() {}
    // After the behaviours' Update.
    virtual void OnUpdate() {}
    // After the behaviours' LateUpdate.
    virtual void OnLateUpdate() {}
    virtual void OnRender() {}
    virtual void OnFocus(bool /*focused*/) {}
    virtual void OnPause(bool /*paused*/) {}
    // The application is closing (window closed, frame limit reached, quit asked).
    virtual void OnQuit() {}
};

}  // namespace engine

#pragma once
#include <cstddef>

#include "engine/core/Module.hpp"

namespace engine {

class Animator;

// Steps every live animator once per frame, after the tween module (which runs at a
// lower order) and before LateUpdate, so game code sees this frame's pose there.
// Animators in UnscaledTime mode keep moving while the game's time scale is 0.
class AnimatorSystem : public Module {
public:
    int Order() const override { return 100; }
    void OnUpdate() override;

    // Animators that are active and enabled, whatever world they are in.
    static size_t liveCount();

private:
    friend class Animator;
    static void Add(Animator& animator);
    static void Remove(Animator& animator);
};

}  // namespace engine

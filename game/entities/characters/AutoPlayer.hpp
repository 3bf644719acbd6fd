#pragma once
// --autoplay: a built-in player for headless runs and demos. It looks a few units ahead
// of the player's racer for holes in the ground and for obstacles, presses in time to
// plant the pole in front of them and lets go in or near the perfect window. It presses
// and releases through the engine's input, the same path a finger takes, so the Control
// layer, the flow and the racer see nothing different.
#include <cstdint>

namespace vantor::application::entities {

class AutoPlayer {
public:
    static inline bool enabled = false;
    // Share of vaults released inside the perfect window (the others a little late).
    static inline float perfectShare = 0.75f;
    // Share of hazards it lets pass without pressing, so a run also shows falls,
    // deaths and respawns.
    static inline float missShare = 0.0f;

    static void Initialise();
    static void OnUpdate();
    // What the look-ahead saw, for tests.
    static bool IsDangerAhead();

private:
    static void Press();
    static void Release();
    static inline bool pressed_ = false;
    static inline int pressedFrames_ = 0;
    static inline float releaseAt_ = 0.4f;
    static inline int idleFrames_ = 0;
    // The hazard in view was let pass: wait until it is out of view.
    static inline bool skipping_ = false;
};

}  // namespace vantor::application::entities

#pragma once
// --autoplay: a built-in player for headless runs and demos. It looks ahead of the
// player's racer for holes in the ground, walls and hazards (blades, beams, spikes,
// coils: any obstacle that kills or throws a racer back), and presses in time to plant
// the pole before them, letting go in or near the perfect window. Before pressing it
// traces the flight a vault (or, with no pole to plant, an air jump) would make and
// picks the frame that clears every hazard in the way and comes down on clear track; in
// the air it spends the air jump when it would land on a hazard. It presses and
// releases through the engine's input, the same path a finger takes, so the Control
// layer, the flow and the racer see nothing different.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vantor::application::entities {

class Character;

class AutoPlayer {
public:
    static inline bool enabled = false;
    // Share of vaults released inside the perfect window (the others a little late).
    static inline float perfectShare = 0.75f;
    // Share of hazards it lets pass without pressing, so a run also shows falls,
    // deaths and respawns.
    static inline float missShare = 0.0f;
    // A human's release lands anywhere within this many seconds of the one aimed at.
    static inline float releaseJitter = 0.0f;
    // Share of runs off an edge into a hole where the air jump comes too late.
    static inline float holeMissShare = 0.3f;
    // False while a recording of an autoplayed run plays back: the player still thinks
    // along, since its random draws are part of the run, but the recording presses.
    static inline bool pushesInput = true;

    // A harmful obstacle ahead in the racer's lane, measured from its feet along its
    // heading (distances) and up (heights).
    struct Hazard {
        float nearSide = 0, farSide = 0;
        float bottom = 0, top = 0;
    };

    static void Initialise();
    static void OnUpdate();
    // What the look-ahead saw, for tests: a hole, a wall or a hazard to vault.
    static bool IsDangerAhead();
    // A hole or a hazard within `distance` ahead of the player's racer (the first level's
    // "hold" hint comes up this early, so a new player has time to press).
    static bool IsDangerWithin(float distance);
    // Every harmful obstacle within `range`, nearest first.
    static const std::vector<Hazard>& HazardsAhead(const Character& racer, float range);

private:
    struct Flight;
    static bool IsHoleOrWallAhead(const Character& racer);
    // No ground under any probe from `from` to `to` ahead.
    static bool IsHoleAhead(const Character& racer, float from, float to);
    // Whether `flight` clears the first `count` hazards and comes down on clear track,
    // taken `later` units further on.
    static bool IsClear(const Flight& flight, const std::vector<Hazard>& hazards, size_t count = SIZE_MAX,
                        float later = 0.0f);
    static bool WillLandOnHazard(const Character& racer);
    static void Press(bool forVault);
    static void Release();
    static void PressVault(bool perfect);
    static inline bool pressed_ = false;
    static inline bool pressedForVault_ = false;
    static inline int pressedFrames_ = 0;
    static inline float releaseAt_ = 0.4f;
    static inline int idleFrames_ = 0;
    // The hazard in view was let pass: wait until it is out of view.
    static inline bool skipping_ = false;
    // This fall into a hole was seen, and whether the jump out of it is missed.
    static inline bool holeDecided_ = false;
    static inline bool holeMissed_ = false;
};

}  // namespace vantor::application::entities

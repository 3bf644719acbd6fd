#pragma once
// What a racer reads of the rest of the game: the time factor, the engine's frame time,
// the level's length and the flow state. One place, so the movement code does not care
// which manager owns each value, and fixtures can pin them.
#include <functional>

#include "game/managers/StatesManager.hpp"

namespace vantor::application::entities {

struct RaceContext {
    // The smoothed frame time x 60: 1 at 60 frames per second, 0 while paused.
    static float TimeModification();
    // The engine's (scaled) frame time in seconds.
    static float FrameTime();
    // The current level's length along z; very far when nothing says otherwise.
    static float LevelLength();
    static bool IsState(managers::StatesManager::State state) { return managers::StatesManager::currentState == state; }

    // Where the level length comes from (the levels manager installs itself here).
    static inline std::function<float()> levelLength;
};

}  // namespace vantor::application::entities

#pragma once
// The level being played: its number (from the level counter at every reset), whether
// it started and was passed, and its end, detected from the player's progress along
// the course, which raises the level events and moves the flow on.
#include <functional>

namespace vantor::application::managers {

class LevelsManager {
public:
    static constexpr int aggressivePromotionAfterLevel = 2;

    static inline int currentLevelIndex = 1;
    static inline bool isCurrentLevelStarted = false;
    static inline bool isCurrentLevelSucceed = false;
    static inline bool isPreviousLevelSucceed = false;

    // Filled by the racers: the player's racer's z (0 with no player) and its 1-based
    // place in the standings.
    static inline std::function<float()> playerPositionZ;
    static inline std::function<int()> playerPlace;

    static void Initialise();

    static int GetCurrentLevel() { return currentLevelIndex; }
    static bool IsCurrentLevelSucceed() { return isCurrentLevelSucceed; }
    static bool IsPreviousLevelSucceed() { return isPreviousLevelSucceed; }
    static float GetLevelLength();
    static float GetLevelProgress();
    static bool IsLevelFinished() { return GetLevelProgress() >= 1.0f; }
    static bool IsLevelPassed();
    static int winValue();
    // The level's end: events, then the flow to Rate (after the second level, passed)
    // or PreFinish.
    static void FinishLevel();

private:
    static void OnPreReset();
    static void OnGameState();
    static void OnUpdate();
};

}  // namespace vantor::application::managers

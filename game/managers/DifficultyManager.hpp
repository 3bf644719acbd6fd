#pragma once
// One persistent factor on the bots' speed: up half a step when the player wins in
// first place, down a step on a loss, within its bounds. A change takes effect at the
// next reset, so a race never changes pace halfway.
#include <string_view>

namespace vantor::application::managers {

class DifficultyManager {
public:
    static constexpr std::string_view difficultyFactorKey = "difficultyFactor";

    static inline float difficultyFactor = 1.0f;
    static inline float newDifficultyFactor = 1.0f;

    static void Initialise();
    static float GetBotSpeed(float currentSpeed) { return difficultyFactor * currentSpeed; }
    static float difficultyStep();
    static float difficultyStart();
    static float minDifficulty();
    static float maxDifficulty();

private:
    static void Change(float delta);
    static void OnReset();
    static void OnLevelSucceed(int level, int place);
    static void OnLevelFailed(int level, int place);
};

}  // namespace vantor::application::managers

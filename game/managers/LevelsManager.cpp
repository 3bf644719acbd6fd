/*
 * Follows one level from reset to finish, driven by the game's events. PreReset fetches the stored
 * level number and clears the per-level flags, the first GameState announces the start, and each
 * Update in the Game state compares the player's z with the level length. Reaching the end settles
 * pass or fail by place, raises the events and changes the state.
 */
#include "game/managers/LevelsManager.hpp"

#include "framework/services/Publisher.hpp"
#include "game/Events.hpp"
#include "game/managers/CounterManager.hpp"
#include "game/managers/DataManager.hpp"
#include "game/managers/LocationsManager.hpp"
#include "game/managers/SettingsManager.hpp"
#include "game/managers/StatesManager.hpp"

namespace vantor::application::managers {

void LevelsManager::Initialise() {
    Events::GameState += framework::Function<&LevelsManager::OnGameState>();
    Events::PreReset += framework::Function<&LevelsManager::OnPreReset>();
    Events::Update += framework::Function<&LevelsManager::OnUpdate>();
}

float LevelsManager::GetLevelLength() {
    const auto* level = DataManager::GetCurrentLevelData();
    return level ? level->extendedDistance : 0.0f;
}

float LevelsManager::GetLevelProgress() {
    float length = GetLevelLength();
    float z = playerPositionZ ? playerPositionZ() : 0.0f;
    // Without level data the length is 0 and progress stays 0, so IsLevelFinished stays false.
    return length > 0.0f ? z / length : 0.0f;
}

int LevelsManager::winValue() { return SettingsManager::application().placeToWinMin; }

bool LevelsManager::IsLevelPassed() { return (playerPlace ? playerPlace() : 1) <= winValue(); }

void LevelsManager::OnPreReset() {
    // Must come before PrepareLocation, which reads the number through GetCurrentLevel.
    currentLevelIndex = CounterManager::GetStoredLevel();
    isCurrentLevelStarted = false;
    isCurrentLevelSucceed = false;
    LocationsManager::PrepareLocation();
}

void LevelsManager::OnGameState() {
    // A repeated GameState within one level is ignored: LevelStarted goes out once per reset.
    if (isCurrentLevelStarted) return;
    isCurrentLevelStarted = true;
    Events::LevelStarted.Call(currentLevelIndex);
}

void LevelsManager::OnUpdate() {
    if (StatesManager::currentState != StatesManager::State::Game) return;
    if (IsLevelFinished()) FinishLevel();
}

void LevelsManager::FinishLevel() {
    int place = playerPlace ? playerPlace() : 1;
    bool passed = IsLevelPassed();
    if (passed) {
        // Both flags are set before the events, so handlers already read the new result; only the
        // previous-level flag outlives the next PreReset.
        isCurrentLevelSucceed = true;
        isPreviousLevelSucceed = true;
        if (currentLevelIndex == aggressivePromotionAfterLevel) framework::services::Publisher::EnableAggressivePromotion();
        Events::LevelSucceed.Call(currentLevelIndex, place);
    } else {
        isCurrentLevelSucceed = false;
        isPreviousLevelSucceed = false;
        Events::LevelFailed.Call(currentLevelIndex, place);
    }
    Events::LevelFinished.Call(currentLevelIndex);
    StatesManager::ChangeState(currentLevelIndex == aggressivePromotionAfterLevel && passed ? StatesManager::State::Rate
                                                                                            : StatesManager::State::PreFinish);
}

}  // namespace vantor::application::managers

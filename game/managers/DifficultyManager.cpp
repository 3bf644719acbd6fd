/*
 * Keeps two copies of the factor: the one GetBotSpeed multiplies by now, and the pending one for
 * the next race. A result changes and saves the pending copy at once, and Reset moves it into use.
 * The bounds and steps are read from the application settings on each call.
 */
#include "game/managers/DifficultyManager.hpp"

#include <algorithm>

#include "framework/managers/StorageManager.hpp"
#include "game/Events.hpp"
#include "game/managers/SettingsManager.hpp"

namespace vantor::application::managers {

using framework::StorageManager;

float DifficultyManager::difficultyStep() { return SettingsManager::application().difficultyStep; }
float DifficultyManager::difficultyStart() { return SettingsManager::application().difficultyStart; }
float DifficultyManager::minDifficulty() { return SettingsManager::application().minDifficulty; }
float DifficultyManager::maxDifficulty() { return SettingsManager::application().maxDifficulty; }

void DifficultyManager::Initialise() {
    difficultyFactor = StorageManager::GetFloat(difficultyFactorKey, difficultyStart(), minDifficulty(), maxDifficulty());
    newDifficultyFactor = difficultyFactor;
    Events::Reset += framework::Function<&DifficultyManager::OnReset>();
    Events::LevelSucceed += framework::Function<&DifficultyManager::OnLevelSucceed>();
    Events::LevelFailed += framework::Function<&DifficultyManager::OnLevelFailed>();
}

void DifficultyManager::Change(float delta) {
    // The sum starts from the factor in use, not the pending one, so repeated results before a
    // reset do not add up: at 1.0 with a step of 0.1, two losses both give 0.9.
    newDifficultyFactor = std::clamp(difficultyFactor + delta, minDifficulty(), maxDifficulty());
    StorageManager::SetFloat(difficultyFactorKey, newDifficultyFactor);
    StorageManager::Save();
}

void DifficultyManager::OnReset() { difficultyFactor = newDifficultyFactor; }

void DifficultyManager::OnLevelSucceed(int, int place) {
    // A success in any other place leaves the factor as it is.
    if (place == 1) Change(difficultyStep() * 0.5f);
}

void DifficultyManager::OnLevelFailed(int, int) { Change(-difficultyStep()); }

}  // namespace vantor::application::managers

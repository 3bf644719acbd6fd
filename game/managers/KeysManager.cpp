#include "game/managers/KeysManager.hpp"

#include <algorithm>

#include "engine/core/Random.hpp"
#include "framework/managers/StorageManager.hpp"
#include "game/Events.hpp"
#include "game/managers/LevelsManager.hpp"
#include "game/managers/SettingsManager.hpp"

namespace vantor::application::managers {

using framework::StorageManager;

int KeysManager::levelsWithKeysFrequencyMin() { return SettingsManager::application().levelsWithKeysFrequencyMin; }
int KeysManager::levelsWithKeysFrequencyMax() { return SettingsManager::application().levelsWithKeysFrequencyMax; }

void KeysManager::Initialise() {
    Load();
    Events::PlayerKeyCollected += framework::Function<&KeysManager::OnPlayerKeyCollected>();
}

void KeysManager::SetKeys(int count) {
    keysCount = std::clamp(count, 0, keysMax);
    Events::ChestTokensCountChanged.Call();
    Save();
}

void KeysManager::AddKeys(int count) { SetKeys(keysCount + count); }
void KeysManager::RemoveKeys(int count) { SetKeys(keysCount - count); }

bool KeysManager::IsKeyAvailable() {
    if (lastRandomLevel == -1) UpdateRandomKeyLevel();
    int level = LevelsManager::GetCurrentLevel();
    // Due on the drawn level or, when that one went by without the key being picked up,
    // on the next level placed: a missed key must not end the keys for good.
    bool offered = level > 0 && level != lastLevelKeyCollected && level >= lastLevelKeyCollected + lastRandomLevel &&
                   keysCount < keysMax;
    if (offered) UpdateRandomKeyLevel();
    return offered;
}

void KeysManager::UpdateRandomKeyLevel() {
    int lo = levelsWithKeysFrequencyMin(), hi = levelsWithKeysFrequencyMax();
    // Both ends included. A stream of its own: placing a key must not change what the
    // course and the racers draw next, so a seeded race runs the same with or without it.
    static engine::Random keysRandom(0x6b657973);
    lastRandomLevel = keysRandom.Range(lo, std::max(lo, hi) + 1);
    Save();
}

void KeysManager::OnPlayerKeyCollected() {
    lastLevelKeyCollected = LevelsManager::GetCurrentLevel();
    Save();
}

void KeysManager::Load() {
    // A full set is spent in the room it opened; a count of three on load means the
    // room was left by closing the game, and the player keeps two.
    keysCount = std::clamp(StorageManager::GetInt(keysCountStorageKey, 0), 0, keysMax - 1);
    lastLevelKeyCollected = StorageManager::GetInt(lastLevelCollectedKey, 0);
    lastRandomLevel = StorageManager::GetInt(lastRandomLevelKey, -1);
}

void KeysManager::Save() {
    StorageManager::SetInt(keysCountStorageKey, keysCount);
    StorageManager::SetInt(lastLevelCollectedKey, lastLevelKeyCollected);
    StorageManager::SetInt(lastRandomLevelKey, lastRandomLevel);
    StorageManager::Save();
}

}  // namespace vantor::application::managers

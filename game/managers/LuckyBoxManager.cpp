/*
 * Keeps one locked skin filling up to 100 percent and decides on which levels the box may be
 * offered. GetCurrentUnlockingSkin picks the skin and remembers its index, AddPercents fills it,
 * and the collected and rejected events clear the matching state. Save writes the skin, its
 * progress and the ready flag; the chest flag lives in memory only and returns with every Reset.
 */
#include "game/managers/LuckyBoxManager.hpp"

#include <algorithm>

#include "engine/core/Random.hpp"
#include "framework/managers/StorageManager.hpp"
#include "game/Events.hpp"
#include "game/managers/LevelsManager.hpp"
#include "game/managers/SettingsManager.hpp"
#include "game/managers/ItemsManager.hpp"

namespace vantor::application::managers {

using framework::StorageManager;

int LuckyBoxManager::luckyBoxFrequency() { return SettingsManager::application().levelsWithLuckyBoxFrequency; }

void LuckyBoxManager::Initialise() {
    Load();
    Subscribe();
}

void LuckyBoxManager::Subscribe() {
    Events::LuckyBoxCollected += framework::Function<&LuckyBoxManager::OnChestDealtWith>();
    Events::LuckyBoxRejected += framework::Function<&LuckyBoxManager::OnChestDealtWith>();
    Events::LuckyBoxSkinCollected += framework::Function<&LuckyBoxManager::OnSkinDealtWith>();
    Events::LuckyBoxSkinRejected += framework::Function<&LuckyBoxManager::OnSkinDealtWith>();
    Events::Reset += framework::Function<&LuckyBoxManager::OnReset>();
}

bool LuckyBoxManager::IsLuckyBoxAvailable() {
    int level = LevelsManager::GetCurrentLevel();
    // A frequency below one would divide by zero: treat it as every level.
    int f = std::max(1, luckyBoxFrequency());
    // With f = 5 the chest comes up on levels 5, 10 and 15 until dealt with, while on levels 1, 6
    // and 11 a ready skin is enough.
    bool a = level % f == 0 && isLuckyBoxAvailable;
    // A remainder with the sign of level - 1, as the offer rule is written.
    if ((level - 1) % f == 0) return a || isPreviousLevelSkinReady;
    return a;
}

ItemCell* LuckyBoxManager::GetCurrentUnlockingSkin() {
    // Asked by each screen after a race: the list is kept, with room for every item.
    static std::vector<ItemCell*> candidates;
    if (candidates.capacity() < ItemsManager::itemCells.size()) candidates.reserve(ItemsManager::itemCells.size());
    ItemsManager::GetItemsAvaliableToUnlock(ItemType::Skin, candidates);
    if (candidates.empty()) {
        currentUnlockingSkinIndex = -1;
        currentUnlockProgress = 0;
        return nullptr;
    }
    if (currentUnlockingSkinIndex == -1) {
        ItemCell* chosen = candidates[static_cast<size_t>(engine::Random::Global().Range(0, int(candidates.size())))];
        // Saved at once, so later calls and the next start return the same skin until it is reset.
        currentUnlockingSkinIndex = chosen->index;
        currentUnlockProgress = 0;
        Save();
        return chosen;
    }
    for (ItemCell* c : candidates)
        if (c->index == currentUnlockingSkinIndex) return c;
    // The remembered skin is no longer a candidate, for example once unlocked but before
    // ResetCurrentUnlockingSkin has run.
    return nullptr;
}

void LuckyBoxManager::AddPercents(int value) {
    currentUnlockProgress = std::min(currentUnlockProgress + value, 100);
    // From 90, adding 25 is capped at 100 and makes the skin ready; the flag is set before Save so
    // that it outlives a restart.
    if (currentUnlockProgress == 100) {
        Events::LuckyBoxSkinAvailable.Call();
        isPreviousLevelSkinReady = true;
    }
    Save();
    Events::LuckyBoxProgressUpdated.Call();
}

// Stores the value as given, with no cap and no event, and leaves the ready flag alone.
void LuckyBoxManager::SetPercents(int value) {
    currentUnlockProgress = value;
    Save();
}

void LuckyBoxManager::ResetCurrentUnlockingSkin() {
    currentUnlockingSkinIndex = -1;
    currentUnlockProgress = 0;
    Save();
}

void LuckyBoxManager::Load() {
    currentUnlockingSkinIndex = StorageManager::GetInt(skinIndexStorageKey, -1);
    currentUnlockProgress = std::clamp(StorageManager::GetInt(unlockProgressStorageKey, 0), 0, 100);
    isPreviousLevelSkinReady = StorageManager::GetBool(previousLevelSkinReadyStorageKey, false);
}

void LuckyBoxManager::Save() {
    StorageManager::SetInt(skinIndexStorageKey, currentUnlockingSkinIndex);
    StorageManager::SetInt(unlockProgressStorageKey, currentUnlockProgress);
    StorageManager::SetBool(previousLevelSkinReadyStorageKey, isPreviousLevelSkinReady);
    StorageManager::Save();
}

void LuckyBoxManager::OnChestDealtWith() {
    isLuckyBoxAvailable = false;
    // Drops the ready-skin offer too, so IsLuckyBoxAvailable stays false until the next Reset or
    // until a skin reaches 100.
    isPreviousLevelSkinReady = false;
    Save();
}

// Clears the skin and its progress but not isPreviousLevelSkinReady, which OnChestDealtWith
// clears.
void LuckyBoxManager::OnSkinDealtWith() { ResetCurrentUnlockingSkin(); }

void LuckyBoxManager::OnReset() { isLuckyBoxAvailable = true; }

}  // namespace vantor::application::managers

/*
 * Keeps a running debt of coins in memory and mirrors each change to storage. Finished races add
 * to it through Promise, and all payments go through Pay, which moves coins from the debt to the
 * balance. What is left is settled when the application has loaded and before each level reset.
 */
#include "game/managers/PendingRewardsManager.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"
#include "framework/managers/StorageManager.hpp"
#include "game/Events.hpp"
#include "game/managers/CounterManager.hpp"
#include "game/managers/SettingsManager.hpp"

namespace vantor::application::managers {

using framework::StorageManager;

void PendingRewardsManager::Initialise() {
    Load();
    Events::ApplicationLoaded += framework::Function<&PendingRewardsManager::OnApplicationLoaded>();
    Events::PreReset += framework::Function<&PendingRewardsManager::OnPreReset>();
    // Raised before LevelFinished, whose save (the level counter) then carries the promise.
    Events::LevelSucceed += framework::Function<&PendingRewardsManager::OnLevelEnded>();
    Events::LevelFailed += framework::Function<&PendingRewardsManager::OnLevelEnded>();
}

// A negative stored value is read as 0, which keeps the range in Pay's clamp valid.
void PendingRewardsManager::Load() { pendingCoins = std::max(0, StorageManager::GetInt(pendingCoinsKey, 0)); }

void PendingRewardsManager::Promise(int coins) {
    if (coins <= 0) return;
    pendingCoins += coins;
    StorageManager::SetInt(pendingCoinsKey, pendingCoins);
}

int PendingRewardsManager::Pay(int coins) {
    // With 30 owed, Pay(50) pays 30 and Pay(-5) pays 0.
    int paid = std::clamp(coins, 0, pendingCoins);
    if (paid == 0) return 0;
    // The debt shrinks before the balance grows, and the single Save comes after both.
    pendingCoins -= paid;
    StorageManager::SetInt(pendingCoinsKey, pendingCoins);
    CounterManager::AddCurrency(paid);
    CounterManager::Save();
    return paid;
}

int PendingRewardsManager::Settle() { return Pay(pendingCoins); }

void PendingRewardsManager::OnApplicationLoaded() {
    if (pendingCoins <= 0) return;
    // Copied for the log, since Settle brings pendingCoins to 0.
    int owed = pendingCoins;
    Settle();
    engine::Log::Info("rewards: paid " + std::to_string(owed) + " coins owed from the last session");
}

void PendingRewardsManager::OnPreReset() { Settle(); }

// Places count from 1: with rewards {100, 50, 25}, place 2 promises 50 and place 4 nothing. The
// check for 1 comes first, so the cast never sees a negative number.
void PendingRewardsManager::OnLevelEnded(int, int place) {
    const auto& coins = SettingsManager::application().coinsForPlace;
    if (place >= 1 && static_cast<size_t>(place) <= coins.size()) Promise(coins[static_cast<size_t>(place) - 1]);
}

}  // namespace vantor::application::managers

/*
 * Holds the level number, coin balance and best score in one static record that other code reads
 * directly. Initialise hooks the handlers to the game's events: storage is read once the
 * application has loaded, and written back when a level finishes. Coin changes in between touch
 * memory alone, so they reach storage with the next Save.
 */
#include "game/managers/CounterManager.hpp"

#include <algorithm>
#include <limits>

#include "framework/managers/StorageManager.hpp"
#include "framework/services/Services.hpp"
#include "game/Events.hpp"
#include "game/managers/LevelsManager.hpp"

namespace vantor::application::managers {

using framework::StorageManager;

CounterManager::Values CounterManager::values;

void CounterManager::Initialise() {
    Events::ApplicationLoaded += framework::Function<&CounterManager::OnApplicationLoaded>();
    Events::PreReset += framework::Function<&CounterManager::OnPreReset>();
    Events::LevelFinished += framework::Function<&CounterManager::OnLevelFinished>();
    Events::PlayerCoinCollected += framework::Function<&CounterManager::OnPlayerCoinCollected>();
}

namespace {
// Sums saturate instead of overflowing; the stored range is enforced when loading.
int ClampedBalance(int64_t balance) {
    return static_cast<int>(std::clamp<int64_t>(balance, std::numeric_limits<int>::min(),
                                                std::numeric_limits<int>::max()));
}
}  // namespace

void CounterManager::AddCurrency(int value) {
    values.currency = ClampedBalance(int64_t{values.currency} + value);
    // Listeners receive the requested change, not the balance; values already holds the new
    // balance when they run.
    Events::CurrencyChanged.Call(value);
}

void CounterManager::RemoveCurrency(int value) {
    values.currency = ClampedBalance(int64_t{values.currency} - value);
    Events::CurrencyChanged.Call(-value);
}

void CounterManager::Load() {
    values.score.best = StorageManager::GetInt(bestScoreKey, 0, 0, std::numeric_limits<int>::max());
    values.level = StorageManager::GetInt(levelKey, 1, 1, maxLevel);
    values.currency = StorageManager::GetInt(currencyKey, 0, 0, maxCurrency);
    // A positive override replaces the stored level for one load and is then cleared, so a later
    // Load reads storage again.
    if (levelOverride_ > 0) {
        values.level = levelOverride_;
        levelOverride_ = 0;
    }
}

void CounterManager::Save() {
    // The old record has to be read before SetInt replaces it; after that the two would be equal
    // and the leaderboard would not be told.
    const bool newBest = values.score.best > StorageManager::GetInt(bestScoreKey, 0);
    StorageManager::SetInt(bestScoreKey, values.score.best);
    StorageManager::SetInt(levelKey, values.level);
    StorageManager::SetInt(currencyKey, values.currency);
    StorageManager::Save();
    if (newBest) framework::services::Services::UpdateLeaderboard(0, values.score.best, nullptr);
}

void CounterManager::Reset() {
    values.score.update = false;
    values.score.current = 0;
    // A change of 0 lets the listeners refresh although the balance has not moved.
    Events::CurrencyChanged.Call(0);
    Events::ScoreChanged.Call();
}

void CounterManager::OnApplicationLoaded() {
    // Loading comes first so that the events raised by Reset announce the stored values, not the
    // defaults.
    Load();
    Reset();
}

void CounterManager::OnPreReset() { Reset(); }

// The level stops at maxLevel, the highest value Load accepts. Saving follows a failed level too,
// which keeps the coins collected in it.
void CounterManager::OnLevelFinished(int) {
    // A failed level is played again.
    if (LevelsManager::IsCurrentLevelSucceed() && values.level < maxLevel) ++values.level;
    Save();
}

void CounterManager::OnPlayerCoinCollected() { AddCurrency(1); }

}  // namespace vantor::application::managers

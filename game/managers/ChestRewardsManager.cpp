/*
 * Deals the chest prizes and remembers whether the player is still in easy mode. Showing the
 * chests popup picks a skin candidate, the best coin amount and a fresh scenario; each request
 * then takes the front prize of that scenario, and Receive hands it over. Receiving a best prize
 * raises an event that this class also listens to, which ends easy mode and stores the change.
 */
#include "game/managers/ChestRewardsManager.hpp"

#include <stdexcept>

#include "engine/core/Random.hpp"
#include "framework/managers/StorageManager.hpp"
#include "game/Events.hpp"
#include "game/managers/KeysManager.hpp"
#include "game/managers/PendingRewardsManager.hpp"
#include "game/managers/SettingsManager.hpp"
#include "game/managers/ItemsManager.hpp"

namespace vantor::application::managers {

using framework::StorageManager;

int ChestRewardsManager::bestRewardProbability() { return SettingsManager::application().chestBestRewardProbability; }

std::vector<ChestRewardsManager::Reward> ChestRewardsManager::rewardsPool() {
    std::vector<Reward> pool;
    for (int amount : {10, 5, 15, 50, 10, 5, 15, 50, 10}) pool.push_back({Reward::Type::Coins, amount, false});
    return pool;
}

void ChestRewardsManager::Initialise() {
    Events::ApplicationLoaded += framework::Function<&ChestRewardsManager::OnApplicationLoaded>();
    Events::PlayerKeyCollected += framework::Function<&ChestRewardsManager::OnPlayerKeyCollected>();
    Events::ChestsPopupShown += framework::Function<&ChestRewardsManager::OnChestsPopupShown>();
    Events::ChestBestRewardOpened += framework::Function<&ChestRewardsManager::OnChestBestRewardOpened>();
    Events::FinishState += framework::Function<&ChestRewardsManager::OnFinishState>();
}

// The best-prize event comes last, after the coins or the skin have been dealt with. A skin reward
// with no cell assigned unlocks nothing.
void ChestRewardsManager::Reward::Receive() const {
    if (type == Type::Coins) {
        PendingRewardsManager::Pay(amount);
    } else if (skinRewardCell) {
        skinRewardCell->Unlock();
        ItemsManager::SetItemSelected(skinRewardCell);
    }
    if (isBest) Events::ChestBestRewardOpened.Call();
}

// Prizes are used up from the front, and an empty scenario is dealt anew: after nine prizes, a
// tenth request starts another shuffled nine.
ChestRewardsManager::Reward ChestRewardsManager::GetNextScenarioReward() {
    if (currentScenario.empty()) RefreshRewardsScenario();
    Reward r = currentScenario.front();
    currentScenario.erase(currentScenario.begin());
    return r;
}

bool ChestRewardsManager::IsChestRoomAvaliable() { return KeysManager::keysCount > 2; }

void ChestRewardsManager::RefreshRewardsScenario() {
    auto& rnd = engine::Random::Global();
    currentScenario = rewardsPool();
    // Fisher-Yates on the game's seeded source, so a seeded run opens the same chests.
    for (size_t i = currentScenario.size(); i > 1; --i)
        std::swap(currentScenario[i - 1], currentScenario[static_cast<size_t>(rnd.Range(0, int(i)))]);
    // The best prize replaces a coin prize instead of being added, so the count stays at nine.
    // Range excludes its upper bound, so easy mode picks index 0, 1 or 2.
    if (isEasyMode) {
        currentScenario[static_cast<size_t>(rnd.Range(0, 3))] = GetBestReward();
    } else if (rnd.Range(0, 100) <= bestRewardProbability()) {
        currentScenario[static_cast<size_t>(rnd.Range(0, int(currentScenario.size())))] = GetBestReward();
    }
}

void ChestRewardsManager::RefreshCurrentBestCoinsRewardAmount() {
    // Integer division drops to whole hundreds: a draw of 387 becomes 3, then 300, and 499 becomes
    // 400.
    currentBestCoinsRewardAmount = engine::Random::Global().Range(100, 500) / 100 * 100;
}

void ChestRewardsManager::AssignSkinRewardCell() {
    static std::vector<ItemCell*> candidates;  // kept with its room
    ItemsManager::GetItemsAvaliableToUnlock(ItemType::Skin, candidates);
    skinRewardCell = candidates.empty()
                         ? nullptr
                         : candidates[static_cast<size_t>(engine::Random::Global().Range(0, int(candidates.size())))];
}

std::vector<ChestRewardsManager::Reward> ChestRewardsManager::GetRandomRewardsForChests(int) {
    throw std::logic_error("<b>ChestRewardsManager.GetRandomRewardsForChests</b> is not implemented.");
}

// With nothing stored, the default of 1 turns easy mode on.
void ChestRewardsManager::Load() { isEasyMode = StorageManager::GetInt(isEasyModeStorageKey, 1) == 1; }

void ChestRewardsManager::Save() {
    StorageManager::SetBool(isEasyModeStorageKey, isEasyMode);
    StorageManager::Save();
}

void ChestRewardsManager::OnApplicationLoaded() { Load(); }

void ChestRewardsManager::OnPlayerKeyCollected() {
    KeysManager::AddKeys(1);
    Save();
}

void ChestRewardsManager::OnChestsPopupShown() {
    AssignSkinRewardCell();
    // The amount has to be drawn before the scenario, because the best prize copies it when it is
    // placed there; a later draw would leave the old amount in the chest.
    RefreshCurrentBestCoinsRewardAmount();
    RefreshRewardsScenario();
}

void ChestRewardsManager::OnChestBestRewardOpened() {
    isEasyMode = false;
    Save();
}

void ChestRewardsManager::OnFinishState() { StorageManager::Save(); }

}  // namespace vantor::application::managers

#pragma once
// The prizes of the chest room. Every opening of the room shuffles nine coin prizes;
// one of them may be swapped for the best prize (100 to 400 coins) announced on the
// popup. Until the player has won a best prize once ("easy mode") it always sits among
// the first three chests opened; after that it turns up on a share of the visits only.
#include <memory>
#include <string_view>
#include <vector>

namespace vantor::application::managers {

class ItemCell;

class ChestRewardsManager {
public:
    static constexpr std::string_view isEasyModeStorageKey = "isEasyMode";

    class Reward {
    public:
        enum class Type : int { Coins = 0,
                                Skin = 1 };
        Type type = Type::Coins;
        int amount = 0;
        bool isBest = false;

        // Coins go to the balance (through the promise made when the chest opened); a
        // skin is unlocked and selected.
        void Receive() const;
    };

    static inline std::vector<Reward> currentScenario;
    static inline ItemCell* skinRewardCell = nullptr;
    static inline bool isEasyMode = true;
    static inline int currentBestCoinsRewardAmount = 100;

    static int bestRewardProbability();
    static std::vector<Reward> rewardsPool();
    static Reward bestCoinReward() { return {Reward::Type::Coins, currentBestCoinsRewardAmount, true}; }
    // Defined for completeness; never handed out.
    static Reward bestSkinReward() { return {Reward::Type::Skin, 0, true}; }

    static void Initialise();
    static Reward GetNextScenarioReward();
    static Reward GetBestReward() { return bestCoinReward(); }
    static bool IsChestRoomAvaliable();
    static ItemCell* GetSkinRewardCell() { return skinRewardCell; }
    static void RefreshRewardsScenario();
    static void RefreshCurrentBestCoinsRewardAmount();
    static void AssignSkinRewardCell();
    // Not part of the game: always throws.
    static std::vector<Reward> GetRandomRewardsForChests(int count);
    static void Load();
    static void Save();

private:
    static void OnApplicationLoaded();
    static void OnPlayerKeyCollected();
    static void OnChestsPopupShown();
    static void OnChestBestRewardOpened();
    static void OnFinishState();
};

}  // namespace vantor::application::managers

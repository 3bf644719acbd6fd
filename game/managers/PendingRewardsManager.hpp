#pragma once
// Coins the game has promised on screen but not yet paid: the place reward of a finished
// race, a chest's prize, the lucky box's coins. A promise is saved together with what
// earned it (the level counter, the spent key, the opened box), and paying adds the
// coins and clears the promise in one save, so closing the game at any moment neither
// loses a reward nor pays it twice: whatever is still owed is paid at the next start,
// or when the next level is built if a flying coin never landed.
#include <string_view>

namespace vantor::application::managers {

class PendingRewardsManager {
public:
    static constexpr std::string_view pendingCoinsKey = "rewards.pendingCoins";

    static inline int pendingCoins = 0;

    // Call after CounterManager::Initialise: the balance must be loaded before debts
    // are settled.
    static void Initialise();
    // Owed from now on; written to the store, saved by the caller's own save.
    static void Promise(int coins);
    // Adds up to `coins` of what is owed to the balance and saves; returns what was
    // paid (never more than was promised).
    static int Pay(int coins);
    // Pays everything still owed.
    static int Settle();
    static void Load();

private:
    static void OnApplicationLoaded();
    static void OnPreReset();
    static void OnLevelEnded(int level, int place);
};

}  // namespace vantor::application::managers

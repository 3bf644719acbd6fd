#pragma once
// The player's persistent counters: the number of the level to play next and the coin
// balance. Every coin change goes through here, and CurrencyChanged drives every coin
// display.
#include <string_view>

namespace vantor::application::managers {

class CounterManager {
public:
    static constexpr std::string_view levelKey = "values.level";
    static constexpr std::string_view currencyKey = "values.currency";
    static constexpr std::string_view bestScoreKey = "values.score.best";
    // Valid ranges of the stored counters: a save outside them is corrected on load.
    static constexpr int maxLevel = 1000000;
    static constexpr int maxCurrency = 999999999;

    struct Score {
        int current;
        int best;
        bool update;
    };
    struct Values {
        Score score{0, 0, false};
        int currency{0};

    private:
        friend class CounterManager;
        int level{1};
    };
    static Values values;

    static void Initialise();

    static int GetStoredLevel() { return values.level; }
    static void SetStoredLevel(int level) { values.level = level; }
    static void AddCurrency(int value);
    static void RemoveCurrency(int value);
    static void Load();
    static void Save();
    static void Reset();

    // `--level N`: the next load plays level N as if the store said so (not saved
    // until a level is finished).
    static void OverrideStoredLevel(int level) { levelOverride_ = level; }

private:
    static void OnApplicationLoaded();
    static void OnPreReset();
    static void OnLevelFinished(int level);
    static void OnPlayerCoinCollected();
    static inline int levelOverride_ = 0;
};

}  // namespace vantor::application::managers

#pragma once
// The lucky box: one locked skin at a time fills up by the finishing place of every race
// and, at 100 %, can be claimed on the finish screen; every few levels the box offers a
// chest of coins instead. The skin and its progress persist; the chest offer is renewed
// at every level reset.
#include <string_view>

namespace vantor::application::managers {

class ItemCell;

class LuckyBoxManager {
public:
    static constexpr std::string_view skinIndexStorageKey = "currentUnlockingIndex";
    static constexpr std::string_view unlockProgressStorageKey = "skinUnlockProgress";
    static constexpr std::string_view previousLevelSkinReadyStorageKey = "previousLevelSkinReady";

    static inline int currentUnlockingSkinIndex = -1;
    static inline int currentUnlockProgress = 0;
    static inline bool isLuckyBoxAvailable = true;
    static inline bool isPreviousLevelSkinReady = false;

    static int luckyBoxFrequency();

    static void Initialise();
    static bool IsLuckyBoxAvailable();
    // The skin being unlocked, choosing one when none is; none when no skin is left.
    static ItemCell* GetCurrentUnlockingSkin();
    static int GetCurrentUnlockingSkinProgress() { return currentUnlockProgress; }
    static void AddPercents(int value);
    static void SetPercents(int value);
    static void ResetCurrentUnlockingSkin();
    static void Load();
    static void Subscribe();
    static void Save();

private:
    static void OnChestDealtWith();
    static void OnSkinDealtWith();
    static void OnReset();
};

}  // namespace vantor::application::managers

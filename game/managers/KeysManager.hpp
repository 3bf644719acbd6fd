#pragma once
// The keys of the chest room: how many the player holds (three at most; three open the
// room after the race) and on which levels a course offers one. A key turns up a few
// levels after the last one picked up; the gap is drawn again whenever a key is offered,
// so a second key on the same level is refused.
#include <string_view>

namespace vantor::application::managers {

class KeysManager {
public:
    static constexpr std::string_view lastLevelCollectedKey = "lastLevelCollected";
    static constexpr std::string_view lastRandomLevelKey = "lastRandomLevel";
    static constexpr std::string_view keysCountStorageKey = "tokensCount";
    static constexpr int keysMax = 3;

    static inline int keysCount = 0;
    static inline int lastLevelKeyCollected = 0;
    // Gap, in levels, from the last key picked up to the next level that offers one;
    // -1 until drawn.
    static inline int lastRandomLevel = -1;

    static int levelsWithKeysFrequencyMin();
    static int levelsWithKeysFrequencyMax();

    static void Initialise();
    static int GetKeysCount() { return keysCount; }
    static void AddKeys(int count);
    static void RemoveKeys(int count);
    static bool IsKeyAvailable();
    static void UpdateRandomKeyLevel();
    static void Load();
    static void Save();

private:
    static void SetKeys(int count);
    static void OnPlayerKeyCollected();
};

}  // namespace vantor::application::managers

#pragma once
// Counts the player's perfect vaults in a row; the third switches perfect mode on, the
// first imperfect vault switches it off, and so does the player's death: a vault that
// ends in a gap or on a blade is no part of a series.
namespace vantor::application::entities {
class Character;
}

namespace vantor::application::managers {

class PerfectModeManager {
public:
    static constexpr int movesToEnterPerfectMode = 3;

    static void Initialise();
    static void OnPlayerVaulted(bool isPerfect);
    static void OnReset();
    static void OnCharacterDied(entities::Character* racer);
    static int GetPerfectMovesCount() { return perfectMovesCount; }
    static bool IsPerfectModeOn() { return isPerfectModeOn; }

    static inline int perfectMovesCount = 0;
    static inline bool isPerfectModeOn = false;
};

}  // namespace vantor::application::managers

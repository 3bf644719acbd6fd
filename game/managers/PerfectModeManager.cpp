/*
 * Tracks a series of perfect vaults and raises events when the series or the mode changes. Vaults
 * and the player's death both end up in OnPlayerVaulted, while a level reset clears the state
 * directly.
 */
#include "game/managers/PerfectModeManager.hpp"

#include "game/Events.hpp"
#include "game/managers/PlayerManager.hpp"

namespace vantor::application::managers {

void PerfectModeManager::Initialise() {
    Events::PlayerVaulted += framework::Function<&PerfectModeManager::OnPlayerVaulted>();
    Events::Reset += framework::Function<&PerfectModeManager::OnReset>();
    Events::CharacterDied += framework::Function<&PerfectModeManager::OnCharacterDied>();
}

void PerfectModeManager::OnCharacterDied(entities::Character* racer) {
    // Other racers' deaths do not count, and with no series running there is nothing to end.
    if (!racer || racer != PlayerManager::GetCurrentPlayer() || perfectMovesCount == 0) return;
    // The series ends the way a missed release ends it.
    OnPlayerVaulted(false);
}

// The count is updated before any event, so listeners read the new value. The third perfect vault
// raises Enabled, then SeriesChanged(3); a miss after it raises Disabled, then SeriesChanged(0). A
// miss at 0 raises nothing.
void PerfectModeManager::OnPlayerVaulted(bool isPerfect) {
    int old = perfectMovesCount;
    if (isPerfect) {
        ++perfectMovesCount;
        if (!isPerfectModeOn && perfectMovesCount >= movesToEnterPerfectMode) {
            isPerfectModeOn = true;
            Events::PlayerPerfectModeEnabled.Call();
        }
    } else {
        perfectMovesCount = 0;
        if (isPerfectModeOn) {
            isPerfectModeOn = false;
            Events::PlayerPerfectModeDisabled.Call();
        }
    }
    if (perfectMovesCount != old) Events::PlayerPerfectSeriesChanged.Call(perfectMovesCount);
}

// Silent: no event tells listeners about this change.
void PerfectModeManager::OnReset() {
    isPerfectModeOn = false;
    perfectMovesCount = 0;
}

}  // namespace vantor::application::managers

#include "game/managers/PerfectModeManager.hpp"

#include "game/Events.hpp"

namespace vantor::application::managers {

void PerfectModeManager::Initialise() {
    Events::PlayerVaulted += framework::Function<&PerfectModeManager::OnPlayerVaulted>();
    Events::Reset += framework::Function<&PerfectModeManager::OnReset>();
}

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

void PerfectModeManager::OnReset() {
    isPerfectModeOn = false;
    perfectMovesCount = 0;
}

}  // namespace vantor::application::managers

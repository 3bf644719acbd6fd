/*
 * Moves the state on after a race in reaction to events. PreFinish either asks for the chests
 * popup, whose hiding then leads to Finish, or goes to Finish directly.
 */
#include "game/managers/PreFinishManager.hpp"

#include "game/Events.hpp"
#include "game/managers/ChestRewardsManager.hpp"
#include "game/managers/StatesManager.hpp"

namespace vantor::application::managers {

void PreFinishManager::Initialise() {
    Events::PreFinishState += framework::Function<&PreFinishManager::OnPreFinishState>();
    Events::ChestsPopupHidden += framework::Function<&PreFinishManager::OnChestsPopupHidden>();
    Events::RateState += framework::Function<&PreFinishManager::OnRateState>();
}

void PreFinishManager::OnPreFinishState() {
    if (ChestRewardsManager::IsChestRoomAvaliable()) Events::ChestsPopupShowRequest.Call();
    else
        StatesManager::ChangeState(StatesManager::State::Finish);
}

void PreFinishManager::OnChestsPopupHidden() { StatesManager::ChangeState(StatesManager::State::Finish); }

// The flag is read when the state is entered, so a popup has to set it before then.
void PreFinishManager::OnRateState() {
    if (!ratePopupPresent) StatesManager::ChangeState(StatesManager::State::Finish);
}

}  // namespace vantor::application::managers

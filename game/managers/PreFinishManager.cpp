#include "game/managers/PreFinishManager.hpp"

#include "game/Events.hpp"
#include "game/managers/StatesManager.hpp"

namespace vantor::application::managers {

void PreFinishManager::Initialise() {
    Events::PreFinishState += framework::Function<&PreFinishManager::OnPreFinishState>();
    Events::ChestsPopupHidden += framework::Function<&PreFinishManager::OnChestsPopupHidden>();
}

void PreFinishManager::OnPreFinishState() {
    if (isChestRoomAvaliable && isChestRoomAvaliable()) Events::ChestsPopupShowRequest.Call();
    else StatesManager::ChangeState(StatesManager::State::Finish);
}

void PreFinishManager::OnChestsPopupHidden() { StatesManager::ChangeState(StatesManager::State::Finish); }

}  // namespace vantor::application::managers

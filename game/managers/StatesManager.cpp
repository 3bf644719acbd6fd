#include "game/managers/StatesManager.hpp"

#include "game/Events.hpp"

namespace vantor::application::managers {

void StatesManager::Initialise() { Events::ApplicationStarted += framework::Function<&OnApplicationStarted>(); }

void StatesManager::OnApplicationStarted() { ChangeState(State::Preload); }

void StatesManager::ChangeState(State state) {
    if (state == currentState) return;
    previousState = currentState;
    currentState = state;
    switch (state) {
        case State::Preload:
            Events::PreloadState.Call();
            Events::StateChanged.Call();
            break;
        case State::Rate:
            Events::RateState.Call();
            Events::StateChanged.Call();
            break;
        case State::Tutorial:
            Events::TutorialState.Call();
            Events::StateChanged.Call();
            break;
        case State::Game:
            Events::GameState.Call();
            Events::StateChanged.Call();
            break;
        case State::Store:
            Events::StoreState.Call();
            Events::StateChanged.Call();
            break;
        case State::PreFinish:
            Events::PreFinishState.Call();
            Events::StateChanged.Call();
            break;
        case State::Menu:
            // Back from the tutorial or the store the level is still the one being played.
            if (previousState != State::Tutorial && previousState != State::Store) Events::RequestReset();
            Events::MenuState.Call();
            break;
        case State::Finish:
            Events::FinishState.Call();
            break;
        default:
            Events::StateChanged.Call();
            break;
    }
}

std::string_view StatesManager::Name(State state) {
    switch (state) {
        case State::None: return "None";
        case State::Preload: return "Preload";
        case State::Rate: return "Rate";
        case State::Menu: return "Menu";
        case State::Tutorial: return "Tutorial";
        case State::Game: return "Game";
        case State::Finish: return "Finish";
        case State::Store: return "Store";
        case State::PreFinish: return "PreFinish";
    }
    return "Unknown";
}

void StatesManager::ResetForTests() {
    currentState = State::None;
    previousState = State::None;
}

}  // namespace vantor::application::managers

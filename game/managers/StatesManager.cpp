#include "game/managers/StatesManager.hpp"

#include "game/Events.hpp"

namespace vantor::application::managers {

void StatesManager::Initialise() { Events::ApplicationStarted += framework::Function<&OnApplicationStarted>(); }

void StatesManager::OnApplicationStarted() { ChangeState(State::Preload); }

// A handler of the state's event may already have moved the flow on (PreFinish goes
// straight to Finish without a chest room): that later change completes itself, and a
// StateChanged for the state left behind would show its screens too early (behind an
// interstitial that is still up).
void StatesManager::CompleteIfStill(State state) {
    if (currentState == state) Events::StateChanged.Call();
}

void StatesManager::ChangeState(State state) {
    if (state == currentState) return;
    previousState = currentState;
    currentState = state;
    switch (state) {
        case State::Preload:
            Events::PreloadState.Call();
            CompleteIfStill(state);
            break;
        case State::Rate:
            Events::RateState.Call();
            CompleteIfStill(state);
            break;
        case State::Tutorial:
            Events::TutorialState.Call();
            CompleteIfStill(state);
            break;
        case State::Game:
            Events::GameState.Call();
            CompleteIfStill(state);
            break;
        case State::Store:
            Events::StoreState.Call();
            CompleteIfStill(state);
            break;
        case State::PreFinish:
            Events::PreFinishState.Call();
            CompleteIfStill(state);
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

/*
 * Ties the ads to the application's events: start-up shows the banner, and the menu and finish
 * handlers either complete the state change at once or hand its completion to an interstitial as a
 * callback. The previous state decides which path is taken, and the level's result picks the ad's
 * tag.
 */
#include "game/managers/AdManager.hpp"

#include "framework/services/Banner.hpp"
#include "framework/services/Interstitial.hpp"
#include "game/Events.hpp"
#include "game/managers/LevelsManager.hpp"
#include "game/managers/StatesManager.hpp"

namespace vantor::application::managers {

namespace {
void CompleteStateChange() { Events::StateChanged.Call(); }
}  // namespace

void AdManager::Initialise() {
    // Later calls return early, so the handlers are subscribed once.
    static bool subscribed = false;
    if (subscribed) return;
    subscribed = true;
    Events::ApplicationStarted += framework::Function<&AdManager::OnApplicationStarted>();
    Events::MenuState += framework::Function<&AdManager::OnMenuState>();
    Events::FinishState += framework::Function<&AdManager::OnFinishState>();
}

void AdManager::OnApplicationStarted() { framework::services::Banner::Show(); }

void AdManager::OnMenuState() {
    if (StatesManager::previousState != StatesManager::State::Finish) {
        CompleteStateChange();
        return;
    }
    // On the way back to the menu the tag follows the previous level's result, whereas the finish
    // handler reads the current level's.
    const char* tag = LevelsManager::isPreviousLevelSucceed ? interstitialLevelNextTag : interstitialLevelRestartTag;
    framework::services::Interstitial::Show(tag, &CompleteStateChange);
}

void AdManager::OnFinishState() {
    if (StatesManager::previousState == StatesManager::State::Rate) {
        CompleteStateChange();
        return;
    }
    const char* tag = LevelsManager::isCurrentLevelSucceed ? interstitialLevelSucceedTag : interstitialLevelFailedTag;
    framework::services::Interstitial::Show(tag, &CompleteStateChange);
}

}  // namespace vantor::application::managers

/*
 * Runs the pole vault lesson as a small state machine driven by events. A trigger moves it from
 * None to WaitingForHold, a press to Vaulting, the per-frame check to WaitingForRelease, and the
 * release back to None through Finish. Each move asks TimeManager for a new speed, and most also
 * raise an event for the rest of the game. The step and the two flags are static, so OnPreReset
 * has to clear them between races.
 */
#include "game/managers/TutorialManager.hpp"

#include "engine/physics/BoxCollider.hpp"
#include "framework/managers/NodeTypes.hpp"
#include "framework/managers/PoolsManager.hpp"
#include "game/Events.hpp"
#include "game/entities/characters/Player.hpp"
#include "game/entities/ui/TutorialButton.hpp"
#include "game/generation/pickups/Boards.hpp"
#include "game/managers/DataManager.hpp"
#include "game/managers/LevelsManager.hpp"
#include "game/managers/PlayerManager.hpp"
#include "game/managers/SettingsManager.hpp"
#include "game/managers/StatesManager.hpp"
#include "game/managers/TimeManager.hpp"
#include "game/screens/Tutorial.hpp"

namespace vantor::application::managers {

void TutorialManager::RegisterTypes() {
    using framework::NodeTypes;
    NodeTypes::Register<screens::Tutorial>("Vantor.Application.Screens.Tutorial");
    NodeTypes::Register<entities::TutorialButton>("Vantor.Application.Entities.TutorialButton");
}

void TutorialManager::Initialise() {
    isTutorialStepActionGoingOn = false;
    step_ = Step::None;
    Events::TutorialTriggerEnter += framework::Function<&TutorialManager::OnTutorialTriggerEnter>();
    Events::PreReset += framework::Function<&TutorialManager::OnPreReset>();
    Events::PointerDown += framework::Function<&TutorialManager::OnPointerDown>();
    Events::PointerUp += framework::Function<&TutorialManager::OnPointerUp>();
    Events::Update += framework::Function<&TutorialManager::OnUpdate>();
    // After the time manager's own handler, which sets normal speed.
    Events::QuitPopupHidden += framework::Function<&TutorialManager::OnQuitPopupHidden>();
}

bool TutorialManager::IsFirstTimeThrough() {
    // Entry 0 is never played: the list holds one level fewer than it has entries.
    const int playable = static_cast<int>(DataManager::levelsData.size()) - 1;
    return playable < 1 || LevelsManager::GetCurrentLevel() <= playable;
}

void TutorialManager::OnTutorialTriggerEnter() {
    // Two volumes entered in one physics step: the first one counts.
    if (isTutorialStepActionGoingOn || !IsFirstTimeThrough()) return;
    isTutorialStepActionGoingOn = true;
    TimeManager::ChangeGameSpeed(stopTime, 0.0f);
    DisableTriggers();
    step_ = Step::WaitingForHold;
    // Cleared for each lesson, so that OnUpdate does not take the frames before the new vault for
    // the end of an old one.
    vaultSeen_ = false;
    Events::TutorialShowed.Call();
}

// Switches off only the colliders and leaves the trigger nodes active in their pools.
void TutorialManager::DisableTriggers() {
    for (auto* trigger : framework::PoolsManager::GetPoolsActiveElements<generation::TutorialTrigger>())
        if (auto* box = trigger->GetComponent<engine::BoxCollider>()) box->SetEnabled(false);
}

// Leaves the time scale alone, because TimeManager sets it back to 1 in its own handler for this
// event.
void TutorialManager::OnPreReset() {
    isTutorialStepActionGoingOn = false;
    step_ = Step::None;
    vaultSeen_ = false;
}

// Also called by OnUpdate when the vault has begun without a new press. The step test makes a
// second call harmless: after the first one the step is Vaulting and the method returns.
void TutorialManager::OnPointerDown() {
    if (step_ != Step::WaitingForHold || StatesManager::currentState != StatesManager::State::Game) return;
    step_ = Step::Vaulting;
    TimeManager::ChangeGameSpeed(resumeTime, 1.0f);
    Events::TutorialPlayerStartVault.Call();
}

void TutorialManager::OnPointerUp() {
    // Lifting the finger while the hold is awaited changes nothing. During Vaulting it ends the
    // lesson early, without the throw event, as the release prompt was not reached.
    if (step_ != Step::Vaulting && step_ != Step::WaitingForRelease) return;
    // Raised before Finish, so handlers that read step() still see WaitingForRelease.
    if (step_ == Step::WaitingForRelease) Events::TutorialPlayerThrowStick.Call();
    Finish();
}

void TutorialManager::Finish() {
    step_ = Step::None;
    isTutorialStepActionGoingOn = false;
    TimeManager::ChangeGameSpeed(resumeTime, 1.0f);
}

void TutorialManager::OnUpdate() {
    if (step_ == Step::None) return;
    // Either cast can give null, for no player or for another state; both cases count as "not
    // vaulting" below.
    auto* player = dynamic_cast<entities::Player*>(PlayerManager::GetCurrentPlayer());
    const auto* vault = player ? dynamic_cast<entities::Player::Vault*>(player->currentState()) : nullptr;
    if (step_ == Step::WaitingForHold) {
        // A finger already down when the race stopped plants the pole by itself.
        if (vault) OnPointerDown();
        return;
    }
    // WaitingForRelease needs no work per frame; only OnPointerUp or a reset leaves it.
    if (step_ != Step::Vaulting) return;
    if (!vault) {
        // The swing ended without the release prompt (a racer knocked off its pole).
        if (vaultSeen_) Finish();
        return;
    }
    // From here on a missing vault state means that the swing is over, not that it has yet to
    // start.
    vaultSeen_ = true;
    // With a characterMinPerfectTime of 0.4 the second stop begins at 0.41. The slowdown takes
    // 0.15 unscaled seconds, but the swing advances by only part of that, because the scale is
    // falling to 0 meanwhile.
    if (vault->inStateTimer >= SettingsManager::application().characterMinPerfectTime + releaseStopLead) {
        step_ = Step::WaitingForRelease;
        TimeManager::ChangeGameSpeed(releaseStopTime, 0.0f);
        Events::TutorialReleaseStep.Call();
    }
}

void TutorialManager::OnQuitPopupHidden() {
    // Closing the quit popup restores normal speed; a prompt still waiting keeps the race
    // stopped.
    if (step_ == Step::WaitingForHold || step_ == Step::WaitingForRelease) TimeManager::ChangeGameSpeed(0.0f, 0.0f);
}

}  // namespace vantor::application::managers

/*
 * Runs the end-of-race screen from the Finish state to the return to the menu. OnStartShowing
 * resets the layout and starts a timed chain that reveals the standings, then the lucky box. The
 * way out appears last: straight from the chain when the box has nothing to fill or open,
 * otherwise after SkinUnlockProgressAnimationFinished arrives. isSkinReady, set by an event,
 * chooses between the skin and the chest, while leaving_ keeps one exit from running on top of
 * another. Timing lives in tweens, so a new showing has to stop or overwrite what the last one
 * left.
 */
#include "game/screens/Finish.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/entities/effects/PulsingGlow.hpp"
#include "game/entities/ui/CharacterInfoPanel.hpp"
#include "game/entities/ui/Confetti.hpp"
#include "game/entities/ui/ExtendedButton.hpp"
#include "game/entities/ui/KeysProgressBar.hpp"
#include "game/entities/ui/LuckyBox.hpp"
#include "game/entities/ui/TextPro.hpp"
#include "game/managers/CharactersManager.hpp"
#include "game/managers/KeysManager.hpp"
#include "game/managers/LuckyBoxManager.hpp"
#include "game/managers/PendingRewardsManager.hpp"
#include "framework/services/Incentivized.hpp"
#include "game/managers/SettingsManager.hpp"
#include "game/managers/StatesManager.hpp"

namespace vantor::application::screens {

using engine::Ease;
using engine::Vector3;
using entities::ExtendedButton;
using managers::LuckyBoxManager;
using managers::StatesManager;

void Finish::VisitFields(engine::FieldVisitor& v) {
    Screen::VisitFields(v);
    engine::ReferenceComponent<entities::CharacterInfoPanel>(v, "characterInfoPanel", characterInfoPanel);
    engine::ReferenceComponent<framework::Node>(v, "background", background);
    engine::ReferenceComponent<ExtendedButton>(v, "nextButton", nextButton);
    engine::ReferenceComponent<ExtendedButton>(v, "restartButton", restartButton);
    engine::ReferenceComponent<ExtendedButton>(v, "openLuckyBoxButton", openLuckyBoxButton);
    engine::ReferenceComponent<ExtendedButton>(v, "noThanksLuckyBoxButton", noThanksLuckyBoxButton);
    engine::ReferenceComponent<ExtendedButton>(v, "claimButton", claimButton);
    engine::ReferenceComponent<entities::TextPro>(v, "openButtonText", openButtonText);
    engine::ReferenceComponent<entities::PulsingGlow>(v, "luckyBoxContainer", luckyBoxContainer);
    engine::ReferenceComponent<entities::KeysProgressBar>(v, "keysProgressBar", keysProgressBar);
    engine::ReferenceComponent<framework::Node>(v, "keysBackground", keysBackground);
    engine::ReferenceComponent<entities::Confetti>(v, "confettiParticles", confettiParticles);
    engine::ReferenceComponent<entities::LuckyBox>(v, "luckyBox", luckyBox);
    engine::ReferenceComponent<framework::Node>(v, "rays", rays);
    v.Field("keysBackgroundStartColor", keysBackgroundStartColor);
    v.Field("keysBackgroundFinishColor", keysBackgroundFinishColor);
}

int Finish::PlayerPlace() { return managers::CharactersManager::GetPlayerPosition(); }
// A lower place is better: with placeToWinMin at 3, places up to 3 win and 4 loses.
bool Finish::IsWon() { return PlayerPlace() <= managers::SettingsManager::application().placeToWinMin; }

// Unsubscribe leaves these handlers on the buttons, so the flag makes a second Subscribe add none;
// otherwise one click would run its handler twice.
void Finish::BindButtons() {
    if (buttonsBound_) return;
    buttonsBound_ = true;
    if (nextButton) nextButton->pointerClick.push_back([this] { OnNextButtonClicked(); });
    if (restartButton) restartButton->pointerClick.push_back([this] { OnRestartButtonClicked(); });
    if (claimButton) claimButton->pointerClick.push_back([this] { OnClaimButtonClicked(); });
    if (noThanksLuckyBoxButton) noThanksLuckyBoxButton->pointerClick.push_back([this] { OnNoThanksLuckyBoxButtonClicked(); });
    if (openLuckyBoxButton) {
        openLuckyBoxButton->pointerClick.push_back([this] { OnOpenButtonClicked(); });
        openLuckyBoxButton->pointerDown.push_back([this] { OnOpenButtonDown(); });
        // The press stopped the pulse. Let go away from the button, it counts as called off and
        // the pulse resumes; let go over it, the click handler decides.
        openLuckyBoxButton->pointerUp.push_back([this] {
            if (openLuckyBoxButton && !openLuckyBoxButton->isOverButton) OnOpenButtonExit();
        });
    }
}

void Finish::Subscribe() {
    Screen::Subscribe();
    BindButtons();
    Events::StateChanged += framework::Method<&Finish::OnStateChanged>(this);
    Events::ChestTokensCountChanged += framework::Method<&Finish::OnChestTokensCountChanged>(this);
    Events::KeyParticleNodeRequest += framework::Method<&Finish::OnKeyParticleNodeRequest>(this);
    Events::SkinUnlockProgressAnimationFinished += framework::Method<&Finish::OnSkinUnlockProgressAnimationFinished>(this);
    Events::LuckyBoxSkinAvailable += framework::Method<&Finish::OnLuckyBoxSkinAvailable>(this);
    SubscribeChildren();
}

void Finish::Unsubscribe() {
    Screen::Unsubscribe();
    Events::StateChanged -= framework::Method<&Finish::OnStateChanged>(this);
    Events::ChestTokensCountChanged -= framework::Method<&Finish::OnChestTokensCountChanged>(this);
    Events::KeyParticleNodeRequest -= framework::Method<&Finish::OnKeyParticleNodeRequest>(this);
    Events::SkinUnlockProgressAnimationFinished -= framework::Method<&Finish::OnSkinUnlockProgressAnimationFinished>(this);
    Events::LuckyBoxSkinAvailable -= framework::Method<&Finish::OnLuckyBoxSkinAvailable>(this);
    UnsubscribeChildren();
}

void Finish::OnCreate() {
    Screen::OnCreate();
    if (characterInfoPanel && !playerInfosRect) playerInfosRect = characterInfoPanel->GetComponent<engine::RectTransform>();
}

// No level of this game is a tutorial or bonus level, so every finish shows the screen.
bool Finish::IsShowCondition() { return true; }

void Finish::OnStateChanged() {
    if (StatesManager::currentState == StatesManager::State::Finish) {
        if (IsShowCondition()) Show();
    } else {
        Hide();
    }
}

// Both flags still hold the last finish's outcome: leaving_ would swallow the clicks and
// isSkinReady would offer the earlier skin again. LuckyBoxSkinAvailable therefore counts only when
// it comes after this point.
void Finish::OnStartShowing() {
    Screen::OnStartShowing();
    isSkinReady = false;
    leaving_ = false;
    if (characterInfoPanel) characterInfoPanel->ResetCharactersInfo();
    ShowAnimated();
}

void Finish::OnFinishShowing() {
    // The base unlocks every button; those of the lucky box wait for their entrance.
    Screen::OnFinishShowing();
    for (ExtendedButton* b : {claimButton, openLuckyBoxButton, noThanksLuckyBoxButton})
        if (b) b->SetInteractions(false);
}

void Finish::OnStartHiding() {
    Screen::OnStartHiding();
    StopButtonPulse();
}

// Sets the hidden start pose before starting the reveal. Button tweens are stopped first, as one
// left from the last showing would overwrite the zero scale.
void Finish::ShowAnimated() {
    if (confettiParticles) {
        if (PlayerPlace() == 1) confettiParticles->Play();
        else
            confettiParticles->Stop();
    }
    // The closed height set here is where ShowPlayersInfo starts its opening tween. The parent
    // carries the rows and gets its own fade, so they can come in after the panel has grown.
    if (characterInfoPanel) {
        characterInfoPanel->SetScale(0.0f);
        characterInfoPanel->SetPosition(0.0f, 0.0f);
        characterInfoPanel->SetHeight(playerInfosBackgroundHeightClosed);
        if (characterInfoPanel->parent) characterInfoPanel->parent->SetFade(0.0f);
    }
    for (ExtendedButton* b : {nextButton, restartButton}) {
        if (!b) continue;
        b->StopTweens(false, false);
        b->SetScale(0.0f);
        b->SetInteractions(true);
    }
    for (ExtendedButton* b : {claimButton, openLuckyBoxButton}) {
        if (!b) continue;
        b->StopTweens(false, false);
        b->SetScale(0.0f);
        b->SetInteractions(false);
    }
    if (noThanksLuckyBoxButton) noThanksLuckyBoxButton->Deactivate();
    if (luckyBoxContainer) luckyBoxContainer->Deactivate();
    if (rays) rays->Deactivate();
    if (background) background->SetFade(0.0f);
    if (keysBackground) {
        keysBackground->SetColor(keysBackgroundStartColor);
        keysBackground->Sequence({keysBackground->Color(0.2f, keysBackgroundFinishColor)});
    }
    shownKeys_ = managers::KeysManager::keysCount;
    if (keysProgressBar) keysProgressBar->SetKeysCount(shownKeys_, false, false, false);
    if (background) background->Sequence({background->Delay(1.0f), background->Fade(0.2f, backgroundFadeDefault)});
    ShowElementsSequence();
}

// Counted from the start: the event at 0.5 s, the table at 1.0 s, the lucky box at 3.6 s and the
// button check at 4.1 s. The table's last move ends at 3.7 s, so the box starts growing just
// before it settles.
void Finish::ShowElementsSequence() {
    Sequence({Delay(0.5f), Then([] { Events::FinishScreenAnimationStarted.Call(); }), Delay(0.5f),
              Then([this] { ShowPlayersInfo(); }), Delay(2.6f), Then([this] { ShowLuckyBoxProgress(); }), Delay(0.5f),
              Then([this] {
                  // Otherwise the buttons wait for OnSkinUnlockProgressAnimationFinished. The
                  // condition has to match the early return in ShowLuckyBoxProgress: if the two
                  // drift apart, the player gets no button, or gets one while the box is still
                  // filling.
                  if (!LuckyBoxManager::GetCurrentUnlockingSkin() && !LuckyBoxManager::IsLuckyBoxAvailable()) ShowButtons();
              })});
}

// The sequences overlap on one clock: scale 0 to 0.3 s, height 0.3 to 0.6 s, rows 0.3 to 0.5 s,
// move up 2.5 to 2.7 s. Each drives a different property, so they don't fight.
void Finish::ShowPlayersInfo() {
    Events::PanelInfoShowAnimationStarted.Call();
    entities::CharacterInfoPanel* t = characterInfoPanel;
    if (!t) return;
    t->Sequence({t->Scale(0.3f, 1.0f).SetEase(Ease::OutQuad)});
    float from = t->GetHeight(), to = t->panelHeight();
    t->Sequence({t->Delay(0.3f), t->Value(0.3f, from, to, [t](float h) { t->SetHeight(h); }).SetEase(Ease::OutBack),
                 t->Finish([] { Events::PanelInfoShowAnimationFinished.Call(); })});
    if (framework::Node* rows = t->parent) rows->Sequence({rows->Delay(0.3f), rows->Fade(0.2f, 1.0f)});
    t->FillCharactersInfo(0.6f);
    t->Sequence({t->Delay(2.5f), t->Move(0.2f, Vector3(0.0f, playerInfosBackgroundPositionTopY, 0.0f)).SetEase(Ease::OutQuad)});
}

void Finish::ShowLuckyBoxProgress() {
    if (!LuckyBoxManager::GetCurrentUnlockingSkin() && !LuckyBoxManager::IsLuckyBoxAvailable()) return;
    if (!luckyBoxContainer) return;
    entities::PulsingGlow* c = luckyBoxContainer;
    c->Activate();
    c->SetScale(0.0f);
    c->Sequence({c->Scale(0.2f, luckyBoxContainerScale).SetEase(Ease::OutQuad), c->Delay(0.2f), c->Finish([this] {
                     if (luckyBox) luckyBox->ShowContent();
                 }),
                 c->Delay(0.2f), c->Finish([c] { c->ShowGlow(); })});
}

void Finish::OnLuckyBoxSkinAvailable() { isSkinReady = true; }

// The event is global, so a hidden screen ignores it. The choice is made after the 0.4 s wait, not
// on arrival, so a LuckyBoxSkinAvailable that comes within the wait still counts.
void Finish::OnSkinUnlockProgressAnimationFinished() {
    if (!gameObject().activeInHierarchy()) return;
    Sequence({Delay(0.4f), Then([this] {
                  if (luckyBox && (isSkinReady || LuckyBoxManager::IsLuckyBoxAvailable())) ShowLuckyBoxButtons();
                  else
                      ShowButtons();
              })});
}

void Finish::ShowButtons() {
    ExtendedButton* b = IsWon() ? nextButton : restartButton;
    if (!b) return;
    b->SetInteractions(true);
    b->Sequence({b->Scale(0.2f, 1.0f).SetEase(Ease::OutQuad), b->Finish([this] {
                     if (characterInfoPanel) characterInfoPanel->PulsePlayerCoins(0.0f);
                 })});
}

// The open button is full size and clickable at 0.3 s, its rays follow at 0.5 s, and no-thanks
// fades in from 3.0 to 3.2 s. The pulse starts in the callback because it drives the same scale as
// the entrance.
void Finish::ShowLuckyBoxButtons() {
    if (openLuckyBoxButton) {
        ExtendedButton* b = openLuckyBoxButton;
        b->Sequence({b->Delay(0.5f), b->Finish([this] { ShowButtonRays(); })});
        b->Sequence({b->Scale(0.3f, 1.0f).SetEase(Ease::OutBack), b->Finish([this, b] {
                         b->SetInteractions(true);
                         StartButtonPulse(b);
                     })});
    }
    if (openButtonText) {
        // A ready skin goes before a chest, the same order as in ProcessAdSucceed, so the label
        // names what the video will give.
        if (isSkinReady) openButtonText->SetValue("CLAIM");
        else if (LuckyBoxManager::IsLuckyBoxAvailable())
            openButtonText->SetValue("OPEN");
    }
    if (noThanksLuckyBoxButton) {
        ExtendedButton* n = noThanksLuckyBoxButton;
        n->Activate();
        n->SetInteractions(false);
        n->SetFade(0.0f);
        n->Sequence({n->Delay(3.0f), n->Fade(0.2f, 1.0f), n->Finish([n] { n->SetInteractions(true); })});
    }
}

// Swaps the two choices for the claim button once the chest is opened. Without StopTweens, a
// no-thanks entrance still in its 3 s wait would later fade the button back in, and the endless
// pulse would work against the shrinking.
void Finish::HideLuckyBoxButtons() {
    if (noThanksLuckyBoxButton) {
        ExtendedButton* n = noThanksLuckyBoxButton;
        n->StopTweens(false, false);
        n->SetInteractions(false);
        n->Sequence({n->Fade(0.2f, 0.0f), n->Finish([n] { n->Deactivate(); })});
    }
    if (openLuckyBoxButton) {
        ExtendedButton* b = openLuckyBoxButton;
        b->StopTweens(false, false);
        b->SetInteractions(false);
        b->Sequence({b->Scale(0.3f, 0.0f).SetEase(Ease::InSine)});
    }
    if (claimButton) {
        ExtendedButton* c = claimButton;
        c->Sequence({c->Delay(1.0f), c->Scale(0.2f, 1.0f).SetEase(Ease::OutQuad), c->Finish([this, c] {
                         c->SetInteractions(true);
                         if (characterInfoPanel) characterInfoPanel->PulsePlayerCoins(0.0f);
                     })});
    }
}

// Both loops start in the callback, at scale 0.8: the scale swings between 0.8 and 1.0, and the
// turn carries on by 360 every 5 s, each from where the last ended. The fade runs beside them and
// ends at 0.4 s.
void Finish::ShowButtonRays() {
    if (!rays) return;
    framework::Node* r = rays;
    r->Activate();
    r->SetScale(0.0f);
    r->SetFade(0.0f);
    r->Sequence({r->Scale(0.2f, 0.8f), r->Finish([r] {
                     r->Sequence({r->Scale(0.5f, 1.0f), r->Loops(-1, engine::LoopType::Yoyo)});
                     r->Sequence({r->RotateBy(5.0f, 360.0f), r->Loops(-1, engine::LoopType::Incremental)});
                 })});
    r->Sequence({r->Fade(0.4f, 1.0f).SetEase(Ease::OutQuad)});
}

void Finish::StartButtonPulse(framework::Button* button) {
    StopButtonPulse();
    if (!button) return;
    currentPulsingButton = button;
    button->Sequence({button->Delay(0.5f), button->Scale(0.1f, 1.1f).SetEase(Ease::OutQuad),
                      button->Scale(0.1f, 1.0f).SetEase(Ease::InQuad), button->Loops(), button->Name(buttonPulseTweenName)});
}

// May stop partway through a beat and leave the scale above 1, hence the SetScale(1.0f) where the
// pulse is taken up again.
void Finish::StopButtonPulse() {
    if (currentPulsingButton) currentPulsingButton->StopTween(buttonPulseTweenName, false);
    currentPulsingButton = nullptr;
}

void Finish::OnOpenButtonDown() { StopButtonPulse(); }

void Finish::OnOpenButtonExit() {
    if (openLuckyBoxButton && openLuckyBoxButton->IsInteractable()) {
        openLuckyBoxButton->SetScale(1.0f);
        StartButtonPulse(openLuckyBoxButton);
    }
}

void Finish::OnOpenButtonClicked() {
    if (leaving_ || !openLuckyBoxButton || !openLuckyBoxButton->IsInteractable()) return;
    // One video at a time: the button waits for the answer.
    openLuckyBoxButton->SetInteractions(false);
    // The answer comes later, and the player may have left through no-thanks by then, so leaving_
    // is tested again before anything is given.
    framework::services::Incentivized::Show(luckyBoxVideoTag, [this](bool success) {
        if (!isCreated() || leaving_) return;
        if (success) {
            ProcessAdSucceed();
        } else if (openLuckyBoxButton) {
            // Closed early: everything stays as it was, the button keeps pulsing.
            openLuckyBoxButton->SetInteractions(true);
            openLuckyBoxButton->SetScale(1.0f);
            StartButtonPulse(openLuckyBoxButton);
        }
    });
}

// A ready skin ends the screen here; a chest keeps it open, and the claim button then leads out.
void Finish::ProcessAdSucceed() {
    if (rays) rays->Deactivate();
    if (isSkinReady) {
        leaving_ = true;
        StopButtonPulse();
        if (luckyBox) luckyBox->ReceiveReward();
        Events::LuckyBoxSkinCollected.Call();
        // The place's coins at once: the screen leaves without the flying coins.
        managers::PendingRewardsManager::Pay(entities::CharacterInfoPanel::PlayerPlaceCoins());
        StatesManager::ChangeState(StatesManager::State::Menu);
    } else if (LuckyBoxManager::IsLuckyBoxAvailable()) {
        // Owed from now on: the save of the opened box carries the promise.
        managers::PendingRewardsManager::Promise(entities::LuckyBox::coinRewardAmount);
        if (luckyBox) luckyBox->OpenChest();
        StopButtonPulse();
        HideLuckyBoxButtons();
        Events::LuckyBoxCollected.Call();
    }
}

void Finish::OnClaimButtonClicked() {
    if (leaving_ || !claimButton || !claimButton->IsInteractable()) return;
    leaving_ = true;
    if (luckyBox) luckyBox->ReceiveReward();
    claimButton->SetInteractions(false);
    claimButton->Sequence({claimButton->Scale(0.2f, 0.0f).SetEase(Ease::InQuad)});
    Sequence({Delay(0.6f), Then([this] {
                  // AddPlayerCoinsAndSwitchToMenu turns back when leaving_ is set. The flag has
                  // blocked other exits during the 0.6 s wait, and is cleared just before the
                  // call, which sets it again.
                  leaving_ = false;
                  AddPlayerCoinsAndSwitchToMenu();
              })});
}

void Finish::OnNoThanksLuckyBoxButtonClicked() {
    if (leaving_) return;
    // Progress of 100 or more counts as a completed skin even without isSkinReady, and goes before
    // the chest. At 100 the skin is rejected; at 60 with a chest the box is; with neither, no
    // event is sent.
    if (LuckyBoxManager::currentUnlockProgress >= 100 || isSkinReady) Events::LuckyBoxSkinRejected.Call();
    else if (LuckyBoxManager::IsLuckyBoxAvailable())
        Events::LuckyBoxRejected.Call();
    if (rays) rays->Deactivate();
    AddPlayerCoinsAndSwitchToMenu();
}

void Finish::OnNextButtonClicked() { AddPlayerCoinsAndSwitchToMenu(); }
void Finish::OnRestartButtonClicked() { AddPlayerCoinsAndSwitchToMenu(); }

// The common way out. A place that pays coins holds the screen for 1 s while they are added; a
// place that pays 0 switches with no wait. Control stays locked meanwhile, and the unlock follows
// the state change, so input returns with the menu already current.
void Finish::AddPlayerCoinsAndSwitchToMenu() {
    if (leaving_) return;
    leaving_ = true;
    StopButtonPulse();
    Events::LockControlRequest.Call();
    float wait = 0.0f;
    if (entities::CharacterInfoPanel::PlayerPlaceCoins() > 0 && characterInfoPanel) {
        characterInfoPanel->AddPlayerCoins();
        wait = 1.0f;
    }
    Sequence({Delay(wait), Then([] {
                  StatesManager::ChangeState(StatesManager::State::Menu);
                  Events::UnlockControlRequest.Call();
              })});
}

// With 1 shown and 3 held, the bar runs from 1 to 3 and 3 is stored; an event that changes nothing
// animates nothing.
void Finish::OnChestTokensCountChanged() {
    int now = managers::KeysManager::keysCount;
    if (keysProgressBar && now != shownKeys_) keysProgressBar->AnimateCount(shownKeys_, now, 0.0f, true, false);
    shownKeys_ = now;
}

// The early return doesn't run action, so a sender can't rely on it while this screen is hidden.
void Finish::OnKeyParticleNodeRequest(framework::Node* start, const Events::Callback& action) {
    if (!gameObject().activeInHierarchy() || !keysProgressBar) return;
    keysProgressBar->StartKeyParticle(start, action);
}

}  // namespace vantor::application::screens

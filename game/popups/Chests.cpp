/*
 * Runs the chest room: the entrance, the choice between opening chests, earning more keys and
 * leaving, and the way out to the Finish state. OnStartShowing resets everything and starts the
 * timed entrance; after that UpdateInfo picks a state from the key count and the closed chests,
 * and SetState swaps the controls to match. Two flags guard the edges: chestsReady_ holds the
 * chests locked until their entrance is done, and leaving_ blocks late clicks and video results
 * once the player has chosen to go.
 */
#include "game/popups/Chests.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Random.hpp"
#include "game/Events.hpp"
#include "game/entities/ui/ExtendedButton.hpp"
#include "game/entities/ui/KeysProgressBar.hpp"
#include "game/entities/ui/UiShaker.hpp"
#include "game/managers/ChestRewardsManager.hpp"
#include "game/managers/KeysManager.hpp"
#include "framework/services/Incentivized.hpp"
#include "game/managers/StatesManager.hpp"
#include "game/popups/ChestButton.hpp"

namespace vantor::application::popups {

using engine::Ease;
using engine::Vector3;
using entities::ExtendedButton;
using managers::KeysManager;

// As in ChestButton, a reference may stay null and is tested before use.
void Chests::VisitFields(engine::FieldVisitor& v) {
    Popup::VisitFields(v);
    engine::ReferenceComponent<framework::Node>(v, "panelParent", panelParent);
    engine::ReferenceComponent<framework::Node>(v, "titleText", titleText);
    engine::ReferenceComponent<entities::KeysProgressBar>(v, "keysProgressBar", keysProgressBar);
    engine::ReferenceComponent<framework::Node>(v, "rays", rays);
    engine::ReferenceComponent<framework::Node>(v, "background", background);
    engine::ReferenceComponent<ExtendedButton>(v, "getMoreButton", getMoreButton);
    engine::ReferenceComponent<ExtendedButton>(v, "continueButton", continueButton);
    engine::ReferenceComponent<ExtendedButton>(v, "noThanksButton", noThanksButton);
    engine::ReferenceComponent<framework::Node>(v, "bestRewardPanelParent", bestRewardPanelParent);
    engine::ReferenceComponent<framework::Text>(v, "bestRewardText", bestRewardText);
    engine::ReferenceComponent<framework::Node>(v, "bestRewardSkinNode", bestRewardSkinNode);
    engine::ReferenceComponent<framework::Node>(v, "bestRewardYouWinLabel", bestRewardYouWinLabel);
    engine::ReferenceComponent<framework::Node>(v, "bestRewardTopPriceLabel", bestRewardTopPriceLabel);
    v.Field("bestRewardReceivedColor", bestRewardReceivedColor);
    v.Field("bestRewardPassiveColor", bestRewardPassiveColor);
    v.Field("keysProgressBarCenterPosition", keysProgressBarCenterPosition);
    v.Field("keysProgressBarDownPosition", keysProgressBarDownPosition);
}

void Chests::OnCreate() {
    Popup::OnCreate();
    // Collected once; the order of this list is also the order in which the chests appear.
    if (chestButtons.empty())
        for (ChestButton* c : gameObject().GetComponentsInChildren<ChestButton>(true)) chestButtons.push_back(c);
}

void Chests::BindButtons() {
    // The lambdas are appended to the buttons' lists and Unsubscribe does not remove them. Without
    // the flag, subscribing again would run each click twice.
    if (buttonsBound_) return;
    buttonsBound_ = true;
    if (getMoreButton) {
        getMoreButton->pointerClick.push_back([this] { OnGetMoreButtonClicked(); });
        getMoreButton->pointerDown.push_back([this] { OnGetMoreButtonDown(); });
        // A release outside the button is no click, so the pulse that the press stopped has to be
        // started again. A release over the button is left to the click handler.
        getMoreButton->pointerUp.push_back([this] {
            if (getMoreButton && !getMoreButton->isOverButton) OnGetMoreButtonExit();
        });
    }
    // Continue leaves the room the same way.
    if (noThanksButton) noThanksButton->pointerClick.push_back([this] { OnNoThanksButtonClicked(); });
    if (continueButton) continueButton->pointerClick.push_back([this] { OnNoThanksButtonClicked(); });
}

void Chests::Subscribe() {
    BindButtons();
    Events::ChestsPopupShowRequest += framework::Method<&Chests::OnChestsPopupShowRequest>(this);
    Events::ChestTokensCountChanged += framework::Method<&Chests::OnChestTokensCountChanged>(this);
    Events::ChestBestRewardOpened += framework::Method<&Chests::OnChestBestRewardOpened>(this);
    Events::ChestClickWhenZeroKeys += framework::Method<&Chests::OnChestClickWhenZeroKeys>(this);
    // The popup subscribes its chests itself, and Unsubscribe walks the same children; keep the
    // two in step, or a chest would keep a handler or get it twice.
    for (ChestButton* c : gameObject().GetComponentsInChildren<ChestButton>(true)) c->Subscribe();
}

void Chests::Unsubscribe() {
    Events::ChestsPopupShowRequest -= framework::Method<&Chests::OnChestsPopupShowRequest>(this);
    Events::ChestTokensCountChanged -= framework::Method<&Chests::OnChestTokensCountChanged>(this);
    Events::ChestBestRewardOpened -= framework::Method<&Chests::OnChestBestRewardOpened>(this);
    Events::ChestClickWhenZeroKeys -= framework::Method<&Chests::OnChestClickWhenZeroKeys>(this);
    for (ChestButton* c : gameObject().GetComponentsInChildren<ChestButton>(true)) c->Unsubscribe();
}

void Chests::OnChestsPopupShowRequest() { Show(); }

// The wish is stored as well as applied, because OnFinishShowing has to apply it again.
void Chests::SetChestsInteractable(bool on) {
    chestsReady_ = on;
    for (ChestButton* c : chestButtons) c->SetInteractions(on);
}

bool Chests::AnyChestClosed() const {
    for (const ChestButton* c : chestButtons)
        if (!c->isReceived) return true;
    return false;
}

void Chests::OnStartShowing() {
    Popup::OnStartShowing();
    leaving_ = false;
    Events::ChestsPopupShown.Call();
    // Reset before UpdateInfo: SetState ignores a state that is already set, so a room left in
    // Rewarding would not be set up again.
    currentState = State::None;
    // Leaves 2.5 seconds for the key bar's entrance, which AnimateKeys times to end at that
    // moment.
    startAnimationDelay = isStartAnimation ? 2.5f : 0.0f;
    SetChestsInteractable(false);
    UpdateInfo();
    SetBestRewardInfo();
    if (getMoreButton) getMoreButton->Deactivate();
    if (continueButton) continueButton->Deactivate();
    if (noThanksButton) noThanksButton->Deactivate();
    // Undoes what OnChestBestRewardOpened left behind at the last showing.
    if (bestRewardYouWinLabel) bestRewardYouWinLabel->Deactivate();
    if (bestRewardTopPriceLabel) {
        bestRewardTopPriceLabel->Activate();
        bestRewardTopPriceLabel->SetScale(1.0f);
    }
    if (bestRewardPanelParent) bestRewardPanelParent->SetColor(bestRewardPassiveColor);
    if (background) {
        background->SetFade(0.0f);
        background->Sequence({background->Fade(0.3f, 1.0f)});
    }
    AnimateKeys();
    float d = startAnimationDelay;
    if (panelParent) {
        panelParent->SetScale(0.0f);
        panelParent->Sequence({panelParent->Delay(d), panelParent->Scale(0.4f, 1.0f).SetEase(Ease::OutBack)});
    }
    if (rays) {
        framework::Node* r = rays;
        // The rotation below loops without end, so a second showing would otherwise add another
        // one on top.
        r->StopTweens(false, false);
        r->SetScale(0.0f);
        r->Sequence({r->Delay(d), r->Scale(0.3f, 1.0f)});
        // Half a turn every 5 seconds, each loop going on from the angle where the last one ended.
        r->Sequence({r->RotateBy(5.0f, 180.0f), r->Loops(-1, engine::LoopType::Incremental)});
    }
    for (size_t i = 0; i < chestButtons.size(); ++i) {
        chestButtons[i]->Refresh();
        // The chests pop up 0.1 seconds apart, after the panel has taken 0.4 seconds to grow.
        chestButtons[i]->AnimateShow(d + 0.4f + 0.1f * float(i));
    }
    // With 9 chests and no start delay they start between 0.4 and 1.2 seconds, and this runs at
    // 0.4 + 0.9 + 0.2 = 1.5. The last pop ends at 1.7, well before the first idle shake, due 1.2
    // seconds after AnimateIdle.
    Sequence({Delay(d + 0.4f + 0.1f * float(chestButtons.size()) + 0.2f), Finish([this] {
                  AnimateIdle();
                  SetChestsInteractable(true);
              })});
}

void Chests::AnimateKeys() {
    entities::KeysProgressBar* k = keysProgressBar;
    if (!k) return;
    k->Activate();
    k->StopTweens(false, false);
    k->SetPosition(keysProgressBarCenterPosition);
    // Two keys lit, the third lights up as the room opens.
    k->AnimateCountFromPrevious(KeysManager::keysMax, 1.2f);
    k->SetScale(0.0f);
    // Visible at 0.5 seconds, still until 1.9, then a dip to 0.7 and back that ends at 2.5.
    k->Sequence({k->Delay(0.2f), k->Scale(0.3f, 1.0f).SetEase(Ease::OutBack), k->Delay(1.4f),
                 k->Scale(0.3f, 0.7f).SetEase(Ease::InSine), k->Scale(0.3f, 1.0f).SetEase(Ease::OutSine)});
    // Starts at 1.9 as well and lasts 0.6 seconds, so the bar moves down exactly during the dip.
    k->Sequence({k->Delay(0.2f + 0.3f + 1.4f), k->Move(0.6f, keysProgressBarDownPosition).SetEase(Ease::InOutSine)});
}

// Without keys the room offers more while a chest is closed, and otherwise only the way out. With
// keys left it stays in Rewarding, where SetState returns early and just the key bar is brought up
// to date.
void Chests::UpdateInfo() {
    if (bestRewardText) bestRewardText->SetData({managers::ChestRewardsManager::currentBestCoinsRewardAmount});
    if (KeysManager::keysCount <= 0) {
        SetState(AnyChestClosed() ? State::GetMore : State::Continue);
        return;
    }
    SetState(State::Rewarding);
    if (keysProgressBar) keysProgressBar->SetKeysCount(KeysManager::keysCount, true, true, false);
}

void Chests::SetBestRewardInfo() {
    if (bestRewardText) bestRewardText->SetData({managers::ChestRewardsManager::currentBestCoinsRewardAmount});
    if (bestRewardSkinNode) bestRewardSkinNode->Deactivate();
}

void Chests::SetState(State state) {
    if (state == currentState) return;
    // Shrinks first and is deactivated only at the end of the tween, unlike the other two buttons,
    // which vanish at once.
    if (getMoreButton && getMoreButton->gameObject().activeSelf()) {
        ExtendedButton* g = getMoreButton;
        g->StopTweens(false, false);
        g->Sequence({g->Scale(0.3f, 0.0f), g->Finish([g] { g->Deactivate(); })});
    }
    if (noThanksButton) noThanksButton->Deactivate();
    if (continueButton) continueButton->Deactivate();
    currentState = state;
    switch (state) {
        case State::Rewarding:
            if (keysProgressBar) {
                entities::KeysProgressBar* k = keysProgressBar;
                // A bar already on screen keeps its place. One hidden by
                // SwitchKeysToButtonAnimated comes back at the lower position and counts up from
                // zero, as after a rewarded video.
                if (k->gameObject().activeSelf()) {
                    k->SetScale(1.0f);
                } else {
                    k->Activate();
                    k->SetPosition(keysProgressBarDownPosition);
                    k->SetScale(0.0f);
                    k->Sequence({k->Delay(0.5f), k->Finish([k] { k->AnimateCountFromZero(KeysManager::keysCount, 0.1f, true); }),
                                 k->Scale(0.3f, 1.0f).SetEase(Ease::OutBack)});
                }
            }
            break;
        case State::Continue:
            if (continueButton) continueButton->Activate();
            SwitchKeysToButtonAnimated();
            break;
        case State::GetMore:
            if (getMoreButton) getMoreButton->Activate();
            if (noThanksButton) {
                noThanksButton->Activate();
                // Faded out but active, the button could still take a click, so it stays locked
                // until its fade-in ends.
                noThanksButton->SetInteractions(false);
            }
            SwitchKeysToButtonAnimated();
            // No chest can be opened now, so the inviting shakes stop; the video callback starts
            // them again. Continue needs no such stop, since AnimateIdle then finds no closed
            // chest.
            StopTween(chestsIdleTweenName, false);
            break;
        case State::None:
            break;
    }
}

// Reads currentState, so SetState has to store the new state before calling this.
void Chests::SwitchKeysToButtonAnimated() {
    if (keysProgressBar && keysProgressBar->gameObject().activeSelf()) {
        entities::KeysProgressBar* k = keysProgressBar;
        k->StopTweens(false, false);
        k->Sequence({k->Scale(0.3f, 0.0f).SetEase(Ease::InBack), k->Finish([k] { k->Deactivate(); })});
    }
    if (currentState == State::GetMore) {
        if (getMoreButton) {
            ExtendedButton* g = getMoreButton;
            // SetState may just have queued a shrink that deactivates this button. Its Finish must
            // not run after the button has been shown again.
            g->StopTweens(false, false);
            g->SetScale(0.0f);
            g->SetInteractions(true);
            // The pulse starts only when the button has grown to full size, since both tween the
            // scale.
            g->Sequence({g->Delay(0.3f), g->Scale(0.3f, 1.0f).SetEase(Ease::OutBack), g->Finish([this] { PulseGetMoreButton(); })});
        }
        if (noThanksButton) {
            ExtendedButton* n = noThanksButton;
            n->SetFade(0.0f);
            // Can be clicked 3.3 seconds after the offer appears: 3 seconds of delay and 0.3 of
            // fade.
            n->Sequence({n->Delay(3.0f), n->Fade(0.3f, 1.0f), n->Finish([n] { n->SetInteractions(true); })});
        }
    } else if (currentState == State::Continue && continueButton) {
        ExtendedButton* c = continueButton;
        c->SetScale(0.0f);
        c->SetInteractions(true);
        c->Sequence({c->Delay(0.3f), c->Scale(0.3f, 1.0f).SetEase(Ease::OutBack)});
    }
}

void Chests::PulseGetMoreButton() {
    if (!getMoreButton) return;
    ExtendedButton* g = getMoreButton;
    // Stopped by name, so the button's other tweens go on and repeated calls do not stack loops.
    g->StopTween(buttonPulseTweenName, false);
    g->Sequence({g->Delay(0.5f), g->Scale(0.1f, 1.1f).SetEase(Ease::OutQuad), g->Scale(0.1f, 1.0f).SetEase(Ease::InQuad),
                 g->Loops(), g->Name(buttonPulseTweenName)});
}

void Chests::OnGetMoreButtonDown() {
    if (getMoreButton) getMoreButton->StopTween(buttonPulseTweenName, false);
}

void Chests::OnGetMoreButtonExit() {
    if (getMoreButton && currentState == State::GetMore) {
        // The press may have stopped the pulse anywhere between 1.0 and 1.1.
        getMoreButton->SetScale(1.0f);
        PulseGetMoreButton();
    }
}

void Chests::OnGetMoreButtonClicked() {
    if (leaving_ || currentState != State::GetMore || !getMoreButton || !getMoreButton->IsInteractable()) return;
    // Locked until the result arrives, so a second tap cannot request another video. Failure
    // unlocks it below; after a success the next GetMore state does, in
    // SwitchKeysToButtonAnimated.
    getMoreButton->SetInteractions(false);
    framework::services::Incentivized::Show(moreKeysVideoTag, [this](bool success) {
        // The result can arrive after the player has left or the popup is gone; no keys are added
        // then.
        if (!isCreated() || leaving_) return;
        if (success) {
            KeysManager::AddKeys(3);
            // GetMore had stopped the idle shakes, and there are keys to spend again.
            AnimateIdle();
        } else if (getMoreButton && currentState == State::GetMore) {
            getMoreButton->SetInteractions(true);
            getMoreButton->SetScale(1.0f);
            PulseGetMoreButton();
        }
    });
}

void Chests::OnNoThanksButtonClicked() {
    // Both leaving buttons end here, and only the first click counts. OnStartShowing clears the
    // flag for the next visit.
    if (leaving_) return;
    leaving_ = true;
    SetChestsInteractable(false);
    Hide([] { managers::StatesManager::ChangeState(managers::StatesManager::State::Finish); });
}

void Chests::OnFinishShowing() {
    // The base unlocks every button of the popup; the chests wait for their entrance.
    Popup::OnFinishShowing();
    // Works whichever comes first: if the entrance is still running the chests are locked again,
    // and if it has ended they stay open.
    SetChestsInteractable(chestsReady_);
}

void Chests::OnFinishHiding() {
    // Ends the endless idle loop and an entrance that is still running, so no callback unlocks or
    // shakes chests in a hidden room.
    StopTweens(false, false);
    Popup::OnFinishHiding();
    Events::ChestsPopupHidden.Call();
}

// Every 1.2 seconds one random closed chest shakes. The list is rebuilt on each round, because
// chests are opened in between.
void Chests::AnimateIdle() {
    StopTween(chestsIdleTweenName, false);
    Sequence({Delay(1.2f), Finish([this] {
                  std::vector<ChestButton*> idle;
                  for (ChestButton* c : chestButtons)
                      if (!c->isReceived && !c->isHolding) idle.push_back(c);
                  if (!idle.empty()) idle[static_cast<size_t>(engine::Random::Global().Range(0, int(idle.size())))]->AnimateShake();
              }),
              Loops(), Name(chestsIdleTweenName)});
}

// The old label shrinks for 0.2 seconds while the new one starts growing after 0.1, so the two
// overlap briefly.
void Chests::OnChestBestRewardOpened() {
    if (bestRewardTopPriceLabel) {
        framework::Node* t = bestRewardTopPriceLabel;
        t->Sequence({t->Scale(0.2f, 0.0f).SetEase(Ease::InSine), t->Finish([t] { t->Deactivate(); })});
    }
    if (bestRewardYouWinLabel) {
        framework::Node* w = bestRewardYouWinLabel;
        w->Activate();
        w->SetScale(0.0f);
        w->Sequence({w->Delay(0.1f), w->Scale(0.2f, 1.0f).SetEase(Ease::OutSine)});
    }
    if (bestRewardPanelParent) bestRewardPanelParent->Sequence({bestRewardPanelParent->Color(0.3f, bestRewardReceivedColor)});
}

// Points a player without keys to the button that offers more. Without a shaker component on it
// nothing happens.
void Chests::OnChestClickWhenZeroKeys() {
    if (!getMoreButton) return;
    if (auto* shaker = getMoreButton->GetComponent<entities::UiShaker>()) shaker->Shake();
}

}  // namespace vantor::application::popups

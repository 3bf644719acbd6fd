/*
 * Runs the rating popup from the RateState event to the Finish state. Showing it resets the choice
 * and starts the ring on the close button; a star tap stores the count and brings up the rate
 * button. Both ways out, rating and closing, meet in Leave, which hides the popup and then changes
 * state. leaving_ is shared by the handlers so that one showing ends once.
 */
#include "game/popups/Rate.hpp"

#include "engine/core/GameObject.hpp"
#include "framework/entities/SkeletonNode.hpp"
#include "framework/services/Media.hpp"
#include "game/Events.hpp"
#include "game/entities/ui/RateButtons.hpp"
#include "game/managers/PreFinishManager.hpp"
#include "game/managers/StatesManager.hpp"

namespace vantor::application::popups {

using managers::StatesManager;

void Rate::VisitFields(engine::FieldVisitor& v) {
    Popup::VisitFields(v);
    engine::ReferenceComponent<framework::Node>(v, "counter", counter);
    engine::ReferenceComponent<entities::ExtendedButton>(v, "rateButton", rateButton);
    engine::ReferenceComponent<framework::SkeletonNode>(v, "skeleton", skeleton);
    engine::ReferenceComponent<entities::RateCloseButton>(v, "closeButton", closeButton);
    engine::ReferenceComponent<framework::Node>(v, "stars", stars);
}

// The RateState handler and the stars' own subscriptions are renewed on each call, to pair with
// Unsubscribe. The click handlers are added on the first call alone, as bound_ guards them; added
// again, one tap would report twice.
void Rate::Subscribe() {
    // At load: the Rate state waits for this popup's buttons instead of passing on.
    managers::PreFinishManager::ratePopupPresent = true;
    Events::RateState += framework::Method<&Rate::OnRateState>(this);
    if (bound_) {
        for (auto* s : starsButtons) s->Subscribe();
        return;
    }
    bound_ = true;
    // Child order decides which star is which. Children without a RateStarButton are passed over
    // and take no number.
    if (stars && starsButtons.empty())
        for (engine::Transform* child : stars->transform().children())
            if (auto* s = child->gameObject().GetComponent<entities::RateStarButton>()) starsButtons.push_back(s);
    for (auto* s : starsButtons) s->Subscribe();
    for (size_t i = 0; i < starsButtons.size(); ++i) {
        // Stars count from one, leaving 0 in starsCount to mean that nothing is chosen. The lambda
        // copies the number, since the loop variable is gone by the time of a tap.
        int index = static_cast<int>(i) + 1;
        starsButtons[i]->pointerClick.push_back([this, index] { OnStarsButtonClicked(index); });
    }
    if (rateButton) rateButton->pointerClick.push_back([this] { OnRateUsButtonClicked(); });
    if (closeButton) closeButton->pointerClick.push_back([this] { OnBackButtonClicked(); });
}

// Leaves the click handlers and bound_ as they are, which is why Subscribe can skip them the next
// time.
void Rate::Unsubscribe() {
    Events::RateState -= framework::Method<&Rate::OnRateState>(this);
    for (auto* s : starsButtons) s->Unsubscribe();
}

void Rate::OnRateState() { Show(); }

// Clears what an earlier showing left behind, leaving_ above all: still set, it would make the
// popup ignore its buttons.
void Rate::OnStartShowing() {
    Popup::OnStartShowing();
    starsCount = 0;
    closeAllowed_ = false;
    leaving_ = false;
    if (closeButton) closeButton->SetButtonActivation(false);
    // The old ring is stopped before a new one starts, or its finish could unlock the close button
    // too early. closeAllowed_ is set to true nowhere else, so closing depends on the counter node
    // being there.
    if (counter) {
        counter->StopTween(counterTweenName, false);
        counter->SetProgress(1.0f);
        counter->Sequence({counter->Progress(screenCloseDelay, 0.0f), counter->Finish([this] {
                               closeAllowed_ = true;
                               if (closeButton) closeButton->SetButtonActivation(true);
                           }),
                           counter->Name(counterTweenName)});
    }
    if (rateButton) rateButton->Deactivate();
    if (skeleton) {
        skeleton->Activate();
        skeleton->Reset();
        skeleton->SetFade(0.0f);
        skeleton->Sequence({skeleton->Fade(0.2f, 1.0f)});
        skeleton->StartAnimation(pressAnimationName, true);
    }
}

// The choice can be changed up or down until the player leaves. Index 3 activates the buttons at
// positions 0, 1 and 2 and turns the others off.
void Rate::OnStarsButtonClicked(int index) {
    if (leaving_) return;
    starsCount = index;
    for (size_t i = 0; i < starsButtons.size(); ++i) {
        starsButtons[i]->StopTweens(false, false);
        starsButtons[i]->SetButtonActivation(static_cast<int>(i) < starsCount);
    }
    // The rate button grows in on the first choice; while it is active, further taps leave it
    // alone.
    if (rateButton && !rateButton->gameObject().activeSelf()) {
        rateButton->Activate();
        rateButton->SetScale(0.0f);
        rateButton->AnimateShow();
    }
    if (skeleton) {
        skeleton->StopAnimations();
        // Stops a fade-in that may still be running, so that it doesn't work against the fade-out
        // below.
        skeleton->StopTweens(false, false);
        skeleton->Sequence({skeleton->Fade(0.2f, 0.0f)});
    }
}

// RateAccepted carries the count for low ratings too; the threshold decides just about the store
// page.
void Rate::OnRateUsButtonClicked() {
    if (starsCount == 0 || leaving_) return;
    if (starsCount > storeStarsThreshold) framework::services::Media::OpenStore();
    Events::RateAccepted.Call(starsCount);
    Leave();
}

void Rate::OnBackButtonClicked() {
    // The close button is dead until its ring has run down; a tap before does nothing.
    if (!closeAllowed_ || leaving_) return;
    Events::RateCancelled.Call();
    Leave();
}

// leaving_ goes up first so that taps during the hide are ignored. The ring is stopped so it can't
// switch the close button back on meanwhile. The state changes from the callback given to Hide.
void Rate::Leave() {
    leaving_ = true;
    if (counter) counter->StopTween(counterTweenName, false);
    Hide([] { StatesManager::ChangeState(StatesManager::State::Finish); });
}

}  // namespace vantor::application::popups

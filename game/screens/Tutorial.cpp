/*
 * Shows the how-to-play picture when the TutorialState event arrives and leaves for the menu on
 * the got-it button. Fading in and fading out share one tween name, so each stops the other before
 * it starts.
 */
#include "game/screens/Tutorial.hpp"

#include "game/Events.hpp"
#include "game/entities/ui/TutorialButton.hpp"
#include "game/managers/StatesManager.hpp"

namespace vantor::application::screens {

using engine::Ease;
using managers::StatesManager;

void Tutorial::VisitFields(engine::FieldVisitor& v) {
    Screen::VisitFields(v);
    engine::ReferenceComponent<entities::TutorialButton>(v, "gotItButton", gotItButton);
    engine::ReferenceComponent<framework::Node>(v, "tutorialView", tutorialView);
}

void Tutorial::Subscribe() {
    Screen::Subscribe();
    Events::TutorialState += framework::Method<&Tutorial::OnTutorialState>(this);
    // Unsubscribe leaves the click handler in place, so it is added once however often the screen
    // subscribes.
    if (gotItButton && !buttonsBound_) {
        gotItButton->pointerClick.push_back([this] { OnGotItButtonClicked(); });
        buttonsBound_ = true;
    }
}

void Tutorial::Unsubscribe() {
    Screen::Unsubscribe();
    Events::TutorialState -= framework::Method<&Tutorial::OnTutorialState>(this);
}

void Tutorial::OnTutorialState() { Show(); }

void Tutorial::OnStartShowing() {
    Screen::OnStartShowing();
    StopTween(fadeTweenName, false);
    SetFade(0.0f);
    Sequence({Fade(showingAnimationTime, 1.0f).SetEase(Ease::OutSine), Name(fadeTweenName)});
    if (tutorialView) {
        // Stopped before the scale is set, or an unfinished run would overwrite the 0.9 it starts
        // from.
        tutorialView->StopTweens(false, false);
        tutorialView->SetScale(0.9f);
        tutorialView->Sequence({tutorialView->Scale(0.25f, 1.0f).SetEase(Ease::OutBack)});
    }
    if (gotItButton) {
        gotItButton->StopTweens(false, false);
        // The button starts from nothing, and AnimateShow brings it in.
        gotItButton->SetScale(0.0f);
        gotItButton->AnimateShow();
    }
}

void Tutorial::OnStartHiding() {
    Screen::OnStartHiding();
    StopTween(fadeTweenName, false);
    Sequence({Fade(hidingAnimationTime, 0.0f).SetEase(Ease::InSine), Name(fadeTweenName)});
}

void Tutorial::OnGotItButtonClicked() {
    // The state changes first, so the menu is already current while this screen fades out.
    StatesManager::ChangeState(StatesManager::State::Menu);
    Hide();
}

}  // namespace vantor::application::screens

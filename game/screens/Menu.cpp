/*
 * Drives the menu from the flow state: entering Menu shows it, any other state hides it. Each
 * showing restarts the fade, the store button's slide and pulse, the level badge and the blinking
 * hint. The looping animations run under fixed names, so a new showing can stop the old run before
 * it starts another. Button clicks only change the state, and the screen then reacts to that
 * change like any other.
 */
#include "game/screens/Menu.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/ui/Text.hpp"
#include "game/Events.hpp"
#include "game/managers/LocationsManager.hpp"
#include "game/managers/StatesManager.hpp"

namespace vantor::application::screens {

using engine::Ease;
using managers::StatesManager;

void Menu::VisitFields(engine::FieldVisitor& v) {
    Screen::VisitFields(v);
    engine::ReferenceComponent<framework::Text>(v, "textTutorial", textTutorial);
    engine::ReferenceComponent<framework::Text>(v, "textLevel", textLevel);
    engine::ReferenceComponent<framework::Node>(v, "textLevelBackground", textLevelBackground);
    engine::ReferenceComponent<framework::Button>(v, "storeButton", storeButton);
}

// The badge names the world (location) the course is in; the race HUD names the level.
int Menu::LevelNumber() { return managers::LocationsManager::GetCurrentLocationIndex() + 1; }

void Menu::Subscribe() {
    Events::StateChanged += framework::Method<&Menu::OnStateChanged>(this);
    // Unsubscribe leaves the click handlers in place, so the flag keeps a second Subscribe from
    // adding them again and making one click act twice. The tutorial button is bound under the
    // same condition, so it too waits for storeButton to be set.
    if (storeButton && !buttonsBound_) {
        storeButton->pointerClick.push_back([this] { OnStoreButtonClicked(); });
        buttonsBound_ = true;
        // How to play, in the top left corner.
        if (engine::Transform* t = transform().Find("TutorialButton"))
            if (auto* b = t->gameObject().GetComponent<framework::Button>())
                b->pointerClick.push_back([this] { OnTutorialButtonClicked(); });
    }
}

void Menu::Unsubscribe() { Events::StateChanged -= framework::Method<&Menu::OnStateChanged>(this); }

void Menu::OnCreate() {
    Screen::OnCreate();
    // Once: later creations may find the button parked or halfway in.
    if (storeButton && !startRecorded_) {
        // The rest position that ParkStoreButton measures from; a value taken in mid-slide would
        // shift every later slide.
        storeButtonStartPosition = engine::Vector2(storeButton->GetPosition());
        startRecorded_ = true;
    }
}

void Menu::OnStateChanged() {
    if (StatesManager::currentState == StatesManager::State::Menu) Show();
    else
        Hide();
}

void Menu::OnStartShowing() {
    Screen::OnStartShowing();
    StopTween(fadeTweenName, false);
    if (showingAnimationTime > 0) {
        SetFade(0.0f);
        Sequence({Fade(showingAnimationTime, 1.0f).SetEase(Ease::OutSine), Name(fadeTweenName)});
    } else {
        SetFade(1.0f);
    }
    RunStoreButtonAnimation();
    ShowLevel();
    RunHint();
}

void Menu::OnStartHiding() {
    Screen::OnStartHiding();
    // Ends a fade-in that is still running, so that the two fades do not pull the same value in
    // opposite directions.
    StopTween(fadeTweenName, false);
    if (hidingAnimationTime > 0)
        Sequence({Fade(hidingAnimationTime, 0.0f).SetEase(Ease::InSine), Name(fadeTweenName)});
}

void Menu::ShowLevel() {
    if (textLevelBackground) textLevelBackground->Activate();
    if (!textLevel) return;
    // The number has to be set before the background is sized, because the width comes from the
    // text: a label 120 wide gets a background of 170.
    textLevel->SetData({LevelNumber()});
    if (auto* text = textLevel->GetComponent<engine::Text>(); text && textLevelBackground)
        textLevelBackground->SetWidth(text->preferredWidth() + levelBackgroundPadding);
}

void Menu::RunHint() {
    if (!textTutorial) return;
    textTutorial->StopTween(hintTweenName, false);
    // The stopped blink may have left the hint half faded, so it starts from full. One loop takes
    // 2.6 s: 0.8 out, 0.8 in, 1.0 at rest.
    textTutorial->SetFade(1.0f);
    textTutorial->Sequence({textTutorial->Fade(0.8f, 0.0f).SetEase(Ease::InOutSine),
                            textTutorial->Fade(0.8f, 1.0f).SetEase(Ease::InOutSine), textTutorial->Delay(1.0f),
                            textTutorial->Loops(), textTutorial->Name(hintTweenName)});
}

void Menu::ParkStoreButton() {
    if (storeButton) storeButton->SetPosition(storeButtonStartPosition + engine::Vector2(storeButtonParkOffset, 0.0f));
}

// Parks the button 400 to the left of its rest position, then moves it by the opposite amount:
// from a rest x of 100 it starts at -300 and ends at 100 again. Parking first matters because the
// move is relative.
void Menu::RunStoreButtonAnimation() {
    if (!storeButton) return;
    framework::Button* b = storeButton;
    b->StopTween(storeTweenName, false);
    ParkStoreButton();
    b->SetScale(0.9f);
    b->Sequence({b->MoveBy(0.3f, engine::Vector3(-storeButtonParkOffset, 0.0f, 0.0f), true).SetEase(Ease::OutSine),
                 b->Scale(0.2f, 1.0f), b->Name(storeTweenName), b->Finish([b] {
                     // The pulse takes over once the slide and the growth to full size are done.
                     // It reuses the same tween name, so the StopTween above ends whichever of the
                     // two is running. Each loop lasts 2.4 s and raises StoreButtonPulsed twice,
                     // once at each swell to 1.05.
                     b->Sequence({b->Delay(2.0f), b->Scale(0.1f, 1.05f), b->Finish([] { Events::StoreButtonPulsed.Call(); }),
                                  b->Scale(0.1f, 1.0f), b->Scale(0.1f, 1.05f),
                                  b->Finish([] { Events::StoreButtonPulsed.Call(); }), b->Scale(0.1f, 1.0f), b->Loops(),
                                  b->Name(storeTweenName)});
                 })});
}

void Menu::OnStartGameButtonClicked() { StatesManager::ChangeState(StatesManager::State::Game); }
void Menu::OnTutorialButtonClicked() { StatesManager::ChangeState(StatesManager::State::Tutorial); }
void Menu::OnStoreButtonClicked() { StatesManager::ChangeState(StatesManager::State::Store); }

}  // namespace vantor::application::screens

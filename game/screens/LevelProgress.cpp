/*
 * Keeps the level label and the course bar in step with the race. State changes show or hide the
 * screen, the start of a race resets the bar, the finish shrinks it away, and in between a
 * per-frame update moves the fill towards the course progress. The bar's own fill is the only
 * memory of how far it has got, so the reset has to come before a new run can start from empty.
 */
#include "game/screens/LevelProgress.hpp"

#include "engine/core/GameObject.hpp"
#include "game/Events.hpp"
#include "game/managers/LevelsManager.hpp"
#include "game/managers/StatesManager.hpp"

namespace vantor::application::screens {

using managers::LevelsManager;
using managers::StatesManager;

void LevelProgress::VisitFields(engine::FieldVisitor& v) {
    Screen::VisitFields(v);
    engine::ReferenceComponent<framework::Text>(v, "textLevel", textLevel);
    engine::ReferenceComponent<framework::Text>(v, "textTutorial", textTutorial);
    engine::ReferenceComponent<framework::Text>(v, "textBonus", textBonus);
    engine::ReferenceComponent<framework::Node>(v, "textsParent", textsParent);
    engine::ReferenceComponent<framework::Node>(v, "levelProgressBarFill", levelProgressBarFill);
    engine::ReferenceComponent<framework::Node>(v, "levelProgressBarParent", levelProgressBarParent);
}

void LevelProgress::Subscribe() {
    Screen::Subscribe();
    Events::StateChanged += framework::Method<&LevelProgress::OnStateChanged>(this);
    Events::GameState += framework::Method<&LevelProgress::OnGameState>(this);
    Events::FinishState += framework::Method<&LevelProgress::OnFinishState>(this);
}

void LevelProgress::Unsubscribe() {
    Screen::Unsubscribe();
    Events::StateChanged -= framework::Method<&LevelProgress::OnStateChanged>(this);
    Events::GameState -= framework::Method<&LevelProgress::OnGameState>(this);
    Events::FinishState -= framework::Method<&LevelProgress::OnFinishState>(this);
}

void LevelProgress::OnStateChanged() {
    auto s = StatesManager::currentState;
    if (s == StatesManager::State::Game || s == StatesManager::State::Finish) Show();
    else
        Hide();
}

void LevelProgress::OnStartShowing() {
    Screen::OnStartShowing();
    DefaultScenario();
}

void LevelProgress::DefaultScenario() {
    if (textLevel) {
        textLevel->Activate();
        textLevel->SetData({LevelsManager::GetCurrentLevel()});
    }
    if (textTutorial) textTutorial->Deactivate();
    if (textBonus) textBonus->Deactivate();
}

// Puts back what the last run left behind. The fill never moves back by itself, so without the
// zero here a new race would keep the old bar until the player passed that point.
void LevelProgress::OnGameState() {
    if (levelProgressBarFill) levelProgressBarFill->SetProgress(0.0f);
    if (levelProgressBarParent) {
        // Stopped first, so that a finish shrink still running cannot overwrite the restored
        // scale.
        levelProgressBarParent->StopTweens(false, false);
        levelProgressBarParent->SetScale(1.0f);
    }
    if (textsParent) textsParent->SetPositionY(textsDefaultPosition);
}

// Shrinks the bar to nothing in 0.2 s; the scale stays at zero until OnGameState sets it to 1
// again.
void LevelProgress::OnFinishState() {
    if (!levelProgressBarParent) return;
    framework::Node* p = levelProgressBarParent;
    p->Sequence({p->Scale(0.2f, 0.0f).SetEase(engine::Ease::InQuad)});
}

void LevelProgress::UpdateProgress() {
    if (!levelProgressBarFill) return;
    levelProgressBarFill->SetProgress(NextFill(levelProgressBarFill->GetProgress(), LevelsManager::GetLevelProgress()));
}

void LevelProgress::Update() {
    if (StatesManager::currentState == StatesManager::State::Game) UpdateProgress();
}

}  // namespace vantor::application::screens

#include "game/screens/LevelProgress.hpp"

#include "engine/core/GameObject.hpp"
#include "game/Events.hpp"
#include "game/managers/LevelsManager.hpp"
#include "game/managers/StatesManager.hpp"

namespace vantor::application::screens {

using managers::LevelsManager;
using managers::StatesManager;

namespace {
template <typename T>
T* Find(engine::GameObject* go) {
    return go ? go->GetComponent<T>() : nullptr;
}
}  // namespace

void LevelProgress::VisitFields(engine::FieldVisitor& v) {
    Screen::VisitFields(v);
    v.Reference("textLevel", [this](engine::GameObject* go) { textLevel = Find<framework::Text>(go); });
    v.Reference("textTutorial", [this](engine::GameObject* go) { textTutorial = Find<framework::Text>(go); });
    v.Reference("textBonus", [this](engine::GameObject* go) { textBonus = Find<framework::Text>(go); });
    v.Reference("textsParent", [this](engine::GameObject* go) { textsParent = Find<framework::Node>(go); });
    v.Reference("levelProgressBarFill", [this](engine::GameObject* go) { levelProgressBarFill = Find<framework::Node>(go); });
    v.Reference("levelProgressBarParent",
                [this](engine::GameObject* go) { levelProgressBarParent = Find<framework::Node>(go); });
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
    else Hide();
}

void LevelProgress::OnStartShowing() {
    Screen::OnStartShowing();
    DefaultScenario();
}

void LevelProgress::DefaultScenario() {
    if (textLevel) {
        textLevel->Activate();
        textLevel->SetData(std::vector<int>{LevelsManager::GetCurrentLevel()});
    }
    if (textTutorial) textTutorial->Deactivate();
    if (textBonus) textBonus->Deactivate();
}

void LevelProgress::OnGameState() {
    if (levelProgressBarFill) levelProgressBarFill->SetProgress(0.0f);
    if (levelProgressBarParent) {
        levelProgressBarParent->StopTweens(false, false);
        levelProgressBarParent->SetScale(1.0f);
    }
    if (textsParent) textsParent->SetPositionY(textsDefaultPosition);
}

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

#pragma once
// The level badge and the progress bar along the course at the top of the race. The
// bar only moves forward within a level and closes most of the gap every frame, so a
// respawn behind the last spot does not pull it back. Shown in Game and Finish.
#include "framework/entities/Text.hpp"
#include "game/screens/Screen.hpp"

namespace vantor::application::screens {

class LevelProgress : public Screen {
public:
    static constexpr float textsDefaultPosition = -146.0f;
    static constexpr float fillFollowFactor = 0.8f;

    std::string_view TypeName() const override { return "Vantor.Application.Screens.LevelProgress"; }
    void VisitFields(engine::FieldVisitor& v) override;

    framework::Text* textLevel = nullptr;
    framework::Text* textTutorial = nullptr;
    framework::Text* textBonus = nullptr;
    framework::Node* textsParent = nullptr;
    framework::Node* levelProgressBarFill = nullptr;
    framework::Node* levelProgressBarParent = nullptr;

    void Subscribe() override;
    void Unsubscribe() override;
    void OnStartShowing() override;
    void OnFinishShowing() override { Screen::OnFinishShowing(); }
    void OnStartHiding() override { Screen::OnStartHiding(); }
    void OnFinishHiding() override { Screen::OnFinishHiding(); }

    virtual void OnStateChanged();
    virtual void OnGameState();
    virtual void OnFinishState();
    virtual void DefaultScenario();
    virtual void TutorialScenario() {}
    virtual void BonusScenario() {}
    virtual void UpdateProgress();
    void Update() override;

    // One frame of the bar: it never moves back and closes 80 % of the gap.
    static float NextFill(float fill, float progress) {
        float target = fill > progress ? fill : progress;
        return fill + (target - fill) * fillFollowFactor;
    }
};

}  // namespace vantor::application::screens

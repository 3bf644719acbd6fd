#pragma once
// The race HUD: the player's place (1st, 2nd...), the perfect-series banner that pops
// in, bounces on every further perfect vault and cycles its colours, the "+N" coins
// label floating over the player's racer when several coins arrive at once, the
// full-screen flash when the player's racer is hit or dies, the collected-keys bar, on
// the first level the tutorial panel's hold and release hints, and the big prompt over
// the race while the tutorial has stopped it. Shown while the flow is in Game.
#include <vector>

#include "framework/entities/Text.hpp"
#include "game/screens/Screen.hpp"

namespace engine {
class RectTransform;
}

namespace vantor::application::entities {
class Character;
class KeysProgressBar;
class TextPro;
}  // namespace vantor::application::entities

namespace vantor::application::screens {

class Game : public Screen {
public:
    static constexpr float perfectTextPositionYStart = -650.0f;
    static constexpr float perfectTextPositionYFinish = -405.0f;
    static constexpr float changeColorDelay = 0.17f;
    static constexpr float perfectTextScaleStart = 2.0f;
    // The level whose HUD shows the hold and release hints.
    static constexpr int tutorialLevel = 1;
    // How far ahead a gap or a hazard brings up the "hold" hint.
    static constexpr float holdHintDistance = 16.0f;
    static constexpr const char* autoPerfectDeactivationTweenName = "autoPerfectDeactivation";
    static constexpr const char* perfectHideTweenName = "perfectHide";
    // The coins label sits this far (viewport height) above the racer's feet.
    static constexpr float collectedViewportOffsetY = 0.065f;
    static constexpr float collectedSlide = 150.0f;      // how far the "+N" label slides out
    static constexpr float collectedEdgeMargin = 24.0f;  // kept clear at the screen's right edge

    std::string_view TypeName() const override { return "Vantor.Application.Screens.Game"; }
    void VisitFields(engine::FieldVisitor& v) override;

    framework::Node* defaultPanel = nullptr;
    entities::TextPro* perfectMoveText = nullptr;
    framework::Node* splash = nullptr;
    framework::Node* perfectGlow = nullptr;
    framework::Node* collectedContainer = nullptr;
    framework::Node* collectedTextBackground = nullptr;
    framework::Text* collectedText = nullptr;
    entities::TextPro* placeText = nullptr;
    entities::KeysProgressBar* keysProgressBar = nullptr;
    std::vector<engine::Color> perfectTextColors;
    framework::Node* tutorialPanel = nullptr;
    engine::RectTransform* collectedRect = nullptr;
    engine::RectTransform* collectedLabelRect = nullptr;  // the label's background, for its width

    void Subscribe() override;
    void Unsubscribe() override;
    void OnStartShowing() override;
    void OnFinishShowing() override { Screen::OnFinishShowing(); }
    void OnStartHiding() override { Screen::OnStartHiding(); }
    void OnFinishHiding() override { Screen::OnFinishHiding(); }

    void OnCreate() override;
    virtual void OnCharacterDied(entities::Character* c);
    virtual void OnCharacterHit(entities::Character* c);
    virtual void OnStateChanged();
    virtual void OnPlayerPerfectSeriesChanged(int amount);
    virtual void OnCurrencyChanged(int value);
    virtual void ShowPerfectAnimated();
    virtual void ShowPerfectGlow();
    virtual void HideAnimated();
    virtual void AnimatePerfectColor();
    void Update() override;
    void OnKeyFlewToPlayer();

    // "1st", "2nd": the place with its English suffix.
    static std::string PlaceText(int place);

private:
    void Flash(float peak);
    void UpdateTutorialHints(entities::Character* player);
    // The prompt over the stopped race while the tutorial waits for a hold or a release.
    void UpdateTutorialPrompt();
    void AnimatePrompt(framework::Node* step, bool hold);
    framework::Node* tutorialPrompt_ = nullptr;
    framework::Node* promptHold_ = nullptr;
    framework::Node* promptRelease_ = nullptr;
    // Each step's hand and where it is authored (the loop moves it from there).
    framework::Node* promptHands_[2] = {nullptr, nullptr};
    engine::Vector2 promptHandStarts_[2];
    int promptStep_ = -1;
    int shownPlace_ = -1;
    int colorIndex_ = 0;
};

}  // namespace vantor::application::screens

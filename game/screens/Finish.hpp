#pragma once
// The finish screen: the standings table with every racer's place, name and coin reward
// (struck through for a lost race), the keys bar, the lucky box filling up by the place,
// and then the way on: next (won) or restart (lost), which flies the place's coins to the
// counter and goes back to the menu; or, when the lucky box has a chest or a completed
// skin, a rewarded video to open or claim it and a no-thanks button to give it up.
#include "game/Events.hpp"
#include "game/screens/Screen.hpp"

namespace engine {
class RectTransform;
}

namespace vantor::framework {
class Button;
}

namespace vantor::application::entities {
class CharacterInfoPanel;
class Confetti;
class ExtendedButton;
class KeysProgressBar;
class LuckyBox;
class PulsingGlow;
class TextPro;
}  // namespace vantor::application::entities

namespace vantor::application::screens {

class Finish : public Screen {
public:
    static constexpr float playerInfosBackgroundHeightClosed = 106.8f;
    static constexpr float playerInfosBackgroundPositionTopY = 450.0f;
    static constexpr float luckyBoxContainerScale = 0.8f;
    static constexpr float backgroundFadeDefault = 0.6f;
    static constexpr const char* buttonPulseTweenName = "buttonPulse";
    static constexpr const char* luckyBoxVideoTag = "ad_rewarded_lucky_box";

    std::string_view TypeName() const override { return "Vantor.Application.Screens.Finish"; }
    void VisitFields(engine::FieldVisitor& v) override;

    entities::CharacterInfoPanel* characterInfoPanel = nullptr;
    framework::Node* background = nullptr;
    entities::ExtendedButton* nextButton = nullptr;
    entities::ExtendedButton* restartButton = nullptr;
    entities::ExtendedButton* openLuckyBoxButton = nullptr;
    entities::ExtendedButton* noThanksLuckyBoxButton = nullptr;
    entities::ExtendedButton* claimButton = nullptr;
    entities::TextPro* openButtonText = nullptr;
    entities::PulsingGlow* luckyBoxContainer = nullptr;
    entities::KeysProgressBar* keysProgressBar = nullptr;
    framework::Node* keysBackground = nullptr;
    entities::Confetti* confettiParticles = nullptr;
    entities::LuckyBox* luckyBox = nullptr;
    framework::Node* rays = nullptr;
    engine::Color keysBackgroundStartColor = engine::Color::White();
    engine::Color keysBackgroundFinishColor = engine::Color::White();
    framework::Button* currentPulsingButton = nullptr;
    engine::RectTransform* playerInfosRect = nullptr;
    bool isSkinReady = false;

    void Subscribe() override;
    void Unsubscribe() override;
    void OnStartShowing() override;
    void OnFinishShowing() override;
    void OnStartHiding() override;

    void OnCreate() override;
    virtual void OnStateChanged();
    virtual void OnChestTokensCountChanged();
    virtual void OnKeyParticleNodeRequest(framework::Node* start, const Events::Callback& action);
    virtual void OnSkinUnlockProgressAnimationFinished();
    virtual void OnLuckyBoxSkinAvailable();
    virtual void OnNextButtonClicked();
    virtual void OnClaimButtonClicked();
    virtual void OnRestartButtonClicked();
    virtual void OnOpenButtonClicked();
    virtual void OnOpenButtonDown();
    virtual void OnOpenButtonExit();
    virtual void OnNoThanksLuckyBoxButtonClicked();
    virtual void AddPlayerCoinsAndSwitchToMenu();
    virtual void ProcessAdSucceed();
    virtual bool IsShowCondition();
    virtual void ShowAnimated();
    virtual void ShowElementsSequence();
    virtual void ShowPlayersInfo();
    virtual void ShowLuckyBoxProgress();
    virtual void ShowButtons();
    virtual void ShowLuckyBoxButtons();
    virtual void HideLuckyBoxButtons();
    virtual void ShowButtonRays();
    virtual void StartButtonPulse(framework::Button* button);
    virtual void StopButtonPulse();

    static int PlayerPlace();
    static bool IsWon();

private:
    // Tweener::Finish, which the class name hides here.
    engine::Tween Then(std::function<void()> f) { return framework::Tweener::Finish(std::move(f)); }
    void BindButtons();
    bool buttonsBound_ = false;
    // Set once the player has chosen the way out: a second click pays nothing more.
    bool leaving_ = false;
    int shownKeys_ = 0;
};

}  // namespace vantor::application::screens

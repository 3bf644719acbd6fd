#pragma once
// The chest room, between the race and the finish screen when the player holds three
// keys: a grid of closed chests, one key each, every chest a coin prize and one of them
// perhaps the best prize announced at the top. With the keys spent the player may watch
// a video for three more keys or leave; with every chest open, only leave.
#include <vector>

#include "framework/entities/Text.hpp"
#include "game/screens/Popup.hpp"

namespace vantor::application::entities {
class ExtendedButton;
class KeysProgressBar;
class UiShaker;
}  // namespace vantor::application::entities

namespace vantor::application::popups {

class ChestButton;

class Chests : public Popup {
public:
    enum class State : int { None = 0,
                             Rewarding = 1,
                             GetMore = 2,
                             Continue = 3 };
    static constexpr const char* chestsIdleTweenName = "chestsIdle";
    static constexpr const char* buttonPulseTweenName = "buttonPulse";
    static constexpr const char* moreKeysVideoTag = "ad_rewarded_more_keys";

    std::string_view TypeName() const override { return "Vantor.Application.Popups.Chests"; }
    void VisitFields(engine::FieldVisitor& v) override;

    framework::Node* panelParent = nullptr;
    framework::Node* titleText = nullptr;
    std::vector<ChestButton*> chestButtons;
    entities::KeysProgressBar* keysProgressBar = nullptr;
    framework::Node* rays = nullptr;
    framework::Node* background = nullptr;
    entities::ExtendedButton* getMoreButton = nullptr;
    entities::ExtendedButton* continueButton = nullptr;
    entities::ExtendedButton* noThanksButton = nullptr;
    framework::Node* bestRewardPanelParent = nullptr;
    framework::Text* bestRewardText = nullptr;
    framework::Node* bestRewardSkinNode = nullptr;
    framework::Node* bestRewardYouWinLabel = nullptr;
    framework::Node* bestRewardTopPriceLabel = nullptr;
    engine::Color bestRewardReceivedColor = engine::Color::White();
    engine::Color bestRewardPassiveColor = engine::Color::White();
    State currentState = State::None;
    engine::Vector3 keysProgressBarCenterPosition{0.0f, 0.0f, 0.0f};
    engine::Vector3 keysProgressBarDownPosition{0.0f, -520.0f, 0.0f};
    float startAnimationDelay = 0.0f;
    bool isStartAnimation = true;

    void OnCreate() override;
    void Subscribe() override;
    void Unsubscribe() override;
    void OnStartShowing() override;
    void OnFinishShowing() override;
    void OnFinishHiding() override;

    void UpdateInfo();
    void SetBestRewardInfo();
    void SetState(State state);
    void SwitchKeysToButtonAnimated();
    void PulseGetMoreButton();
    void AnimateKeys();
    void AnimateIdle();
    void OnGetMoreButtonClicked();
    void OnGetMoreButtonDown();
    void OnGetMoreButtonExit();
    void OnNoThanksButtonClicked();
    void OnChestsPopupShowRequest();
    void OnChestBestRewardOpened();
    void OnChestClickWhenZeroKeys();
    void OnChestTokensCountChanged() { UpdateInfo(); }

    bool AnyChestClosed() const;

private:
    void BindButtons();
    void SetChestsInteractable(bool on);
    bool buttonsBound_ = false;
    bool leaving_ = false;
    // The chests take taps only once they have all come in.
    bool chestsReady_ = false;
};

}  // namespace vantor::application::popups

#pragma once
// One chest of the chest room. Pressing squeezes it; a click with a key left opens it:
// the lid flies up, the chest bursts and its prize shows (coins fly to the counter and
// are paid when they land). Its look is a small rendering state (turn, tilt, lid angle,
// highlight, scale) that the animations tween and every frame the chest renderer draws
// into the chest's picture.
#include <memory>

namespace engine {
class RenderTexture;
}

#include "framework/entities/Button.hpp"
#include "framework/entities/Text.hpp"
#include "game/managers/ChestRewardsManager.hpp"

namespace vantor::application::popups {

class ChestButton : public framework::Button {
public:
    static constexpr const char* animationsSequenceName = "chestAnimation";

    std::string_view TypeName() const override { return "Vantor.Application.Popups.ChestButton"; }
    void VisitFields(engine::FieldVisitor& v) override;

    framework::Node* chestImage = nullptr;
    framework::Node* rewardSkinImage = nullptr;
    framework::Node* background = nullptr;
    framework::Node* receivedRewardParent = nullptr;
    framework::Node* receivedRewardCoinParent = nullptr;
    framework::Node* receivedRewardSkinParent = nullptr;
    framework::Text* rewardCoinsAmountText = nullptr;
    engine::Color holdColor = engine::Color::White();
    engine::Color defaultColor = engine::Color::White();
    engine::Color unavaliableColor = engine::Color::White();
    engine::Color bestRewardColor = engine::Color::White();
    engine::Color unlockedColor = engine::Color::White();

    std::unique_ptr<managers::ChestRewardsManager::Reward> currentReward;
    float yChestRotation = 0, xChestRotation = 0, chestCapRotation = 0, chestHighlighting = 0;
    engine::Vector3 chestScale{1.0f};
    bool isReceived = false;
    bool isHolding = false;

    static constexpr int textureSize = 400;

    void OnCreate() override;
    void Subscribe() override;
    void Unsubscribe() override;
    using framework::Button::OnPointerClick;
    using framework::Button::OnPointerDown;
    using framework::Button::OnPointerUp;
    void OnPointerDown() override;
    void OnPointerUp() override;
    void OnPointerClick() override;
    void OnApplicationFocus(bool focused) override;
    void Update() override;

    bool IsUnlockAvaliable() const;
    void OnClick();
    const managers::ChestRewardsManager::Reward& GetReward();
    void Refresh();
    void SetRewardInfo();
    void OnChestTokensCountChanged();

    void AnimateShow(float delay);
    void AnimateShake();
    void AnimatePress();
    void AnimateUnPress();
    void AnimateOpen();

private:
    engine::Tween Tween(float time, float from, float to, float& field);
    engine::Tween ScaleTween(float time, float from, float to);
    void StopAnimations();
    void Release();
    std::shared_ptr<engine::RenderTexture> chestTexture_, skinTexture_;
};

}  // namespace vantor::application::popups

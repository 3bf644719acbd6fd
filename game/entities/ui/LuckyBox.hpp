#pragma once
// The lucky box on the finish screen. Normally it shows the silhouette of the skin being
// unlocked filling up by this race's place; at 100 % the box bursts open and shows the
// skin, which the finish screen offers to claim. On a chest level that would not finish
// the skin, it shows a shaking chest of coins instead. The chest is drawn from UI sprites
// (`chestCap` the closed chest, hidden as it opens, `chestOpen` the open one); the skin is
// a racer wearing it, rendered into the picture of `character`.
#include <memory>

#include "framework/entities/Text.hpp"

namespace engine {
class RenderTexture;
}

namespace vantor::application::managers {
class ItemCell;
}

namespace vantor::application::entities {

class LuckyBox : public framework::Node {
public:
    static constexpr const char* animationsSequenceName = "chestAnimation";
    static constexpr int coinRewardAmount = 150;

    std::string_view TypeName() const override { return "Vantor.Application.Entities.LuckyBox"; }
    void VisitFields(engine::FieldVisitor& v) override;

    framework::Node* luckyBoxHint = nullptr;
    framework::Text* luckyBoxHintText = nullptr;
    framework::Node* chest = nullptr;
    framework::Node* chestCap = nullptr;
    framework::Node* chestOpen = nullptr;
    framework::Node* character = nullptr;
    framework::Node* skinParent = nullptr;
    framework::Node* skinOutline = nullptr;
    framework::Node* skinBackground = nullptr;
    framework::Node* skinFill = nullptr;
    framework::Node* coinRewardParent = nullptr;
    framework::Node* coinImage = nullptr;
    framework::Text* coinRewardText = nullptr;
    framework::Text* percentsText = nullptr;

    int currentProgress = 0;
    int percentsToAdd = 0;
    managers::ItemCell* skinRewardCell = nullptr;

    static const std::vector<int>& percentsForPlace();

    void OnCreate() override;
    void Subscribe() override;
    void Unsubscribe() override;
    virtual void ShowSkin();
    virtual void AnimateChestShake();
    virtual void SetCurrentProgress();
    virtual void UpdateProgress();
    void ShowContent();
    void ShowChest();
    void OpenChest();
    void ReceiveReward();
    void AssignReward();
    void UpdateCurrentSkinReward();
    bool IsSkinReward() const { return skinRewardCell != nullptr; }
    void OnLuckyBoxProgressUpdated();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void SetPercentsText(int value);
    bool subscribed_ = false;
    std::shared_ptr<engine::RenderTexture> characterTexture_;
};

}  // namespace vantor::application::entities

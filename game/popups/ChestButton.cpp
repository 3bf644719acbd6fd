/*
 * Handles one chest from press to prize. Pointer events lead to OnClick, which draws the reward,
 * starts the opening animation, takes a key and fills in the prize panel. The animations only
 * change a few plain fields (scale, angles, highlight), and Update passes these to the renderer.
 * Refresh must run before each new showing, because it closes the chest and drops the old reward.
 * Chests subscribes the buttons, refreshes them and decides when they react.
 */
#include "game/popups/ChestButton.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/render/RenderTexture.hpp"
#include "engine/ui/RawImage.hpp"
#include "game/managers/ItemsManager.hpp"
#include "game/managers/ModelsRendererManager.hpp"
#include "game/Events.hpp"
#include "game/managers/CoinFlights.hpp"
#include "game/managers/KeysManager.hpp"
#include "game/managers/PendingRewardsManager.hpp"

namespace vantor::application::popups {

using engine::Ease;
using engine::Vector3;
using managers::ChestRewardsManager;
using managers::KeysManager;

// References may stay null when the layout lacks a node, which is why the methods below test them
// before use.
void ChestButton::VisitFields(engine::FieldVisitor& v) {
    Button::VisitFields(v);
    engine::ReferenceComponent<framework::Node>(v, "chestImage", chestImage);
    engine::ReferenceComponent<framework::Node>(v, "rewardSkinImage", rewardSkinImage);
    engine::ReferenceComponent<framework::Node>(v, "background", background);
    engine::ReferenceComponent<framework::Node>(v, "receivedRewardParent", receivedRewardParent);
    engine::ReferenceComponent<framework::Node>(v, "receivedRewardCoinParent", receivedRewardCoinParent);
    engine::ReferenceComponent<framework::Node>(v, "receivedRewardSkinParent", receivedRewardSkinParent);
    engine::ReferenceComponent<framework::Text>(v, "rewardCoinsAmountText", rewardCoinsAmountText);
    v.Field("holdColor", holdColor);
    v.Field("defaultColor", defaultColor);
    v.Field("unavaliableColor", unavaliableColor);
    v.Field("bestRewardColor", bestRewardColor);
    v.Field("unlockedColor", unlockedColor);
}

void ChestButton::OnCreate() {
    Button::OnCreate();
    // Each chest gets a texture of its own, made once, since every chest can stand at a different
    // angle and scale in the same frame.
    if (!chestTexture_ && chestImage)
        if (auto* picture = chestImage->GetComponent<engine::RawImage>()) {
            chestTexture_ = std::make_shared<engine::RenderTexture>(textureSize, textureSize, 24, "chest");
            picture->texture = chestTexture_;
        }
}

void ChestButton::Subscribe() {
    Events::ChestTokensCountChanged += framework::Method<&ChestButton::OnChestTokensCountChanged>(this);
}

void ChestButton::Unsubscribe() {
    Events::ChestTokensCountChanged -= framework::Method<&ChestButton::OnChestTokensCountChanged>(this);
}

// True while this chest is closed and a key is left; press, release and click all rely on it.
bool ChestButton::IsUnlockAvaliable() const { return !isReceived && KeysManager::keysCount > 0; }

void ChestButton::OnPointerDown() {
    Button::OnPointerDown();
    // Without a key the press shows no squeeze; the click that follows still reaches OnClick,
    // which reports the missing key.
    if (!interactable || !IsUnlockAvaliable()) return;
    isHolding = true;
    if (background) background->SetColor(holdColor);
    AnimatePress();
}

void ChestButton::Release() {
    isHolding = false;
    // Fades back over 0.2 seconds, while the press sets the hold colour at once.
    if (background) background->Sequence({background->Color(0.2f, defaultColor)});
    AnimateUnPress();
}

void ChestButton::OnPointerUp() {
    Button::OnPointerUp();
    if (isHolding && IsUnlockAvaliable()) Release();
}

void ChestButton::OnApplicationFocus(bool focused) {
    Button::OnApplicationFocus(focused);
    // When focus is lost the pointer-up may never arrive, so the chest is let go here and does not
    // stay squeezed.
    if (!focused && isHolding) Release();
}

void ChestButton::OnPointerClick() {
    Button::OnPointerClick();
    if (interactable) OnClick();
}

// Draws the reward on first use and keeps it until Refresh. AnimateOpen and SetRewardInfo
// therefore show the same prize that OnClick grants, and the scenario moves on by one reward per
// chest.
const ChestRewardsManager::Reward& ChestButton::GetReward() {
    if (!currentReward) currentReward = std::make_unique<ChestRewardsManager::Reward>(ChestRewardsManager::GetNextScenarioReward());
    return *currentReward;
}

void ChestButton::OnClick() {
    if (!IsUnlockAvaliable()) {
        // Raised for any chest clicked with no keys, opened ones included. An opened chest clicked
        // with keys left does nothing.
        if (KeysManager::keysCount == 0) Events::ChestClickWhenZeroKeys.Call();
        return;
    }
    // Set before the key is taken: OnChestTokensCountChanged then leaves this background alone,
    // and Chests::AnyChestClosed no longer counts this chest.
    isReceived = true;
    const ChestRewardsManager::Reward& reward = GetReward();
    AnimateOpen();
    // A skin is granted at once. Coins are only promised here and paid by the flight that
    // AnimateOpen requests.
    if (reward.type == ChestRewardsManager::Reward::Type::Skin) reward.Receive();
    // The prize is owed from the moment the key is spent; the key's save carries it.
    else
        managers::PendingRewardsManager::Promise(reward.amount);
    KeysManager::RemoveKeys(1);
    SetRewardInfo();
    Events::ChestOpened.Call();
}

void ChestButton::SetRewardInfo() {
    const ChestRewardsManager::Reward& reward = GetReward();
    bool coins = reward.type == ChestRewardsManager::Reward::Type::Coins;
    if (receivedRewardCoinParent) {
        if (coins) receivedRewardCoinParent->Activate();
        else
            receivedRewardCoinParent->Deactivate();
    }
    if (receivedRewardSkinParent) {
        if (coins) receivedRewardSkinParent->Deactivate();
        else
            receivedRewardSkinParent->Activate();
    }
    if (coins && rewardCoinsAmountText) rewardCoinsAmountText->SetData({reward.amount});
    // The skin picture is drawn once, here, and not every frame like the chest. Its texture is
    // made at the first skin prize and reused after a Refresh.
    managers::ItemCell* skin = ChestRewardsManager::GetSkinRewardCell();
    if (!coins && skin && rewardSkinImage)
        if (auto* picture = rewardSkinImage->GetComponent<engine::RawImage>()) {
            if (!skinTexture_) skinTexture_ = std::make_shared<engine::RenderTexture>(textureSize, textureSize, 24, "chest.skin");
            picture->texture = skinTexture_;
            managers::ModelsRendererManager::RenderItemToTexture(skinTexture_, skin->data);
        }
    if (coins) Events::RewardCoinsShown.Call(reward.amount);
}

void ChestButton::OnChestTokensCountChanged() {
    // An opened chest keeps its prize colour. A closed one shows whether a key is left to open it.
    if (isReceived || !background) return;
    background->Sequence({background->Color(0.2f, KeysManager::keysCount <= 0 ? unavaliableColor : defaultColor)});
}

// Returns the chest to its closed look at full scale; AnimateShow then shrinks it to 0 for the
// entrance.
void ChestButton::Refresh() {
    StopAnimations();
    if (receivedRewardParent) receivedRewardParent->Deactivate();
    if (chestImage) chestImage->Activate();
    yChestRotation = xChestRotation = chestCapRotation = chestHighlighting = 0.0f;
    chestScale = Vector3(1.0f);
    isReceived = false;
    isHolding = false;
    if (background) {
        // A colour tween left from the last opening would otherwise paint over the default colour.
        background->StopTweens(false, false);
        background->SetColor(defaultColor);
    }
    // The next GetReward draws a new prize.
    currentReward.reset();
}

void ChestButton::Update() {
    Button::Update();
    // Drawn every frame while visible, so an animation only has to change the fields. A chest
    // hidden in the hierarchy costs no rendering.
    if (chestTexture_ && chestImage && chestImage->gameObject().activeInHierarchy())
        managers::ModelsRendererManager::RenderChestToTexture(chestTexture_, Vector3(xChestRotation, yChestRotation, 0.0f),
                                                              chestScale, chestCapRotation, chestHighlighting);
}

// The lambda keeps the address of the field, so pass only members of this object, never a local
// variable.
engine::Tween ChestButton::Tween(float time, float from, float to, float& field) {
    float* f = &field;
    return Value(time, from, to, [f](float v) { *f = v; });
}

engine::Tween ChestButton::ScaleTween(float time, float from, float to) {
    return Value(time, from, to, [this](float v) { chestScale = Vector3(v); });
}

// Parallel sequences share one name, so a single call ends them all. Each Animate method calls it
// first, or old and new tweens would write the same fields.
void ChestButton::StopAnimations() { StopTween(animationsSequenceName, false); }

// The scale is zeroed at once to keep the chest invisible during the delay. The turn and the pop
// (0.3 + 0.2) both take 0.5 seconds, so ChestShown is raised as the chest comes to rest.
void ChestButton::AnimateShow(float delay) {
    StopAnimations();
    chestScale = Vector3(0.0f);
    Sequence({Delay(delay), Finish([] { Events::ChestShowStarted.Call(); }),
              Tween(0.5f, 180.0f, 0.0f, yChestRotation).SetEase(Ease::InOutQuad), Name(animationsSequenceName)});
    Sequence({Delay(delay), ScaleTween(0.3f, 0.0f, 1.2f).SetEase(Ease::OutSine), ScaleTween(0.2f, 1.2f, 1.0f).SetEase(Ease::InSine),
              Finish([] { Events::ChestShown.Call(); }), Name(animationsSequenceName)});
}

// Three sequences of four 0.1 second steps run side by side and end together after 0.4 seconds.
// They start from fixed rest values, so call this only for a chest that is standing still.
void ChestButton::AnimateShake() {
    StopAnimations();
    Sequence({ScaleTween(0.1f, 1.0f, 1.15f).SetEase(Ease::OutSine), ScaleTween(0.1f, 1.15f, 1.0f).SetEase(Ease::InSine),
              ScaleTween(0.1f, 1.0f, 1.15f).SetEase(Ease::OutSine), ScaleTween(0.1f, 1.15f, 1.0f).SetEase(Ease::InSine),
              Name(animationsSequenceName)});
    Sequence({Tween(0.1f, 0.0f, 0.5f, chestHighlighting).SetEase(Ease::OutSine),
              Tween(0.1f, 0.5f, 0.0f, chestHighlighting).SetEase(Ease::InSine),
              Tween(0.1f, 0.0f, 0.5f, chestHighlighting).SetEase(Ease::OutSine),
              Tween(0.1f, 0.5f, 0.0f, chestHighlighting).SetEase(Ease::InSine), Name(animationsSequenceName)});
    Sequence({Tween(0.1f, 0.0f, -12.0f, yChestRotation).SetEase(Ease::OutSine),
              Tween(0.1f, -12.0f, 0.0f, yChestRotation).SetEase(Ease::InSine),
              Tween(0.1f, 0.0f, 12.0f, yChestRotation).SetEase(Ease::OutSine),
              Tween(0.1f, 12.0f, 0.0f, yChestRotation).SetEase(Ease::InSine), Name(animationsSequenceName)});
}

void ChestButton::AnimatePress() {
    StopAnimations();
    // A shake cut short can leave the highlight partly lit, and no tween started here would bring
    // it back.
    chestHighlighting = 0.0f;
    // Starts from the current scale, so a press in the middle of a shake does not jump.
    Sequence({ScaleTween(0.15f, chestScale.x, 0.85f).SetEase(Ease::OutSine), Name(animationsSequenceName)});
    // The field is passed twice: by value as the starting angle and by reference as the target to
    // write.
    Sequence({Tween(0.1f, yChestRotation, 0.0f, yChestRotation).SetEase(Ease::OutSine), Name(animationsSequenceName)});
}

void ChestButton::AnimateUnPress() {
    StopAnimations();
    Sequence({ScaleTween(0.15f, chestScale.x, 1.0f).SetEase(Ease::InSine), Name(animationsSequenceName)});
}

void ChestButton::AnimateOpen() {
    StopAnimations();
    // A copy, not a reference: the callbacks run later, the payment only after the flight, and
    // Refresh may have destroyed currentReward by then.
    const ChestRewardsManager::Reward reward = GetReward();
    Sequence({Delay(0.4f), Finish([this, reward] {
                  if (reward.type == ChestRewardsManager::Reward::Type::Coins)
                      managers::CoinFlights::Request(this, [reward] { reward.Receive(); });
              }),
              Name(animationsSequenceName)});
    Sequence({Delay(0.2f), Tween(0.5f, 0.0f, -50.0f, chestCapRotation).SetEase(Ease::OutCubic), Name(animationsSequenceName)});
    Sequence({Tween(0.2f, 0.0f, 30.0f, xChestRotation).SetEase(Ease::OutSine),
              Tween(0.3f, 30.0f, -10.0f, xChestRotation).SetEase(Ease::InSine), Name(animationsSequenceName)});
    Sequence({ScaleTween(0.3f, chestScale.x, 1.2f).SetEase(Ease::OutCubic), ScaleTween(0.4f, 1.2f, 0.0f).SetEase(Ease::InCubic),
              Name(animationsSequenceName)});
    // These tweens belong to the prize node, so StopAnimations does not reach them.
    if (receivedRewardParent) {
        framework::Node* p = receivedRewardParent;
        p->Activate();
        p->SetScale(0.0f);
        p->Sequence({p->Delay(0.6f), p->Scale(0.3f, 1.0f).SetEase(Ease::OutBack)});
    }
    if (background) {
        framework::Node* b = background;
        // Ends the fade back to the default colour that Release has started, which would compete
        // with the prize colour.
        b->StopTweens(false, false);
        b->Sequence({b->Delay(0.8f), b->Color(0.2f, reward.isBest ? bestRewardColor : unlockedColor)});
    }
}

}  // namespace vantor::application::popups

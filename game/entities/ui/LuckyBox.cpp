/*
 * Runs the reward box, which either fills a skin's silhouette by the percents earned for the
 * player's place or shows a chest with coins. ShowContent picks one of the two. On the skin path
 * percents are added through LuckyBoxManager, and LuckyBoxProgressUpdated leads to UpdateProgress,
 * which opens the box at 100; Subscribe must have run for that. The chest path clears
 * skinRewardCell, and from then on OpenChest and ReceiveReward go by that pointer alone: set means
 * a skin, null means coins.
 */
#include "game/entities/ui/LuckyBox.hpp"

#include "engine/core/GameObject.hpp"
#include "game/Events.hpp"
#include "game/managers/CharactersManager.hpp"
#include "game/managers/CoinFlights.hpp"
#include "game/managers/LuckyBoxManager.hpp"
#include "game/managers/PendingRewardsManager.hpp"
#include "game/managers/SettingsManager.hpp"
#include "engine/render/RenderTexture.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RawImage.hpp"
#include "game/managers/ItemsManager.hpp"
#include "game/managers/ModelsRendererManager.hpp"

namespace vantor::application::entities {

using engine::Ease;
using engine::Vector3;
using managers::LuckyBoxManager;

void LuckyBox::VisitFields(engine::FieldVisitor& v) {
    Node::VisitFields(v);
    engine::ReferenceComponent<framework::Node>(v, "luckyBoxHint", luckyBoxHint);
    engine::ReferenceComponent<framework::Text>(v, "luckyBoxHintText", luckyBoxHintText);
    engine::ReferenceComponent<framework::Node>(v, "chest", chest);
    engine::ReferenceComponent<framework::Node>(v, "chestCap", chestCap);
    engine::ReferenceComponent<framework::Node>(v, "chestOpen", chestOpen);
    engine::ReferenceComponent<framework::Node>(v, "character", character);
    engine::ReferenceComponent<framework::Node>(v, "skinParent", skinParent);
    engine::ReferenceComponent<framework::Node>(v, "skinOutline", skinOutline);
    engine::ReferenceComponent<framework::Node>(v, "skinBackground", skinBackground);
    engine::ReferenceComponent<framework::Node>(v, "skinFill", skinFill);
    engine::ReferenceComponent<framework::Node>(v, "coinRewardParent", coinRewardParent);
    engine::ReferenceComponent<framework::Node>(v, "coinImage", coinImage);
    engine::ReferenceComponent<framework::Text>(v, "coinRewardText", coinRewardText);
    engine::ReferenceComponent<framework::Text>(v, "percentsText", percentsText);
}

const std::vector<int>& LuckyBox::percentsForPlace() {
    return managers::SettingsManager::application().skinPercentsForPlace;
}

void LuckyBox::OnCreate() { Node::OnCreate(); }

// The flag keeps a repeated call from adding the handler again, which would play each progress
// step twice.
void LuckyBox::Subscribe() {
    if (subscribed_) return;
    subscribed_ = true;
    Events::LuckyBoxProgressUpdated += framework::Method<&LuckyBox::OnLuckyBoxProgressUpdated>(this);
}

void LuckyBox::Unsubscribe() {
    if (!subscribed_) return;
    subscribed_ = false;
    Events::LuckyBoxProgressUpdated -= framework::Method<&LuckyBox::OnLuckyBoxProgressUpdated>(this);
}

// Everything starts hidden, and ShowContent reveals what it needs. Leaving the chest inactive
// matters later too: OpenChest plays the lid animation only for an active chest.
void LuckyBox::OnEnable() {
    Node::OnEnable();
    for (framework::Node* n : {luckyBoxHint, character, coinRewardParent, chest})
        if (n) n->Deactivate();
    if (percentsText) percentsText->SetScale(0.0f);
    if (skinParent) skinParent->SetScale(0.0f);
}

void LuckyBox::OnDisable() {
    Node::OnDisable();
    // The skin's picture is drawn afresh by the next ShowContent; hidden, it keeps no
    // buffers.
    if (characterTexture_) characterTexture_->Release();
}

void LuckyBox::SetPercentsText(int value) {
    if (percentsText) percentsText->SetData({value});
}

// With progress 60, a place that pays 30 reaches only 90, so an available chest is shown and the
// percents are not added; a place that pays 40 reaches 100 and goes to the skin. If no chest is
// available the skin is shown in both cases. With no skin left to unlock, the chest is the only
// choice.
void LuckyBox::ShowContent() {
    int p = LuckyBoxManager::currentUnlockProgress;
    int place = managers::CharactersManager::GetPlayerPosition();
    const auto& table = percentsForPlace();
    // Place 1 reads table[0]; a place outside the table adds 0.
    percentsToAdd = place >= 1 && static_cast<size_t>(place) <= table.size() ? table[static_cast<size_t>(place) - 1] : 0;
    // Has to come before the choice below, which tests the skinRewardCell set here.
    UpdateCurrentSkinReward();
    // Keeps the progress from before the percents are added, as the number UpdateProgress counts
    // up from.
    currentProgress = LuckyBoxManager::currentUnlockProgress;
    // A chest level that would not complete the skin shows the chest and adds nothing.
    if ((p < 100 && p + percentsToAdd < 100) || !skinRewardCell) {
        if (LuckyBoxManager::IsLuckyBoxAvailable()) {
            ShowChest();
            return;
        }
        // Neither a chest nor a skin: the box stays hidden as OnEnable left it.
        if (!skinRewardCell) return;
    }
    ShowSkin();
}

void LuckyBox::UpdateCurrentSkinReward() {
    skinRewardCell = LuckyBoxManager::GetCurrentUnlockingSkin();
    if (!skinRewardCell) return;
    // The skin's silhouette (outline over its fill shape) fills up; the skin itself is
    // drawn once into the picture shown when the box opens.
    const auto& data = skinRewardCell->data;
    // A missing node or an empty name is passed over, and the image keeps the sprite it has.
    auto sprite = [](framework::Node* n, const std::string& name) {
        if (auto* img = n ? n->GetComponent<engine::Image>() : nullptr; img && !name.empty()) img->SetSprite(name);
    };
    sprite(skinOutline, data.GetOutlineSprite());
    sprite(skinBackground, data.GetFillSprite());
    sprite(skinFill, data.GetFillSprite());
    if (auto* picture = character ? character->GetComponent<engine::RawImage>() : nullptr) {
        // The texture object is made once and reused, but the skin is drawn into it on every call,
        // since OnDisable releases its buffers.
        if (!characterTexture_) characterTexture_ = std::make_shared<engine::RenderTexture>(770, 990, 24, "lucky.box");
        picture->texture = characterTexture_;
        managers::ModelsRendererManager::RenderItemToTexture(characterTexture_, data);
    }
    // The fill stays partly transparent while it grows; OpenChest brings it to full strength.
    if (skinFill) skinFill->SetFade(0.6f);
    SetCurrentProgress();
}

// Sets text and fill without animation: 45 percent fills 0.45 of the shape.
void LuckyBox::SetCurrentProgress() {
    SetPercentsText(LuckyBoxManager::currentUnlockProgress);
    if (skinFill) skinFill->SetProgress(float(LuckyBoxManager::currentUnlockProgress) / 100.0f);
}

// The percents are added only after the silhouette has grown for 0.2 seconds and stood for 0.5, so
// the player sees the count move. Without skinParent there is nothing to wait for and they are
// added at once.
void LuckyBox::ShowSkin() {
    if (skinParent) {
        framework::Node* s = skinParent;
        // Copied, so the Finish step adds the amount that was current when the skin was shown.
        int add = percentsToAdd;
        s->Sequence({s->Scale(0.2f, 1.0f).SetEase(Ease::OutQuad), s->Delay(0.5f),
                     s->Finish([add] { LuckyBoxManager::AddPercents(add); })});
    } else {
        LuckyBoxManager::AddPercents(percentsToAdd);
    }
    if (percentsText) {
        framework::Text* t = percentsText;
        t->Sequence({t->Delay(0.2f), t->Scale(0.3f, 1.0f).SetEase(Ease::InQuad)});
    }
}

// A hidden box skips the animation; the next ShowContent reads the progress afresh.
void LuckyBox::OnLuckyBoxProgressUpdated() {
    if (gameObject().activeInHierarchy()) UpdateProgress();
}

// Animates from the progress last shown to the new one. The number, the fill and the wait before
// opening all take 0.2 seconds, so the box opens just as the count arrives.
void LuckyBox::UpdateProgress() {
    int old = currentProgress;
    currentProgress = LuckyBoxManager::currentUnlockProgress;
    int now = currentProgress;
    // Sent as a fraction, so 100 goes out as 1.0. Zero or an unchanged value is not reported.
    if (now != 0 && now != old) Events::LuckyBoxProgressChanged.Call(float(now) / 100.0f);
    if (chest) chest->Sequence({chest->Scale(0.05f, 1.2f).SetEase(Ease::OutQuad), chest->Scale(0.2f, 1.0f).SetEase(Ease::InQuad)});
    if (percentsText) {
        framework::Text* t = percentsText;
        // The cast drops the fraction, so the text shows whole percents on the way.
        t->Sequence({t->Value(0.2f, float(old), float(now), [this](float v) { SetPercentsText(int(v)); }).SetEase(Ease::InQuad)});
    }
    // The value is captured, because currentProgress may have changed by the time the step runs.
    // The finished event follows at 0.4 seconds, whether or not the box opened.
    Sequence({Delay(0.2f), Finish([this, now] {
                  if (now >= 100) OpenChest();
              }),
              Delay(0.2f), Finish([] { Events::SkinUnlockProgressAnimationFinished.Call(); })});
    if (skinFill) skinFill->Sequence({skinFill->Progress(0.2f, float(now) / 100.0f).SetEase(Ease::InQuad)});
}

void LuckyBox::ShowChest() {
    if (percentsText) percentsText->SetScale(0.0f);
    if (luckyBoxHint) {
        luckyBoxHint->Activate();
        luckyBoxHint->SetScale(0.0f);
        luckyBoxHint->SetWidth(394.0f);
        luckyBoxHint->Sequence({luckyBoxHint->Scale(0.3f, 1.0f).SetEase(Ease::OutBack)});
        if (luckyBoxHintText) luckyBoxHintText->SetValue("LUCKY BOX!");
    }
    // Clears the skin that UpdateCurrentSkinReward may have set; otherwise opening this chest
    // would give the skin instead of coins.
    AssignReward();
    if (chest) {
        framework::Node* c = chest;
        c->Activate();
        // Puts the chest back to its closed look, since an earlier opening hid the cap, showed the
        // open picture and shrank the chest to nothing.
        if (chestCap) {
            chestCap->Activate();
            chestCap->SetRotation(0.0f);
        }
        if (chestOpen) chestOpen->Deactivate();
        c->SetRotation(Vector3(0.0f));
        c->SetScale(0.0f);
        // The finished event goes out at 0.6 seconds, when the chest is at its largest. The
        // shaking starts at 0.8, after the scale has settled at 1.0, because both animate the
        // scale.
        c->Sequence({c->Delay(0.3f), c->Scale(0.3f, 1.2f).SetEase(Ease::OutSine),
                     c->Finish([] { Events::SkinUnlockProgressAnimationFinished.Call(); }),
                     c->Scale(0.2f, 1.0f).SetEase(Ease::InSine), c->Finish([this] { AnimateChestShake(); })});
    }
    Events::LuckyBoxShown.Call();
}

void LuckyBox::AssignReward() {
    skinRewardCell = nullptr;
    if (coinRewardText) coinRewardText->SetData({coinRewardAmount});
}

void LuckyBox::AnimateChestShake() {
    if (!chest) return;
    framework::Node* c = chest;
    // Ends an earlier shake and straightens the chest, so that a repeated call neither stacks
    // loops nor starts from a tilt.
    c->StopTween(animationsSequenceName, false);
    c->SetScale(1.0f);
    c->SetRotation(0.0f);
    // This loop and the next each last 0.4 seconds plus a pause of 1.5, so pulse and wobble stay
    // in step. They share the name that OpenChest uses to stop the shaking. The four turns of the
    // wobble add up to zero, so the chest does not drift round as it repeats.
    c->Sequence({c->Scale(0.1f, 1.07f).SetEase(Ease::OutSine), c->Scale(0.1f, 1.0f).SetEase(Ease::InSine),
                 c->Scale(0.1f, 1.07f).SetEase(Ease::OutSine), c->Scale(0.1f, 1.0f).SetEase(Ease::InSine), c->Delay(1.5f),
                 c->Loops(), c->Name(animationsSequenceName)});
    // A flat sprite wobbles in the picture plane where a model would turn about y.
    c->Sequence({c->RotateBy(0.1f, 12.0f).SetEase(Ease::OutSine), c->RotateBy(0.1f, -12.0f).SetEase(Ease::InSine),
                 c->RotateBy(0.1f, -12.0f).SetEase(Ease::OutSine), c->RotateBy(0.1f, 12.0f).SetEase(Ease::InSine),
                 c->Delay(1.5f), c->Loops(), c->Name(animationsSequenceName)});
}

// Plays the opening and reveals the reward, but gives out neither the skin nor the coins: that is
// left to ReceiveReward.
void LuckyBox::OpenChest() {
    if (chest) {
        framework::Node* c = chest;
        c->StopTween(animationsSequenceName, false);
        c->SetRotation(0.0f);
        // On the skin path the chest has stayed inactive, so there is no lid to open.
        if (chest->gameObject().activeSelf()) {
            // The closed picture is swapped for the open one at the peak of the swelling, 0.3
            // seconds in. The open chest then stands for 0.5 seconds and shrinks away in 0.4.
            c->Sequence({c->Scale(0.3f, 1.2f).SetEase(Ease::OutCubic), c->Finish([this] {
                             if (chestCap) chestCap->Deactivate();
                             if (chestOpen) chestOpen->Activate();
                         }),
                         c->Delay(0.5f), c->Scale(0.4f, 0.0f).SetEase(Ease::InCubic)});
            c->Sequence({c->Rotate(0.2f, 8.0f).SetEase(Ease::OutSine), c->Rotate(0.3f, 0.0f).SetEase(Ease::InSine)});
        }
    }
    if (skinRewardCell) {
        if (skinFill) skinFill->Sequence({skinFill->Delay(0.3f), skinFill->Fade(0.4f, 1.0f).SetEase(Ease::OutQuad)});
        if (percentsText) percentsText->Sequence({percentsText->Scale(0.2f, 0.0f).SetEase(Ease::InQuad)});
        if (character) {
            framework::Node* ch = character;
            ch->Activate();
            ch->SetScale(0.0f);
            ch->SetRotation(0.0f);
            // Growing and spinning both end one second after the start: 0.3 + 0.4 + 0.3 here, and
            // 0.5 + 0.5 for the full turn below.
            ch->Sequence({ch->Delay(0.3f), ch->Scale(0.4f, 1.2f).SetEase(Ease::InSine), ch->Scale(0.3f, 1.0f).SetEase(Ease::OutSine)});
            ch->Sequence({ch->Delay(0.5f), ch->RotateBy(0.5f, 360.0f).SetEase(Ease::OutCubic)});
        }
        // skinRewardCell stays set through the reset that follows, because ReceiveReward still
        // needs it to unlock this skin.
        Events::LuckyBoxSkinShown.Call();
        // The next skin starts from nothing whatever the player decides now.
        LuckyBoxManager::ResetCurrentUnlockingSkin();
    } else {
        if (luckyBoxHintText) {
            framework::Text* t = luckyBoxHintText;
            // The wording changes while the text is at scale 0, so the swap is not seen. The frame
            // narrows during the same 0.2 seconds.
            t->Sequence({t->Scale(0.1f, 0.0f).SetEase(Ease::InQuad), t->Finish([t] { t->SetValue("REWARD"); }),
                         t->Scale(0.1f, 1.0f).SetEase(Ease::OutQuad)});
        }
        if (luckyBoxHint) {
            framework::Node* h = luckyBoxHint;
            h->Sequence({h->Value(0.2f, 394.0f, 288.0f, [h](float w) { h->SetWidth(w); }).SetEase(Ease::OutQuad)});
        }
        if (coinRewardParent) {
            framework::Node* r = coinRewardParent;
            r->Activate();
            r->SetScale(0.0f);
            // LuckyBoxCoinsShown follows after 1.1 seconds, when the coins have settled at full
            // size; the two events below go out at once.
            r->Sequence({r->Delay(0.5f), r->Scale(0.3f, 1.2f).SetEase(Ease::InSine), r->Scale(0.3f, 1.0f).SetEase(Ease::OutSine),
                         r->Finish([] { Events::LuckyBoxCoinsShown.Call(); })});
        }
        Events::RewardCoinsShown.Call(coinRewardAmount);
        Events::LuckyBoxOpened.Call();
    }
}

// A skin is unlocked and then selected right away. Coins are paid only when CoinFlights runs the
// callback given to it, so they may not have been added yet when this returns. Without a coinImage
// the box itself is passed in its place.
void LuckyBox::ReceiveReward() {
    if (skinRewardCell) {
        skinRewardCell->Unlock();
        managers::ItemsManager::SetItemSelected(skinRewardCell);
        return;
    }
    managers::CoinFlights::Request(coinImage ? coinImage : this,
                                   [] { managers::PendingRewardsManager::Pay(coinRewardAmount); });
}

}  // namespace vantor::application::entities

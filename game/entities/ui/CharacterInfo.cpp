/*
 * Fills and animates one row of the standings. A reused row is cleared by Reset, then given its
 * place, name and coins; SetPlace has to come before SetName, which reads the stored place to
 * decide on the strike-through. Animations are sequences run on the node they move or on the row
 * itself, with delays that let rows appear in turn. AddCoins ends the pulse, empties the shown
 * count and asks for the coin flight whose landing pays the player.
 */
#include "game/entities/ui/CharacterInfo.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/ui/Image.hpp"
#include "game/Events.hpp"
#include "game/managers/CoinFlights.hpp"
#include "game/managers/PendingRewardsManager.hpp"
#include "game/managers/SettingsManager.hpp"

namespace vantor::application::entities {

using engine::Ease;

namespace {
int PlaceToWinMin() { return managers::SettingsManager::application().placeToWinMin; }
}  // namespace

void CharacterInfo::VisitFields(engine::FieldVisitor& v) {
    Node::VisitFields(v);
    engine::ReferenceComponent<framework::Text>(v, "coinsText", coinsText);
    engine::ReferenceComponent<framework::Text>(v, "placeText", placeText);
    engine::ReferenceComponent<framework::Text>(v, "nameText", nameText);
    engine::ReferenceComponent<framework::Node>(v, "coinImage", coinImage);
    engine::ReferenceComponent<framework::Node>(v, "coinsParent", coinsParent);
    engine::ReferenceComponent<framework::Node>(v, "crossline", crossline);
    engine::ReferenceComponent<engine::Image>(v, "placeIcon", placeIcon);
    v.Field("placeSprites", placeSprites);
    v.Field("playerColor", playerColor);
    v.Field("defaultColor", defaultColor);
}

void CharacterInfo::ShowCoins(int value) {
    shownCoins_ = value;
    if (coinsText) coinsText->SetData({value});
}

void CharacterInfo::Reset(bool isPlayer) {
    // Each node owns its sequences, so the row, coin, name and line are stopped one by one; a
    // leftover delay could otherwise change the row after it has been cleared.
    StopTweens(false, false);
    if (coinImage) {
        coinImage->StopTweens(false, false);
        coinImage->SetScale(1.0f);
    }
    if (nameText) {
        nameText->StopTweens(false, false);
        nameText->SetValue("");
        nameText->SetScale(0.0f);
        if (isPlayer) {
            nameText->SetValue("You");
            nameText->SetColor(playerColor);
        }
    }
    ShowCoins(0);
    if (crossline) {
        crossline->StopTweens(false, false);
        crossline->SetWidth(crosslineWidthStart);
        crossline->Deactivate();
    }
}

void CharacterInfo::SetPlace(int value) {
    place = value;
    if (placeText) placeText->SetData({value});
    if (placeIcon && !placeSprites.empty()) {
        // With placeToWinMin at 3, place 2 takes sprite 1 and place 5 takes sprite 3. The clamp
        // below covers a short list: with three sprites that 3 becomes 2. A place below 1 takes
        // the first sprite.
        size_t i = value <= PlaceToWinMin() ? static_cast<size_t>(std::max(value, 1) - 1) : losingPlaceSprite;
        placeIcon->SetSprite(placeSprites[std::min(i, placeSprites.size() - 1)]);
    }
}

void CharacterInfo::SetName(const std::string& name, float delay, bool isPlayer) {
    if (nameText) nameText->SetValue(name);
    float target = crosslineWidthBot;
    if (isPlayer) {
        SetPlayerNameProperties();
        target = crosslineWidthPlayer;
    } else {
        SetBotNameProperties(delay);
    }
    if (place > PlaceToWinMin() && crossline) {
        framework::Node* line = crossline;
        // A bot's name needs 0.2 s after the delay to reach full size, so the line starts 0.1 s
        // later. The wait belongs to the row and the growth to the line, which is why Reset stops
        // both.
        Sequence({Delay(delay + 0.3f), Finish([line, target] {
                      line->Activate();
                      line->SetWidth(crosslineWidthStart);
                      line->Sequence({line->Value(0.2f, crosslineWidthStart, target, [line](float w) { line->SetWidth(w); })
                                          .SetEase(Ease::OutQuad)});
                  })});
    }
}

void CharacterInfo::SetPlayerNameProperties() {
    if (nameText) {
        nameText->SetScale(1.0f);
        nameText->SetColor(playerColor);
    }
    if (placeText) placeText->SetColor(playerColor);
}

void CharacterInfo::SetBotNameProperties(float delay) {
    if (placeText) placeText->SetColor(defaultColor);
    if (!nameText) return;
    framework::Text* n = nameText;
    n->SetColor(defaultColor);
    n->SetScale(0.0f);
    // The event marks the moment the name starts to grow, after the delay. The player's name is
    // shown at full size at once and raises none.
    n->Sequence({n->Delay(delay), n->Finish([] { Events::CharacterNameShowAnimationStarted.Call(); }),
                 n->Scale(0.2f, 1.0f).SetEase(Ease::OutQuad)});
}

void CharacterInfo::SetCoins(int coins, float delay) {
    ShowCoins(0);
    if (coinImage) coinImage->SetScale(1.0f);
    Sequence({Delay(delay), Finish([this, coins] { AnimateCoinsValueIncrement(coins); })});
}

void CharacterInfo::OnPooledCopyMade() {
    Node::OnPooledCopyMade();
    if (coinImage) coinImage->ReserveSequences(coinCountUpRoom);
}

void CharacterInfo::AnimateCoinsValueIncrement(int coins) {
    // Without coins or a coin image to bump, the final value is shown at once, a negative one as
    // 0.
    if (coins <= 0 || !coinImage) {
        ShowCoins(std::max(coins, 0));
        return;
    }
    // Whatever the reward, the count-up lasts half a second: one small bump per coin.
    framework::Node* img = coinImage;
    // For 10 coins, step is 0.05 s and half 0.025 s: coin 3 starts at 0.15 s, raises the count at
    // its peak at 0.175 s and is back to size at 0.2 s, just as coin 4 starts.
    float step = 0.5f / float(coins), half = 0.25f / float(coins);
    for (int k = 0; k < coins; ++k) {
        img->Sequence({img->Delay(float(k) * step), img->Scale(half, 1.15f), img->Finish([this] {
                           ShowCoins(shownCoins_ + 1);
                           float now = engine::Time::unscaledTime();
                           // Events are kept at least 0.02 s apart in unscaled time, while the
                           // count still rises for each coin. With 50 coins the steps are 0.01 s
                           // apart, so only about every second one is announced. The negative
                           // start value lets the first through.
                           if (lastIncrementEventTime_ < 0.0f || now - lastIncrementEventTime_ >= 0.02f) {
                               lastIncrementEventTime_ = now;
                               Events::CharacterRewardIncrementAnimation.Call(1.0f);
                           }
                       }),
                       img->Scale(half, 1.0f)});
    }
}

void CharacterInfo::AddCoins(int coins) {
    if (coins <= 0) return;
    StopPulseAnimation();
    AnimateCoinsValueDecrement(coins);
}

void CharacterInfo::AnimateCoinsValueDecrement(int coins) {
    const auto& table = managers::SettingsManager::application().coinsForPlace;
    // The first place's reward serves as the unit. With a unit of 50, 120 coins give n = 2 by
    // whole division; fewer than 50 give 0 and no event. An empty table or a zero unit also gives
    // 0, which avoids dividing by zero.
    int unit = table.empty() ? 0 : table[0];
    int n = unit > 0 ? coins / unit : 0;
    if (n > 0) Events::CharacterRewardDecreaseCoins.Call(float(n));
    framework::Node* parent = coinsParent ? coinsParent : this;
    parent->Sequence({parent->Scale(0.1f, 1.1f), parent->Finish([this, coins] {
                          ShowCoins(0);
                          // Paid when the coin reaches the counter; the promise made at the
                          // finish covers a flight that never lands.
                          managers::CoinFlights::Request(coinImage ? coinImage : this,
                                                         [coins] { managers::PendingRewardsManager::Pay(coins); });
                      }),
                      parent->Scale(0.1f, 1.0f)});
}

void CharacterInfo::StartPulseAnimation(float delay) {
    Sequence({Delay(delay), Finish([this] { AnimatePulse(); })});
}

void CharacterInfo::AnimatePulse() {
    if (!coinImage) return;
    framework::Node* img = coinImage;
    // Stopping by name keeps a second start from stacking two endless loops on one coin, and
    // leaves count-up sequences on it alone. One round is two beats of 0.2 s and a 0.5 s rest, 0.9
    // s in all.
    img->StopTween(pulseTweenName, false);
    auto pulse = [] { Events::FinishCoinPulsed.Call(); };
    img->Sequence({img->Scale(0.1f, 1.2f).SetEase(Ease::OutCubic), img->Finish(pulse),
                   img->Scale(0.1f, 1.0f).SetEase(Ease::InCubic), img->Scale(0.1f, 1.2f).SetEase(Ease::OutCubic),
                   img->Finish(pulse), img->Scale(0.1f, 1.0f).SetEase(Ease::InCubic), img->Delay(0.5f), img->Loops(),
                   img->Name(pulseTweenName)});
}

void CharacterInfo::StopPulseAnimation() {
    if (!coinImage) return;
    coinImage->StopTween(pulseTweenName, false);
    // The stop may catch the coin anywhere between 1.0 and 1.2, so its size is put back by hand.
    coinImage->SetScale(1.0f);
}

}  // namespace vantor::application::entities

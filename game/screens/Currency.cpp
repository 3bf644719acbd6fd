/*
 * Shows the player's coin balance and keeps it in step with the game through events. A state
 * change decides whether the counter is visible, how its background looks and where it stands; a
 * currency change either sets the number or counts up to it. The balance itself is read from
 * CounterManager, so this screen holds just what it draws. Requests for flying coins are served
 * here too, each with an action to run for it.
 */
#include "game/screens/Currency.hpp"

#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "framework/managers/PoolsManager.hpp"
#include "game/Events.hpp"
#include "game/entities/effects/CurrencyToCounter.hpp"
#include "game/managers/CounterManager.hpp"
#include "game/managers/FormatManager.hpp"
#include "game/managers/StatesManager.hpp"

namespace vantor::application::screens {

using engine::Ease;
using managers::CounterManager;
using managers::StatesManager;
using State = StatesManager::State;

void Currency::VisitFields(engine::FieldVisitor& v) {
    Screen::VisitFields(v);
    engine::ReferenceComponent<framework::Text>(v, "coinText", coinText);
    engine::ReferenceComponent<framework::Node>(v, "coinIcon", coinIcon);
    engine::ReferenceComponent<framework::Node>(v, "coinsContainer", coinsContainer);
    engine::ReferenceComponent<framework::Node>(v, "background", background);
    engine::ReferenceComponent<framework::Node>(v, "particlesParent", particlesParent);
    v.Field("grayColor", grayColor);
    v.Field("brownColor", brownColor);
    v.Field("luckyBoxColor", luckyBoxColor);
    v.Field("chestRoomColor", chestRoomColor);
    v.Field("finishPosition", finishPosition);
}

// Each handler added here has its match in Unsubscribe; a new one must go into both, or it would
// still be called after the screen has unsubscribed.
void Currency::Subscribe() {
    Screen::Subscribe();
    Events::StateChanged += framework::Method<&Currency::OnStateChanged>(this);
    Events::CurrencyChanged += framework::Method<&Currency::OnCurrencyChanged>(this);
    Events::ChestsPopupShown += framework::Method<&Currency::OnChestsPopupShown>(this);
    Events::ChestsPopupHidden += framework::Method<&Currency::OnChestsPopupHidden>(this);
    Events::CoinsParticleNodeRequest += framework::Method<&Currency::OnCoinsParticleNodeRequest>(this);
}

void Currency::Unsubscribe() {
    Screen::Unsubscribe();
    Events::StateChanged -= framework::Method<&Currency::OnStateChanged>(this);
    Events::CurrencyChanged -= framework::Method<&Currency::OnCurrencyChanged>(this);
    Events::ChestsPopupShown -= framework::Method<&Currency::OnChestsPopupShown>(this);
    Events::ChestsPopupHidden -= framework::Method<&Currency::OnChestsPopupHidden>(this);
    Events::CoinsParticleNodeRequest -= framework::Method<&Currency::OnCoinsParticleNodeRequest>(this);
}

// The home position is recorded once, before PlaceContainer may move the container. Without
// homeKnown_ a later OnCreate could take the finish position for home.
void Currency::OnCreate() {
    Screen::OnCreate();
    if (coinText && !textComponent) textComponent = coinText->GetComponent<engine::Text>();
    if (coinsContainer && !homeKnown_) {
        if (auto* rt = coinsContainer->GetComponent<engine::RectTransform>()) homePosition_ = rt->anchoredPosition3D();
        homeKnown_ = true;
    }
}

// Sets the balance directly, with no counting, so the screen doesn't open on an old number.
void Currency::OnStartShowing() {
    Screen::OnStartShowing();
    SetCoins(CounterManager::values.currency);
}

// The background and the container are updated for hidden states as well, so the container is sent
// home whenever the state isn't Finish.
void Currency::OnStateChanged() {
    switch (StatesManager::currentState) {
        case State::Menu:
        case State::Game:
        case State::Finish:
        case State::Store:
        case State::PreFinish: Show(); break;
        default: Hide(); break;
    }
    SwitchBackground();
    PlaceContainer();
}

// Does nothing until OnCreate has recorded the home position. A move still under way is stopped
// first, so quick state changes don't leave two moves pulling at the container.
void Currency::PlaceContainer() {
    if (!coinsContainer || !homeKnown_) return;
    const engine::Vector3 to = StatesManager::currentState == State::Finish ? finishPosition : homePosition_;
    coinsContainer->StopTween(placeTweenName, false);
    coinsContainer->Sequence(
        {coinsContainer->Move(placeTime, to).SetEase(Ease::OutQuad), coinsContainer->Name(placeTweenName)});
}

void Currency::SwitchBackground() {
    if (!background) return;
    switch (StatesManager::currentState) {
        case State::Menu:
        case State::Game:
            SetBackgroundShown(true);
            TweenBackgroundColor(grayColor);
            break;
        case State::Finish:
            SetBackgroundShown(true);
            TweenBackgroundColor(brownColor);
            break;
        // No colour is set here, so the background keeps the one it had. Store falls to the
        // default below: the counter is shown there, but without its background.
        case State::PreFinish: SetBackgroundShown(true); break;
        default: SetBackgroundShown(false); break;
    }
}

// Only the pill goes: the number and the coin on it stay.
void Currency::SetBackgroundShown(bool shown) {
    if (auto* g = background ? background->GetComponent<engine::Graphic>() : nullptr) g->SetEnabled(shown);
}

// False also when there is no background node or it has no Graphic.
bool Currency::IsBackgroundShown() const {
    auto* g = background ? background->GetComponent<engine::Graphic>() : nullptr;
    return g && g->enabled();
}

// The shared tween name lets a new colour replace one still fading, so the last request wins.
void Currency::TweenBackgroundColor(const engine::Color& color) {
    if (!background) return;
    background->StopTween(colorTweenName, false);
    background->Sequence({background->Color(0.2f, color), background->Name(colorTweenName)});
}

void Currency::OnChestsPopupShown() { TweenBackgroundColor(chestRoomColor); }
// Goes back to the colour SwitchBackground uses for Finish, not to whatever was there before the
// chests.
void Currency::OnChestsPopupHidden() { TweenBackgroundColor(brownColor); }

// The text must be set before the width is measured, as the background is sized to the new number.
// Until OnCreate has found textComponent the width is left alone.
void Currency::SetCoins(int value) {
    if (coinText) coinText->SetValue(managers::FormatManager::ShortenNumber(value));
    if (textComponent && background)
        background->SetWidth(textComponent->preferredWidth() * backgroundWidthFactor + backgroundPadding);
}

// The value is the change, not the new balance; UpdateCoins subtracts it to find where to start.
// Outside Game and Finish the number jumps straight to the balance.
void Currency::OnCurrencyChanged(int value) {
    State s = StatesManager::currentState;
    if (s == State::Game || s == State::Finish) UpdateCoins(value);
    else
        SetCoins(CounterManager::values.currency);
}

// Expects CounterManager to hold the new balance already. A gain of 50 that brings it to 150
// counts from 150 - 50 = 100 up to 150, and a negative change counts down. A second gain during
// the count restarts it from the balance before that gain. The closing step sets the balance as an
// integer, so float rounding on large sums doesn't stay on screen.
void Currency::UpdateCoins(int value) {
    if (!coinText) return;
    const int balance = CounterManager::values.currency;
    coinText->StopTween(countTweenName, false);
    coinText->Sequence({coinText->Value(countTime, float(balance - value), float(balance),
                                        [this](float v) {
                                            // Drops the fraction, so 123.7 shows as 123 and a
                                            // rising count doesn't run ahead of its value.
                                            SetCoins(int(std::trunc(v)));
                                            float now = engine::Time::unscaledTime();
                                            // Limits the event to one per incrementInterval,
                                            // whatever the frame rate. A negative
                                            // lastIncrementTime_ lets it through at once.
                                            if (lastIncrementTime_ < 0.0f || now - lastIncrementTime_ >= incrementInterval) {
                                                lastIncrementTime_ = now;
                                                Events::CoinCounterIncremented.Call();
                                            }
                                        }),
                        coinText->Finish([this] { SetCoins(CounterManager::values.currency); }),
                        coinText->Name(countTweenName)});
    PulseContainer(coinsContainer);
}

// Stopping the old pulse keeps rapid gains from stacking; the new one still ends at scale 1, so a
// pulse cut short doesn't leave the container enlarged.
void Currency::PulseContainer(framework::Node* container) {
    if (!container) return;
    container->StopTween(pulseTweenName, false);
    container->Sequence({container->Scale(0.1f, 1.2f).SetEase(Ease::OutQuad), container->Scale(0.1f, 1.0f).SetEase(Ease::InQuad),
                         container->Name(pulseTweenName)});
}

// Stranded coins are returned before a new one is requested, so the pool can hand them out again.
// The action is what pays, so it must go either to the flying coin or be run here. It is tested
// first because calling an empty std::function throws.
void Currency::OnCoinsParticleNodeRequest(framework::Node* startPos, const std::function<void()>& action) {
    for (entities::CoinToCounter* c : framework::PoolsManager::GetPoolElements<entities::CoinToCounter>()) c->ReturnIfStranded();
    auto* coin = framework::PoolsManager::CreateElement<entities::CoinToCounter>();
    if (!coin) {
        // No coin to fly: pay at once rather than lose the coins.
        if (action) action();
        return;
    }
    coin->StartMove(startPos, particlesParent, action);
}

}  // namespace vantor::application::screens

/*
 * Draws the daily popup from state kept elsewhere: the ladder lives in RewardsManager and the gift
 * in PresentManager, while the popup stores its tiles, a bind flag and a timer. The first opening
 * builds the tiles, then Refresh reads both managers and redraws tiles, buttons and labels. Update
 * runs Refresh again about once a second. Claim and TakeGift check the managers afresh, promise
 * the coins, record the claim, pay and end in Refresh, and that order has to be kept.
 */
#include "game/popups/DailyRewards.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "framework/managers/TemplatesManager.hpp"
#include "framework/managers/Times.hpp"
#include "framework/services/PresentManager.hpp"
#include "framework/services/RewardsManager.hpp"
#include "framework/services/native/Toast.hpp"
#include "game/Events.hpp"
#include "game/managers/PendingRewardsManager.hpp"

namespace vantor::application::popups {

using framework::Times;
using framework::services::PresentManager;
using framework::services::RewardsManager;

namespace {
// Label outlines that go with each button colour: the authored ones and the waiting grey.
const engine::Color greenOutline{0.12f, 0.35f, 0.04f, 1.0f};
const engine::Color orangeOutline{0.54f, 0.23f, 0.02f, 1.0f};
const engine::Color slateOutline{0.27f, 0.29f, 0.36f, 1.0f};
}  // namespace

void DailyRewardDay::VisitFields(engine::FieldVisitor& v) {
    Node::VisitFields(v);
    engine::ReferenceComponent<framework::Text>(v, "dayText", dayText);
    engine::ReferenceComponent<framework::Text>(v, "amountText", amountText);
    engine::ReferenceComponent<framework::Node>(v, "checkIcon", checkIcon);
    engine::ReferenceComponent<framework::Node>(v, "coinIcon", coinIcon);
}

// The day is counted from one here. Refresh calls this on the same tile again and again, so both
// outcomes are written for the check and the coin, full fade included, rather than relying on a
// fresh tile.
void DailyRewardDay::Set(int day, int coins, Look look) {
    if (dayText) dayText->SetText("DAY " + std::to_string(day));
    if (amountText) amountText->SetText(std::to_string(coins));
    if (checkIcon) checkIcon->gameObject().SetActive(look == Look::Taken);
    if (coinIcon) coinIcon->SetFade(look == Look::Taken ? 0.45f : 1.0f);
    if (auto* image = GetComponent<engine::Image>())
        image->SetSprite(look == Look::Today ? "tile.selected" : look == Look::Taken ? "tile" : "tile.locked");
}

void DailyRewards::VisitFields(engine::FieldVisitor& v) {
    Popup::VisitFields(v);
    engine::ReferenceComponent<framework::Node>(v, "days", days);
    engine::ReferenceComponent<framework::Button>(v, "closeButton", closeButton);
    engine::ReferenceComponent<framework::Button>(v, "claimButton", claimButton);
    engine::ReferenceComponent<framework::Text>(v, "claimLabel", claimLabel);
    engine::ReferenceComponent<framework::Text>(v, "statusText", statusText);
    engine::ReferenceComponent<framework::Button>(v, "giftButton", giftButton);
    engine::ReferenceComponent<framework::Text>(v, "giftLabel", giftLabel);
    engine::ReferenceComponent<framework::Text>(v, "giftAmountText", giftAmountText);
}

// Returns the first template instance whose runtime type is DailyRewards, or null if there is
// none, so callers must check.
DailyRewards* DailyRewards::Find() {
    for (framework::Node* n : framework::TemplatesManager::instances())
        if (auto* p = dynamic_cast<DailyRewards*>(n)) return p;
    return nullptr;
}

// The click handlers are appended and not taken off again, so bound_ keeps a second Subscribe from
// making one tap run its handler twice. They capture this, so the popup must still exist when a
// button fires.
void DailyRewards::Subscribe() {
    if (bound_) return;
    bound_ = true;
    if (closeButton) closeButton->pointerClick.push_back([this] { Close(); });
    if (claimButton) claimButton->pointerClick.push_back([this] { Claim(); });
    if (giftButton) giftButton->pointerClick.push_back([this] { TakeGift(); });
}

// 18429 seconds give 18429 / 3600 = 5 hours, 307 % 60 = 7 minutes and 9 seconds. Hours don't wrap
// at a day: 90000 seconds show 25 hours.
std::string DailyRewards::Countdown(int secondsLeft) {
    int s = std::max(secondsLeft, 0);
    return Times::Decorate(s / 3600) + ":" + Times::Decorate(s / 60 % 60) + ":" + Times::Decorate(s % 60);
}

// Static and read straight from the managers, so it can be asked without a popup instance. These
// are the same two conditions that Claim and TakeGift check.
bool DailyRewards::AnythingToCollect() {
    return RewardsManager::GetState() == RewardsManager::State::Available || PresentManager::IsPresentAvailable();
}

// Builds the tiles once; later openings reuse them, so a step count that changed after that is not
// picked up. An empty ladder leaves days_ empty and the next opening tries again.
void DailyRewards::BuildDays() {
    if (!days || !days_.empty()) return;
    const int count = static_cast<int>(RewardsManager::GetRewardsData().stepValues.size());
    // Division rounded up: 7 days at 4 per row give (7 + 3) / 4 = 2 rows.
    const int rows = (count + daysPerRow - 1) / daysPerRow;
    for (int i = 0; i < count; ++i) {
        auto& day = framework::TemplatesManager::Instantiate<DailyRewardDay>(dayTemplate, &days->transform());
        // Rows centred on their own width, so a short last row sits in the middle.
        const int row = i / daysPerRow;
        // With 7 days the second row holds min(4, 7 - 4) = 3 tiles.
        const int inRow = std::min(daysPerRow, count - row * daysPerRow);
        const int column = i % daysPerRow;
        // Tiles step by 200 + 16 = 216. A row of three lands at -216, 0 and 216, a full row of
        // four at -324, -108, 108 and 324.
        const float x = (static_cast<float>(column) - 0.5f * static_cast<float>(inRow - 1)) * (dayWidth + daySpacing);
        // Row 0 gets the largest y. Two rows step by 236 + 16 = 252 and land at 126 and -126.
        const float y = (0.5f * static_cast<float>(rows - 1) - static_cast<float>(row)) * (dayHeight + daySpacing);
        if (auto* r = day.GetComponent<engine::RectTransform>()) r->SetAnchoredPosition({x, y});
        day.Activate();
        // A borrowed pointer that Refresh uses without a null check, so a tile must not be
        // destroyed while it is in this list.
        days_.push_back(&day);
    }
}

// The tiles must exist before Refresh, which fills in what days_ holds and creates nothing.
void DailyRewards::OnStartShowing() {
    Popup::OnStartShowing();
    BuildDays();
    Refresh();
}

void DailyRewards::Refresh() {
    const auto state = RewardsManager::GetState();
    const bool available = state == RewardsManager::State::Available;
    // Before the first frame check the ladder sits before its first step.
    const int current = std::max(RewardsManager::GetCurrentIndex(), 0);
    // The raw index is tested because current is clamped: at index -1 a set received flag would
    // otherwise mark the first day as taken.
    const bool currentTaken = RewardsManager::IsCurrentStepRewardReceived() && RewardsManager::GetCurrentIndex() >= 0;
    for (size_t i = 0; i < days_.size(); ++i) {
        const int index = static_cast<int>(i);
        auto look = DailyRewardDay::Look::Coming;
        // With the ladder at index 2 and its reward waiting, tiles 0 and 1 are taken, 2 is today's
        // and the rest are coming. Once it is claimed tile 2 is taken too, and no tile wears
        // today's look.
        if (index < current || (index == current && currentTaken)) look = DailyRewardDay::Look::Taken;
        else if (index == current && available) look = DailyRewardDay::Look::Today;
        days_[i]->Set(index + 1, RewardsManager::GetStepValues(index).stepRewardCurrency, look);
    }
    if (claimButton) {
        claimButton->SetInteractions(available);
        if (auto* image = claimButton->GetComponent<engine::Image>())
            image->SetSprite(available ? "button.green" : "button.grey");
    }
    // May be negative when the moment has passed but the state has not moved on yet; Countdown
    // clamps it to zero.
    const int left = RewardsManager::GetNextStepTime() - Times::NowSeconds();
    if (claimLabel) {
        claimLabel->SetText(available ? "CLAIM" : Countdown(left));
        // The green outline belongs to the green button; the waiting grey one gets a slate one.
        if (auto* text = claimLabel->GetComponent<engine::Text>())
            text->outlineColor = available ? greenOutline : slateOutline;
    }
    if (statusText) {
        if (available) statusText->SetText("Today's reward is ready!");
        else statusText->SetText("Come back tomorrow for more coins");
    }

    // The gift runs on its own clock, so its button can be live while the claim button waits, and
    // the other way round.
    const bool gift = PresentManager::IsPresentAvailable();
    if (giftButton) {
        giftButton->SetInteractions(gift);
        if (auto* image = giftButton->GetComponent<engine::Image>())
            image->SetSprite(gift ? "button.orange" : "button.grey");
    }
    if (giftLabel) {
        giftLabel->SetText(gift ? "TAKE" : Countdown(PresentManager::GetTime() - Times::NowSeconds()));
        if (auto* text = giftLabel->GetComponent<engine::Text>()) text->outlineColor = gift ? orangeOutline : slateOutline;
    }
    if (giftAmountText) giftAmountText->SetText("+" + std::to_string(PresentManager::GetValue().currency));
}

// Refreshing here also turns a waiting button into a live one when its time comes while the popup
// is open.
void DailyRewards::Update() {
    Popup::Update();
    // The countdowns tick once a second, on unscaled time like the rest of the UI.
    refreshTimer_ -= engine::Time::unscaledDeltaTime();
    if (refreshTimer_ > 0.0f) return;
    // Set rather than added to, so a long frame causes one refresh, not a burst. The lost fraction
    // does no harm, as the countdowns are worked out from the clock and not from this timer.
    refreshTimer_ = 1.0f;
    Refresh();
}

// The state is checked again because the button may be up to a second behind it. One coins value,
// read before the claim, serves both the promise and the payment, so the two match. The toast
// reads the index after ReceiveReward and so counts on the ladder still standing on the claimed
// step, as Refresh does when it marks that step taken.
void DailyRewards::Claim() {
    if (RewardsManager::GetState() != RewardsManager::State::Available) return;
    const int coins = RewardsManager::GetStepValues(RewardsManager::GetCurrentIndex()).stepRewardCurrency;
    // Promised first: the ladder's save below writes the promise with the claim.
    managers::PendingRewardsManager::Promise(coins);
    RewardsManager::ReceiveReward();
    managers::PendingRewardsManager::Pay(coins);
    Events::RewardCoinsShown.Call(coins);
    framework::services::Toast::Notify("+" + std::to_string(coins) + " COINS",
                                       "Day " + std::to_string(RewardsManager::GetCurrentIndex() + 1) + " of your daily reward");
    Refresh();
}

// The amount must be read before PresentReceived is raised: that event moves on to the next
// present, and GetValue would then give the wrong sum.
void DailyRewards::TakeGift() {
    if (!PresentManager::IsPresentAvailable()) return;
    const int coins = PresentManager::GetValue().currency;
    managers::PendingRewardsManager::Promise(coins);
    // Moves on to the next present and saves, with the promise.
    Events::PresentReceived.Call();
    managers::PendingRewardsManager::Pay(coins);
    Events::RewardCoinsShown.Call(coins);
    framework::services::Toast::Notify("+" + std::to_string(coins) + " COINS", "Your free gift");
    // Asked again so the frame check watches for the next one.
    PresentManager::GetState();
    Refresh();
}

}  // namespace vantor::application::popups

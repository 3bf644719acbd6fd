#pragma once
// The daily reward ladder and the free gift, opened from the menu's gift button: a tile
// per day of the ladder (taken, today's, still to come), a claim button while today's
// reward waits, a countdown to the next one, and the free gift with its own countdown.
// Coins are promised and paid through the pending rewards, so closing the game at any
// moment neither loses a claimed reward nor pays it twice.
#include <string>
#include <vector>

#include "framework/entities/Button.hpp"
#include "framework/entities/Text.hpp"
#include "game/screens/Popup.hpp"

namespace vantor::application::popups {

// One day of the ladder.
class DailyRewardDay : public framework::Node {
public:
    enum class Look { Taken, Today, Coming };
    std::string_view TypeName() const override { return "Vantor.Application.Popups.DailyRewardDay"; }
    void VisitFields(engine::FieldVisitor& v) override;

    framework::Text* dayText = nullptr;
    framework::Text* amountText = nullptr;
    framework::Node* checkIcon = nullptr;
    framework::Node* coinIcon = nullptr;

    void Set(int day, int coins, Look look);
};

class DailyRewards : public Popup {
public:
    static constexpr const char* dayTemplate = "UI/daily.day";
    static constexpr float dayWidth = 200.0f;
    static constexpr float dayHeight = 236.0f;
    static constexpr float daySpacing = 16.0f;
    static constexpr int daysPerRow = 4;

    std::string_view TypeName() const override { return "Vantor.Application.Popups.DailyRewards"; }
    void VisitFields(engine::FieldVisitor& v) override;
    void Subscribe() override;
    void OnStartShowing() override;

    framework::Node* days = nullptr;
    framework::Button* closeButton = nullptr;
    framework::Button* claimButton = nullptr;
    framework::Text* claimLabel = nullptr;
    framework::Text* statusText = nullptr;
    framework::Button* giftButton = nullptr;
    framework::Text* giftLabel = nullptr;
    framework::Text* giftAmountText = nullptr;

    // What the buttons do (tests call them too).
    void Claim();
    void TakeGift();
    void Close() { Hide(); }

    // "05:07:09"; "00:00:00" once the moment has passed.
    static std::string Countdown(int secondsLeft);
    // Whether the gift button should wear its badge: a reward or the gift is ready.
    static bool AnythingToCollect();
    static DailyRewards* Find();

protected:
    void Update() override;

private:
    void BuildDays();
    void Refresh();
    std::vector<DailyRewardDay*> days_;
    bool bound_ = false;
    float refreshTimer_ = 0.0f;
};

}  // namespace vantor::application::popups

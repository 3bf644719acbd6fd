#pragma once
// The local publisher's house ads, drawn by the game's own UI over everything else.
// Every card has a way out: its close button, or Escape, which does the same (after the
// same delay). Timers run on unscaled time: a slowed or paused game does not hold a
// card up.
#include <functional>
#include <string>
#include <vector>

#include "framework/entities/Button.hpp"
#include "framework/entities/Text.hpp"
#include "framework/presentations/Popup.hpp"
#include "framework/services/publisher/PublisherSettings.hpp"

namespace engine {
class Image;
}

namespace vantor::framework::services {

// A full-screen card with a close button.
class HouseAdCard : public Popup {
public:
    static constexpr const char* backKey = "Escape";

    void VisitFields(engine::FieldVisitor& v) override;
    void Subscribe() override;

    Button* closeButton = nullptr;
    engine::Image* closeRing = nullptr;  // fills down while the card cannot close yet
    Node* closeIcon = nullptr;           // the cross, shown once it can
    Text* closeCountdown = nullptr;      // seconds left, inside the ring

    // The close button or Escape: closes when the card allows it.
    void RequestClose();
    bool IsOpen() const { return open_; }

protected:
    void Update() override;
    void OnStartShowing() override;
    void OnStartHiding() override;
    void OnFinishHiding() override;
    // Called every frame while open, with the seconds since it opened.
    virtual void Tick(float elapsed) = 0;
    virtual bool CanClose() const = 0;
    virtual void OnClosed() = 0;
    void Open();
    void SetCloseWait(float remaining, float total);

private:
    bool open_ = false;
    bool closing_ = false;
    float elapsed_ = 0.0f;
    bool bound_ = false;
};

// A game tip or a store item; closable after a short delay.
class InterstitialCard : public HouseAdCard {
public:
    std::string_view TypeName() const override { return "Vantor.Framework.Services.InterstitialCard"; }
    void VisitFields(engine::FieldVisitor& v) override;
    void Subscribe() override;

    Text* kindText = nullptr;
    Text* titleText = nullptr;
    Text* bodyText = nullptr;
    engine::Image* art = nullptr;
    Node* artGlow = nullptr;
    Button* continueButton = nullptr;

    void Open(const PublisherSettings::HouseAd& ad, float closeDelay, std::function<void()> onClosed);

protected:
    void Tick(float elapsed) override;
    bool CanClose() const override { return closable_; }
    void OnClosed() override;

private:
    std::function<void()> onClosed_;
    float closeDelay_ = 2.0f;
    bool closable_ = false;
    bool continueBound_ = false;
};

// A rewarded "video": a countdown the player watches to the end for the reward.
// Closing it before the end gives nothing.
class RewardedCard : public HouseAdCard {
public:
    std::string_view TypeName() const override { return "Vantor.Framework.Services.RewardedCard"; }
    void VisitFields(engine::FieldVisitor& v) override;
    void Subscribe() override;

    Text* countdownText = nullptr;
    Text* statusText = nullptr;
    engine::Image* progressFill = nullptr;
    Node* art = nullptr;
    Button* claimButton = nullptr;

    void Open(const std::string& tag, float duration, std::function<void(bool)> onFinished);
    bool earned() const { return earned_; }

protected:
    void Tick(float elapsed) override;
    bool CanClose() const override { return true; }
    void OnClosed() override;

private:
    std::function<void(bool)> onFinished_;
    float duration_ = 5.0f;
    int shownSecond_ = -1;
    bool earned_ = false;
    bool claimBound_ = false;
};

// The strip along the bottom edge. It takes the touches that land on it, so a tap on
// the banner never starts a race.
class BannerStrip : public Panel {
public:
    std::string_view TypeName() const override { return "Vantor.Framework.Services.BannerStrip"; }
    void VisitFields(engine::FieldVisitor& v) override;

    Text* lineText = nullptr;
    void Open(const std::vector<std::string>& lines, float lineTime, float height);

protected:
    void Update() override;

private:
    std::vector<std::string> lines_;
    float lineTime_ = 6.0f;
    float elapsed_ = 0.0f;
    size_t line_ = 0;
};

// The small square promotion card, placed by its caller from the middle of the left
// edge.
class SquareCard : public Panel {
public:
    std::string_view TypeName() const override { return "Vantor.Framework.Services.SquareCard"; }
    void VisitFields(engine::FieldVisitor& v) override;
    void Subscribe() override;

    Button* closeButton = nullptr;
    void Place(float x, float y);

private:
    bool bound_ = false;
};

}  // namespace vantor::framework::services

/*
 * Runs the publisher's own ad cards: a full card that can be closed after a delay, a rewarded one
 * with a countdown, a rotating banner line and a small square. The two large cards share
 * HouseAdCard, where Open resets the clock, Update feeds the elapsed time to the subclass's Tick,
 * and RequestClose starts the hiding. The caller's callback runs from OnClosed, after the hiding
 * has finished. Times are unscaled, so a paused game does not stop them.
 */
#include "framework/services/publisher/HouseAdCards.hpp"

#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/Time.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"

namespace vantor::framework::services {

using engine::Ease;

// ---- HouseAdCard ----
void HouseAdCard::VisitFields(engine::FieldVisitor& v) {
    Popup::VisitFields(v);
    engine::ReferenceComponent<Button>(v, "closeButton", closeButton);
    engine::ReferenceComponent<engine::Image>(v, "closeRing", closeRing);
    engine::ReferenceComponent<Node>(v, "closeIcon", closeIcon);
    engine::ReferenceComponent<Text>(v, "closeCountdown", closeCountdown);
}

void HouseAdCard::Subscribe() {
    // The flag keeps a repeated call from adding a second click handler. With no button it stays
    // false, so a later call can still bind.
    if (bound_ || !closeButton) return;
    bound_ = true;
    closeButton->pointerClick.push_back([this] { RequestClose(); });
}

void HouseAdCard::Open() {
    open_ = true;
    closing_ = false;
    elapsed_ = 0.0f;
    // Over every other presentation, whatever was parented since load.
    transform().SetAsLastSibling();
    Show();
    // Sets the ring, texts and buttons for time zero, so the card does not show the previous run's
    // state until the first Update.
    Tick(0.0f);
}

void HouseAdCard::Update() {
    if (!open_ || closing_) return;
    elapsed_ += engine::Time::unscaledDeltaTime();
    // Ticked before the key is read, so the back key already works on the frame in which the wait
    // ends.
    Tick(elapsed_);
    if (engine::Input::GetKeyDown(backKey)) RequestClose();
}

void HouseAdCard::RequestClose() {
    // Shared gate for the buttons and the back key. closing_ turns away further presses while the
    // card is fading out.
    if (!open_ || closing_ || !CanClose()) return;
    closing_ = true;
    Hide();
}

void HouseAdCard::OnStartShowing() {
    Popup::OnStartShowing();
    // Showing and hiding use the same tween name, so each stops the other's fade; otherwise two
    // tweens could pull the alpha in opposite directions.
    StopTween("card.fade", false);
    SetFade(0.0f);
    Sequence({Fade(showingAnimationTime, 1.0f).SetEase(Ease::OutSine), Name("card.fade")});
}

void HouseAdCard::OnStartHiding() {
    Popup::OnStartHiding();
    StopTween("card.fade", false);
    Sequence({Fade(hidingAnimationTime, 0.0f).SetEase(Ease::InSine), Name("card.fade")});
}

void HouseAdCard::OnFinishHiding() {
    Popup::OnFinishHiding();
    // Lets OnClosed run once per Open. open_ is cleared before the call, so a callback that opens
    // the card again is not undone afterwards.
    if (!open_) return;
    open_ = false;
    OnClosed();
}

// With 3 of 5 seconds left the ring is filled to 0.6. The number is rounded up, so 2.1 shows as 3
// and the count does not reach 0 while the wait lasts. At zero the ring and number give way to the
// icon and the button gets its full opacity.
void HouseAdCard::SetCloseWait(float remaining, float total) {
    bool waiting = remaining > 0.0f;
    if (closeRing) {
        closeRing->fillAmount = waiting && total > 0 ? remaining / total : 0.0f;
        closeRing->gameObject().SetActive(waiting);
    }
    if (closeCountdown) {
        closeCountdown->gameObject().SetActive(waiting);
        if (waiting) closeCountdown->SetData({static_cast<int>(std::ceil(remaining))});
    }
    if (closeIcon) closeIcon->gameObject().SetActive(!waiting);
    if (closeButton) closeButton->SetFade(waiting ? 0.55f : 1.0f);
}

// ---- InterstitialCard ----
void InterstitialCard::VisitFields(engine::FieldVisitor& v) {
    HouseAdCard::VisitFields(v);
    engine::ReferenceComponent<Text>(v, "kindText", kindText);
    engine::ReferenceComponent<Text>(v, "titleText", titleText);
    engine::ReferenceComponent<Text>(v, "bodyText", bodyText);
    engine::ReferenceComponent<engine::Image>(v, "art", art);
    engine::ReferenceComponent<Node>(v, "artGlow", artGlow);
    engine::ReferenceComponent<Button>(v, "continueButton", continueButton);
}

void InterstitialCard::Subscribe() {
    HouseAdCard::Subscribe();
    if (continueBound_ || !continueButton) return;
    continueBound_ = true;
    continueButton->pointerClick.push_back([this] { RequestClose(); });
}

void InterstitialCard::Open(const PublisherSettings::HouseAd& ad, float closeDelay, std::function<void()> onClosed) {
    // These fields are set before HouseAdCard::Open, because that call already runs Tick, which
    // reads them. With a delay of zero or less the card is closable from the start and the
    // button's pulse is skipped.
    onClosed_ = std::move(onClosed);
    closeDelay_ = closeDelay;
    closable_ = closeDelay <= 0.0f;
    if (kindText) kindText->SetText(ad.kind == "item" ? "NEW IN THE STORE" : "RACER'S TIP");
    if (titleText) titleText->SetText(ad.title);
    if (bodyText) bodyText->SetText(ad.text);
    // An ad without a sprite leaves the picture that is already on the card.
    if (art && !ad.sprite.empty()) art->SetSprite(ad.sprite);
    HouseAdCard::Open();
    if (artGlow) {
        // The glow loops without end, so an earlier loop is stopped and the scale reset before a
        // new one starts.
        artGlow->StopTween("card.glow", false);
        artGlow->SetScale(1.0f);
        artGlow->Sequence({artGlow->Scale(0.9f, 1.12f).SetEase(Ease::InOutSine),
                           artGlow->Scale(0.9f, 1.0f).SetEase(Ease::InOutSine), artGlow->Loops(),
                           artGlow->Name("card.glow")});
    }
    if (continueButton) continueButton->SetScale(1.0f);
}

void InterstitialCard::Tick(float elapsed) {
    float remaining = closeDelay_ - elapsed;
    // closable_ flips once per opening, so the button pulses a single time. With a delay of 5, at
    // 2 seconds 3 remain and the button is dimmed; at 5 seconds it pulses and brightens.
    if (!closable_ && remaining <= 0.0f) {
        closable_ = true;
        if (continueButton)
            continueButton->Sequence({continueButton->Scale(0.12f, 1.08f), continueButton->Scale(0.12f, 1.0f)});
    }
    SetCloseWait(closable_ ? 0.0f : remaining, closeDelay_);
    if (continueButton) continueButton->SetFade(closable_ ? 1.0f : 0.55f);
}

void InterstitialCard::OnClosed() {
    if (artGlow) artGlow->StopTween("card.glow", false);
    // Moved out and cleared before the call, so the callback may open this card again with a new
    // callback without losing it.
    auto done = std::move(onClosed_);
    onClosed_ = nullptr;
    if (done) done();
}

// ---- RewardedCard ----
namespace {
// The number sits in a badge: the badge goes with it when the reward is earned.
engine::GameObject& CountdownBadge(Text& text) {
    // A text without a parent is hidden by itself.
    engine::Transform* parent = text.transform().parent();
    return parent ? parent->gameObject() : text.gameObject();
}
}  // namespace

void RewardedCard::VisitFields(engine::FieldVisitor& v) {
    HouseAdCard::VisitFields(v);
    engine::ReferenceComponent<Text>(v, "countdownText", countdownText);
    engine::ReferenceComponent<Text>(v, "statusText", statusText);
    engine::ReferenceComponent<engine::Image>(v, "progressFill", progressFill);
    engine::ReferenceComponent<Node>(v, "art", art);
    engine::ReferenceComponent<Button>(v, "claimButton", claimButton);
}

void RewardedCard::Subscribe() {
    HouseAdCard::Subscribe();
    if (claimBound_ || !claimButton) return;
    claimBound_ = true;
    claimButton->pointerClick.push_back([this] { RequestClose(); });
}

void RewardedCard::Open(const std::string&, float duration, std::function<void(bool)> onFinished) {
    onFinished_ = std::move(onFinished);
    duration_ = duration;
    earned_ = false;
    // No real second is negative, so the first Tick is sure to write the number.
    shownSecond_ = -1;
    // Hidden before HouseAdCard::Open, whose first Tick would bring it back at once for a duration
    // of zero.
    if (claimButton) claimButton->gameObject().SetActive(false);
    if (statusText) statusText->SetText("WATCH TO THE END FOR YOUR REWARD");
    HouseAdCard::Open();
    if (art) {
        art->StopTween("card.bounce", false);
        art->SetScale(1.0f);
        art->Sequence({art->Scale(0.35f, 1.08f).SetEase(Ease::OutQuad), art->Scale(0.35f, 1.0f).SetEase(Ease::InQuad),
                       art->Loops(), art->Name("card.bounce")});
    }
}

void RewardedCard::Tick(float elapsed) {
    float remaining = std::max(0.0f, duration_ - elapsed);
    // With a duration of 30 and 12 seconds elapsed the bar stands at 0.4. A duration of zero shows
    // a full bar and avoids the division.
    if (progressFill) progressFill->fillAmount = duration_ > 0 ? std::min(1.0f, elapsed / duration_) : 1.0f;
    // The cross is there from the start: leaving early is always allowed.
    SetCloseWait(0.0f, duration_);
    int second = static_cast<int>(std::ceil(remaining));
    // The text is set when the whole second changes, not every frame: 19.6 and 19.1 seconds left
    // both show 20.
    if (second != shownSecond_) {
        shownSecond_ = second;
        if (countdownText) countdownText->SetData({second});
    }
    // The reward is earned once and stays earned for this opening, even if the player waits before
    // claiming. Until then the badge is switched on, as the previous opening may have left it
    // hidden.
    if (!earned_ && remaining <= 0.0f) {
        earned_ = true;
        if (statusText) statusText->SetText("REWARD EARNED!");
        if (countdownText) CountdownBadge(*countdownText).SetActive(false);
        if (claimButton) {
            claimButton->gameObject().SetActive(true);
            claimButton->SetScale(0.6f);
            claimButton->Sequence({claimButton->Scale(0.2f, 1.0f).SetEase(Ease::OutBack)});
        }
    } else if (!earned_ && countdownText) {
        CountdownBadge(*countdownText).SetActive(true);
    }
}

void RewardedCard::OnClosed() {
    if (art) art->StopTween("card.bounce", false);
    auto done = std::move(onFinished_);
    onFinished_ = nullptr;
    // Tells the caller whether the countdown ran out: closing early passes false, closing after
    // the reward passes true.
    if (done) done(earned_);
}

// ---- BannerStrip ----
void BannerStrip::VisitFields(engine::FieldVisitor& v) {
    Panel::VisitFields(v);
    engine::ReferenceComponent<Text>(v, "lineText", lineText);
}

void BannerStrip::Open(const std::vector<std::string>& lines, float lineTime, float height) {
    lines_ = lines;
    // A time of zero or less would change the line every frame, so 6 seconds are used instead.
    lineTime_ = lineTime > 0 ? lineTime : 6.0f;
    elapsed_ = 0.0f;
    if (auto* r = GetComponent<engine::RectTransform>()) r->SetSizeWithCurrentAnchors(1, height);
    transform().SetAsLastSibling();
    // line_ is kept between openings, so the rotation goes on where it stopped. The remainder
    // keeps it in range for a shorter list: 4 with three lines shows index 1, and the next step
    // gives 2.
    if (lineText && !lines_.empty()) lineText->SetText(lines_[line_ % lines_.size()]);
    Show();
}

void BannerStrip::Update() {
    // A single line has nothing to rotate to, and an empty list would make the remainder below
    // divide by zero.
    if (lines_.size() < 2) return;
    elapsed_ += engine::Time::unscaledDeltaTime();
    if (elapsed_ < lineTime_) return;
    elapsed_ = 0.0f;
    line_ = (line_ + 1) % lines_.size();
    if (lineText) lineText->SetText(lines_[line_]);
}

// ---- SquareCard ----
void SquareCard::VisitFields(engine::FieldVisitor& v) {
    Panel::VisitFields(v);
    engine::ReferenceComponent<Button>(v, "closeButton", closeButton);
}

void SquareCard::Subscribe() {
    if (bound_ || !closeButton) return;
    bound_ = true;
    // Hides at once, with no wait and no callback, unlike the larger cards.
    closeButton->pointerClick.push_back([this] { Hide(); });
}

void SquareCard::Place(float x, float y) {
    if (auto* r = GetComponent<engine::RectTransform>()) {
        // Both anchors sit on one point, the middle of the parent's left edge, so x and y are
        // offsets from there and the card keeps its place when the parent changes size.
        r->SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
        r->SetAnchoredPosition({x, y});
    }
    SetScale(engine::Vector3(1.8f, 1.8f, 1.0f));
    transform().SetAsLastSibling();
    Show();
}

}  // namespace vantor::framework::services

#pragma once
// After the second level won: the player gives the game one to five stars. A choice
// brings up the rate button; four or five stars open the store page first. The close
// button works only once its ring has run down (4 s). Either way the flow goes on to
// the finish screen.
#include <vector>

#include "game/screens/Popup.hpp"

namespace vantor::framework {
class SkeletonNode;
}

namespace vantor::application::entities {
class ExtendedButton;
class RateCloseButton;
class RateStarButton;
}  // namespace vantor::application::entities

namespace vantor::application::popups {

class Rate : public Popup {
public:
    static constexpr const char* pressAnimationName = "Idle";
    static constexpr float screenCloseDelay = 4.0f;
    static constexpr int storeStarsThreshold = 3;
    static constexpr const char* counterTweenName = "rate.counter";

    std::string_view TypeName() const override { return "Vantor.Application.Popups.Rate"; }
    void VisitFields(engine::FieldVisitor& v) override;

    framework::Node* counter = nullptr;
    entities::ExtendedButton* rateButton = nullptr;
    framework::SkeletonNode* skeleton = nullptr;
    entities::RateCloseButton* closeButton = nullptr;
    // The star buttons, first to last: the children of `stars`.
    framework::Node* stars = nullptr;
    std::vector<entities::RateStarButton*> starsButtons;
    int starsCount = 0;

    void Subscribe() override;
    void Unsubscribe() override;
    void OnStartShowing() override;

    void OnStarsButtonClicked(int index);
    void OnRateUsButtonClicked();
    void OnBackButtonClicked();
    bool IsCloseAllowed() const { return closeAllowed_; }

private:
    void OnRateState();
    void Leave();
    bool bound_ = false;
    bool closeAllowed_ = false;
    bool leaving_ = false;
};

}  // namespace vantor::application::popups

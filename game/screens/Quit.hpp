#pragma once
// "Leave the game?" over whatever is going on, opened by the back key (Escape) in every
// state but the loading screen and the store (whose back key leads back out of it). Game
// time stands still while it is up. Yes saves and quits; No, or the back key again,
// goes back to the game.
#include "game/screens/Screen.hpp"

namespace vantor::application::entities {
class ExtendedButton;
}

namespace vantor::application::screens {

class Quit : public Screen {
public:
    static constexpr float buttonShowTime = 0.3f;

    std::string_view TypeName() const override { return "Vantor.Application.Screens.Quit"; }
    void VisitFields(engine::FieldVisitor& v) override;

    framework::Node* panelBackground = nullptr;
    entities::ExtendedButton* noButton = nullptr;
    entities::ExtendedButton* yesButton = nullptr;

    void Subscribe() override;
    void Unsubscribe() override;
    void OnStartShowing() override;
    void OnStartHiding() override;

    void OnEscapeButtonClicked();
    void OnYesButtonClicked();
    void OnNoButtonClicked();
    void AnimateButton(framework::Node* button);
    bool IsShowingOrShown() const { return shown_; }

private:
    bool bound_ = false;
    bool shown_ = false;
};

}  // namespace vantor::application::screens

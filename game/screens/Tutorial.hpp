#pragma once
// How to play: the picture of the one control (hold to plant the pole, let go to vault,
// let go in the green for a perfect) over the dimmed menu, and the pulsing got-it button
// that goes back to the menu. Opened by the menu's tutorial button (the Tutorial state).
#include "game/screens/Screen.hpp"

namespace vantor::application::entities {
class TutorialButton;
}

namespace vantor::application::screens {

class Tutorial : public Screen {
public:
    static constexpr const char* fadeTweenName = "tutorial.fade";

    std::string_view TypeName() const override { return "Vantor.Application.Screens.Tutorial"; }
    void VisitFields(engine::FieldVisitor& v) override;

    entities::TutorialButton* gotItButton = nullptr;
    framework::Node* tutorialView = nullptr;

    void Subscribe() override;
    void Unsubscribe() override;
    void OnStartShowing() override;
    void OnStartHiding() override;

    void OnTutorialState();
    void OnGotItButtonClicked();

private:
    bool buttonsBound_ = false;
};

}  // namespace vantor::application::screens

#pragma once
// The menu over the course: the logo, the level badge, the blinking "tap to play" hint
// with the hand, the store button sliding in and pulsing, the settings button. Shown
// while the flow is in Menu; a touch anywhere else starts the race (Control).
#include "framework/entities/Button.hpp"
#include "framework/entities/Text.hpp"
#include "game/screens/Screen.hpp"

namespace vantor::application::screens {

class Menu : public Screen {
public:
    static constexpr const char* fadeTweenName = "menu.fade";
    static constexpr const char* hintTweenName = "menu.hint";
    static constexpr const char* storeTweenName = "menu.store";
    static constexpr float storeButtonParkOffset = -400.0f;
    static constexpr float levelBackgroundPadding = 50.0f;

    std::string_view TypeName() const override { return "Vantor.Application.Screens.Menu"; }
    void VisitFields(engine::FieldVisitor& v) override;

    framework::Text* textTutorial = nullptr;
    framework::Text* textLevel = nullptr;
    framework::Node* textLevelBackground = nullptr;
    framework::Button* storeButton = nullptr;
    engine::Vector2 storeButtonStartPosition{0.0f};

    void Subscribe() override;
    void Unsubscribe() override;
    void OnCreate() override;
    void OnStartShowing() override;
    void OnStartHiding() override;

    void OnStartGameButtonClicked();
    void OnTutorialButtonClicked();
    void OnStoreButtonClicked();

    // The number on the badge: the location's index plus one, not the level counter.
    static int LevelNumber();

private:
    void OnStateChanged();
    void ParkStoreButton();
    void RunStoreButtonAnimation();
    void ShowLevel();
    void RunHint();
    bool startRecorded_ = false;
    bool buttonsBound_ = false;
};

}  // namespace vantor::application::screens

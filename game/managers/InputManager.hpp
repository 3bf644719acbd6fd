#pragma once
// The back key: Escape on the desktop (and the phone's back button through SDL) raises
// EscapeButtonClicked once per press, except while an ad card is up (it takes the key).
namespace vantor::application::managers {

class InputManager {
public:
    static constexpr const char* backKey = "Escape";
    static void Initialise();

private:
    static void OnUpdate();
};

}  // namespace vantor::application::managers

#include "game/managers/InputManager.hpp"

#include "engine/core/Input.hpp"
#include "framework/services/publisher/LocalPublisher.hpp"
#include "game/Events.hpp"

namespace vantor::application::managers {

void InputManager::Initialise() { Events::Update += framework::Function<&OnUpdate>(); }

void InputManager::OnUpdate() {
    static const std::string key = backKey;
    // While an ad card is up the back key is its close button, not the game's.
    if (engine::Input::GetKeyDown(key) && !framework::services::LocalPublisher::IsCardShowing())
        Events::EscapeButtonClicked.Call();
}

}  // namespace vantor::application::managers

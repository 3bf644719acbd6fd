#include "game/managers/InputManager.hpp"

#include "engine/core/Input.hpp"
#include "game/Events.hpp"

namespace vantor::application::managers {

void InputManager::Initialise() { Events::Update += framework::Function<&OnUpdate>(); }

void InputManager::OnUpdate() {
    static const std::string key = backKey;
    if (engine::Input::GetKeyDown(key)) Events::EscapeButtonClicked.Call();
}

}  // namespace vantor::application::managers

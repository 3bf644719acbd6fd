/*
 * Registers the basic screens, the control and the scene light, and creates the control and the
 * light once the application has loaded. Both are kept in static pointers.
 */
#include "game/managers/SceneManager.hpp"

#include "framework/entities/Text.hpp"
#include "framework/managers/CanvasManager.hpp"
#include "framework/managers/NodeTypes.hpp"
#include "framework/managers/TemplatesManager.hpp"
#include "game/Events.hpp"
#include "game/entities/Control.hpp"
#include "game/entities/SceneLight.hpp"
#include "game/screens/LockControl.hpp"
#include "game/screens/Menu.hpp"
#include "game/screens/Preload.hpp"

namespace vantor::application::managers {

void SceneManager::RegisterTypes() {
    using framework::NodeTypes;
    NodeTypes::Register<entities::Control>();
    NodeTypes::Register<entities::SceneLight>();
    NodeTypes::Register<screens::Preload>();
    NodeTypes::Register<screens::Menu>();
    NodeTypes::Register<screens::LockControl>();
}

// Registers the types itself, ahead of the subscription, so they are known when the handler
// instantiates them.
void SceneManager::Initialise() {
    RegisterTypes();
    Events::ApplicationLoaded += framework::Function<&OnApplicationLoaded>();
}

void SceneManager::OnApplicationLoaded() {
    using framework::TemplatesManager;
    control = &TemplatesManager::Instantiate<entities::Control>(controlTemplate);
    // The control goes under the shared canvas, which must exist by the time ApplicationLoaded is
    // raised; the light is given no parent here.
    control->SetParent(framework::CanvasManager::canvas, false);
    light = &TemplatesManager::Instantiate<entities::SceneLight>(lightTemplate);
}

}  // namespace vantor::application::managers

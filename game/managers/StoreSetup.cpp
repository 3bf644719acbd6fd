#include "game/managers/StoreSetup.hpp"

#include "framework/managers/NodeTypes.hpp"
#include "game/managers/ItemsManager.hpp"
#include "game/managers/ModelsRendererManager.hpp"

namespace vantor::application::managers {

void StoreSetup::RegisterTypes() { ModelsRendererManager::RegisterTypes(); }

void StoreSetup::Initialise() {
    ItemsManager::Initialise();
    ModelsRendererManager::Initialise();
}

}  // namespace vantor::application::managers

#include "game/managers/StoreSetup.hpp"

#include "framework/managers/NodeTypes.hpp"
#include "game/entities/effects/CurrencyToCounter.hpp"
#include "game/managers/ItemsManager.hpp"
#include "game/managers/ModelsRendererManager.hpp"
#include "game/screens/Currency.hpp"

namespace vantor::application::managers {

void StoreSetup::RegisterTypes() {
    using framework::NodeTypes;
    ModelsRendererManager::RegisterTypes();
    NodeTypes::Register<screens::Currency>("Vantor.Application.Screens.Currency");
    NodeTypes::Register<entities::CoinToCounter>("Vantor.Application.Entities.CoinToCounter");
}

void StoreSetup::Initialise() {
    ItemsManager::Initialise();
    ModelsRendererManager::Initialise();
}

}  // namespace vantor::application::managers

#include "game/managers/StoreSetup.hpp"

#include "framework/managers/NodeTypes.hpp"
#include "game/entities/effects/CurrencyToCounter.hpp"
#include "game/entities/store/StoreCharacter.hpp"
#include "game/entities/store/StoreScene.hpp"
#include "game/entities/store/StoreSkinMeshChanger.hpp"
#include "game/managers/ItemsManager.hpp"
#include "game/managers/ModelsRendererManager.hpp"
#include "game/screens/Currency.hpp"
#include "game/screens/Store.hpp"
#include "game/screens/store/StoreElement.hpp"
#include "game/screens/store/StorePage.hpp"
#include "game/screens/store/StorePagePointersPanel.hpp"
#include "game/screens/store/StoreScroll.hpp"
#include "game/screens/store/StoreUnlockTypePanel.hpp"

namespace vantor::application::managers {

void StoreSetup::RegisterTypes() {
    using framework::NodeTypes;
    ModelsRendererManager::RegisterTypes();
    NodeTypes::Register<screens::Currency>("Vantor.Application.Screens.Currency");
    NodeTypes::Register<entities::CoinToCounter>("Vantor.Application.Entities.CoinToCounter");
    NodeTypes::Register<entities::StoreSkinMeshChanger>("Vantor.Application.Entities.StoreSkinMeshChanger");
    NodeTypes::Register<entities::StoreScene>("Vantor.Application.Entities.StoreScene");
    NodeTypes::Register<entities::StoreCharacter>("Vantor.Application.Entities.StoreCharacter");
    NodeTypes::Register<screens::Store>("Vantor.Application.Screens.Store");
    NodeTypes::Register<screens::StorePage>("Vantor.Application.Screens.StorePage");
    NodeTypes::Register<screens::StoreElement>("Vantor.Application.Screens.StoreElement");
    NodeTypes::Register<screens::StoreScroll>("Vantor.Application.Screens.StoreScroll");
    NodeTypes::Register<screens::StorePagePointersPanel>("Vantor.Application.Screens.StorePagePointersPanel");
    NodeTypes::Register<screens::StorePagePointer>("Vantor.Application.Screens.StorePagePointer");
    NodeTypes::Register<screens::StoreUnlockTypePanel>("Vantor.Application.Screens.StoreUnlockTypePanel");
    NodeTypes::Register<screens::StoreUnlockForCoinsPanel>("Vantor.Application.Screens.StoreUnlockForCoinsPanel");
    NodeTypes::Register<screens::StoreUnlockForKeysHint>("Vantor.Application.Screens.StoreUnlockForKeysHint");
    NodeTypes::Register<screens::StoreUnlockInLuckyBoxHint>("Vantor.Application.Screens.StoreUnlockInLuckyBoxHint");
    NodeTypes::Register<screens::StoreUnlockRandomButton>("Vantor.Application.Screens.StoreUnlockRandomButton");
}

void StoreSetup::Initialise() {
    ItemsManager::Initialise();
    ModelsRendererManager::Initialise();
}

}  // namespace vantor::application::managers

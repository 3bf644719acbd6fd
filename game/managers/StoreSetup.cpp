/*
 * Puts the node types of the currency counter, the store screen and the store scene into the
 * framework's type registry, and starts the two managers behind them. It keeps no state of its
 * own: both methods only forward calls.
 */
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

// Types are registered here without a name, while TutorialManager passes one as a string. A node
// class added to the store gets its own line in this list.
void StoreSetup::RegisterTypes() {
    using framework::NodeTypes;
    ModelsRendererManager::RegisterTypes();
    NodeTypes::Register<screens::Currency>();
    NodeTypes::Register<entities::CoinToCounter>();
    NodeTypes::Register<entities::StoreSkinMeshChanger>();
    NodeTypes::Register<entities::StoreScene>();
    NodeTypes::Register<entities::StoreCharacter>();
    NodeTypes::Register<screens::Store>();
    NodeTypes::Register<screens::StorePage>();
    NodeTypes::Register<screens::StoreElement>();
    NodeTypes::Register<screens::StoreScroll>();
    NodeTypes::Register<screens::StorePagePointersPanel>();
    NodeTypes::Register<screens::StorePagePointer>();
    NodeTypes::Register<screens::StoreUnlockTypePanel>();
    NodeTypes::Register<screens::StoreUnlockForCoinsPanel>();
    NodeTypes::Register<screens::StoreUnlockForKeysHint>();
    NodeTypes::Register<screens::StoreUnlockInLuckyBoxHint>();
    NodeTypes::Register<screens::StoreUnlockRandomButton>();
}

// Items start before the renderers; ModelsRendererManager is later handed item data to draw, as
// ChestButton does for a skin prize.
void StoreSetup::Initialise() {
    ItemsManager::Initialise();
    ModelsRendererManager::Initialise();
}

}  // namespace vantor::application::managers

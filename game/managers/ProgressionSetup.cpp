/*
 * Registers the node classes of the screens and popups that follow a race, and starts the managers
 * behind them. Registration and start-up are separate calls; the start-up order matters because
 * the managers subscribe to shared events.
 */
#include "game/managers/ProgressionSetup.hpp"

#include "framework/managers/NodeTypes.hpp"
#include "game/entities/ui/CharacterInfo.hpp"
#include "game/entities/ui/CharacterInfoPanel.hpp"
#include "game/entities/ui/Confetti.hpp"
#include "game/entities/ui/KeyCell.hpp"
#include "game/entities/ui/KeysProgressBar.hpp"
#include "game/entities/ui/LuckyBox.hpp"
#include "game/entities/ui/MovingStar.hpp"
#include "game/entities/ui/ScreensAutoPlayer.hpp"
#include "game/popups/ChestButton.hpp"
#include "game/popups/Chests.hpp"
#include "game/screens/Finish.hpp"
#include "game/managers/ChestRewardsManager.hpp"
#include "game/managers/KeysManager.hpp"
#include "game/managers/LuckyBoxManager.hpp"
#include "game/managers/PendingRewardsManager.hpp"

namespace vantor::application::managers {

// No names are passed here, so each class is registered under the name the framework finds for it.
void ProgressionSetup::RegisterTypes() {
    using framework::NodeTypes;
    NodeTypes::Register<entities::KeyCell>();
    NodeTypes::Register<entities::KeysProgressBar>();
    NodeTypes::Register<entities::MovingKey>();
    NodeTypes::Register<entities::CharacterInfo>();
    NodeTypes::Register<entities::Separator>();
    NodeTypes::Register<entities::CharacterInfoPanel>();
    NodeTypes::Register<entities::Confetti>();
    NodeTypes::Register<entities::LuckyBox>();
    NodeTypes::Register<screens::Finish>();
    NodeTypes::Register<popups::ChestButton>();
    NodeTypes::Register<popups::Chests>();
}

void ProgressionSetup::Initialise() {
    // Loads the stored debt at once, but pays it only when ApplicationLoaded is raised, so the
    // balance has to be loaded by then.
    PendingRewardsManager::Initialise();
    // The keys manager hears a collected key first (the level it was picked up on), the
    // chest rewards manager then adds it.
    KeysManager::Initialise();
    // Has to stay after KeysManager: swapping the two would change which one hears a collected key
    // first.
    ChestRewardsManager::Initialise();
    LuckyBoxManager::Initialise();
    // Only its start-up runs here; it is not among the classes registered above.
    entities::ScreensAutoPlayer::Initialise();
}

}  // namespace vantor::application::managers

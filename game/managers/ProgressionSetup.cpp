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

void ProgressionSetup::RegisterTypes() {
    using framework::NodeTypes;
    NodeTypes::Register<entities::KeyCell>("Vantor.Application.Entities.KeyCell");
    NodeTypes::Register<entities::KeysProgressBar>("Vantor.Application.Entities.KeysProgressBar");
    NodeTypes::Register<entities::MovingKey>("Vantor.Application.Entities.MovingKey");
    NodeTypes::Register<entities::CharacterInfo>("Vantor.Application.Entities.CharacterInfo");
    NodeTypes::Register<entities::Separator>("Vantor.Application.Entities.Separator");
    NodeTypes::Register<entities::CharacterInfoPanel>("Vantor.Application.Entities.CharacterInfoPanel");
    NodeTypes::Register<entities::Confetti>("Vantor.Application.Entities.Confetti");
    NodeTypes::Register<entities::LuckyBox>("Vantor.Application.Entities.LuckyBox");
    NodeTypes::Register<screens::Finish>("Vantor.Application.Screens.Finish");
    NodeTypes::Register<popups::ChestButton>("Vantor.Application.Popups.ChestButton");
    NodeTypes::Register<popups::Chests>("Vantor.Application.Popups.Chests");
}

void ProgressionSetup::Initialise() {
    PendingRewardsManager::Initialise();
    // The keys manager hears a collected key first (the level it was picked up on), the
    // chest rewards manager then adds it.
    KeysManager::Initialise();
    ChestRewardsManager::Initialise();
    LuckyBoxManager::Initialise();
    entities::ScreensAutoPlayer::Initialise();
}

}  // namespace vantor::application::managers

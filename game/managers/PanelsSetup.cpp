#include "game/managers/PanelsSetup.hpp"

#include "framework/managers/NodeTypes.hpp"
#include "game/entities/ui/RateButtons.hpp"
#include "game/entities/ui/SettingsButton.hpp"
#include "game/entities/ui/StatesButton.hpp"
#include "game/popups/Rate.hpp"
#include "game/screens/Quit.hpp"

namespace vantor::application::managers {

void PanelsSetup::RegisterTypes() {
    using framework::NodeTypes;
    NodeTypes::Register<entities::SettingsButton>();
    NodeTypes::Register<entities::SoundButton>();
    NodeTypes::Register<entities::MusicButton>();
    NodeTypes::Register<entities::VibrationButton>();
    NodeTypes::Register<entities::GDPRButton>();
    NodeTypes::Register<entities::FacebookButton>();
    NodeTypes::Register<entities::InstagramButton>();
    NodeTypes::Register<entities::TwitterButton>();
    NodeTypes::Register<entities::RateStarButton>();
    NodeTypes::Register<entities::RateCloseButton>();
    NodeTypes::Register<popups::Rate>();
    NodeTypes::Register<screens::Quit>();
}

}  // namespace vantor::application::managers

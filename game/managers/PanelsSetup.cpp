/*
 * Registers the buttons of the settings and rate panels, the rate popup and the quit screen with
 * the framework's node types, each under an explicit name. It only registers: no node is created
 * and no event is subscribed to here.
 */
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
    // The name is written out rather than derived from the C++ type, so renaming or moving a class
    // does not change the string it is registered under. Whatever refers to a class by this string
    // depends on its exact spelling.
    NodeTypes::Register<entities::SettingsButton>("Vantor.Application.Entities.SettingsButton");
    NodeTypes::Register<entities::SoundButton>("Vantor.Application.Entities.SoundButton");
    NodeTypes::Register<entities::MusicButton>("Vantor.Application.Entities.MusicButton");
    NodeTypes::Register<entities::VibrationButton>("Vantor.Application.Entities.VibrationButton");
    NodeTypes::Register<entities::GDPRButton>("Vantor.Application.Entities.GDPRButton");
    NodeTypes::Register<entities::FacebookButton>("Vantor.Application.Entities.FacebookButton");
    NodeTypes::Register<entities::InstagramButton>("Vantor.Application.Entities.InstagramButton");
    NodeTypes::Register<entities::TwitterButton>("Vantor.Application.Entities.TwitterButton");
    NodeTypes::Register<entities::RateStarButton>("Vantor.Application.Entities.RateStarButton");
    NodeTypes::Register<entities::RateCloseButton>("Vantor.Application.Entities.RateCloseButton");
    NodeTypes::Register<popups::Rate>("Vantor.Application.Popups.Rate");
    NodeTypes::Register<screens::Quit>("Vantor.Application.Screens.Quit");
}

}  // namespace vantor::application::managers

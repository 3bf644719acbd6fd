/*
 * Registers the bot, race HUD and UI helper classes under fixed names and starts the two managers
 * behind the standings, the race order ahead of the bots.
 */
#include "game/managers/StandingsSetup.hpp"

#include "framework/managers/NodeTypes.hpp"
#include "game/entities/bots/Bot.hpp"
#include "game/entities/ui/CharacterPlace.hpp"
#include "game/entities/ui/ExtendedButton.hpp"
#include "game/entities/ui/InputHint.hpp"
#include "game/entities/ui/TextPro.hpp"
#include "game/entities/ui/UiShaker.hpp"
#include "game/managers/BotsManager.hpp"
#include "game/managers/CharactersManager.hpp"
#include "game/screens/Game.hpp"
#include "game/screens/LevelProgress.hpp"

namespace vantor::application::managers {

void StandingsSetup::RegisterTypes() {
    using framework::NodeTypes;
    // The string is the key the class is registered under and is independent of the C++ name:
    // renaming the class leaves it alone, while editing the string changes what a lookup must ask
    // for.
    NodeTypes::Register<entities::Bot>("Vantor.Application.Entities.Bot");
    NodeTypes::Register<entities::CharacterPlace>("Vantor.Application.Entities.CharacterPlace");
    NodeTypes::Register<entities::TextPro>("Vantor.Application.Entities.TextPro");
    NodeTypes::Register<entities::InputHint>("Vantor.Application.Entities.InputHint");
    NodeTypes::Register<entities::ExtendedButton>("Vantor.Application.Entities.ExtendedButton");
    // Goes to the component registry, unlike its neighbours, which are registered as node types.
    engine::ComponentRegistry::Register<entities::UiShaker>("Vantor.Application.Entities.UiShaker");
    NodeTypes::Register<screens::Game>("Vantor.Application.Screens.Game");
    NodeTypes::Register<screens::LevelProgress>("Vantor.Application.Screens.LevelProgress");
}

void StandingsSetup::Initialise() {
    // The race order subscribes before the bots are made, so it hears their creation.
    CharactersManager::Initialise();
    BotsManager::Initialise();
}

}  // namespace vantor::application::managers

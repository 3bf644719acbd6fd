/*
 * Takes a player from the pool after each level reset and sets it up in its lane. It also installs
 * the hooks through which the characters, level and race code ask for the player, its z position
 * and the level length.
 */
#include "game/managers/PlayerManager.hpp"

#include "framework/managers/PoolsManager.hpp"
#include "framework/managers/SettingsManager.hpp"
#include "game/Events.hpp"
#include "game/entities/characters/Player.hpp"
#include "game/entities/characters/RaceContext.hpp"
#include "game/managers/CharactersManager.hpp"
#include "game/managers/LevelsManager.hpp"
#include "game/settings/Application.hpp"

namespace vantor::application::managers {

void PlayerManager::Initialise() {
    Events::PostReset += framework::Function<&PlayerManager::OnReset>();
    // The hooks read currentPlayer when called, so they follow the player of the latest reset.
    CharactersManager::playerProvider = [] { return currentPlayer; };
    LevelsManager::playerPositionZ = [] { return currentPlayer ? currentPlayer->transform().localPosition().z : 0.0f; };
    entities::RaceContext::levelLength = [] {
        float length = LevelsManager::GetLevelLength();
        // Without a positive level length, 1e9 puts the end far out of reach.
        return length > 0 ? length : 1e9f;
    };
}

void PlayerManager::OnReset() {
    auto* player = framework::PoolsManager::CreateElement<entities::Player>();
    // Stored before the null check, so a failed creation does not leave the previous player
    // current.
    currentPlayer = player;
    if (!player) return;
    player->SetStartPosition(CharactersManager::GetCharacterStartPos(playerLane));
    player->SetState<entities::Character::Idle>();
    player->SetColor(framework::SettingsManager::GetSettings<settings::Application>().playerColor);
}

}  // namespace vantor::application::managers

/*
 * Keeps one shared list of racers whose order is the race order. A reset rebuilds it from the
 * active pool elements, the created and destroyed events add and remove single racers, and each
 * frame of the race runs one ordering pass. A place is simply a racer's index plus one, so
 * whatever changes the list changes the places too.
 */
#include "game/managers/CharactersManager.hpp"

#include <algorithm>

#include "framework/managers/PoolsManager.hpp"
#include "game/Events.hpp"
#include "game/entities/characters/Character.hpp"
#include "game/entities/characters/RaceContext.hpp"
#include "game/entities/ui/CharacterPlace.hpp"
#include "game/managers/LevelsManager.hpp"
#include "game/managers/StatesManager.hpp"

namespace vantor::application::managers {

using entities::Character;

void CharactersManager::Initialise() {
    characters.clear();
    Events::Reset += framework::Function<&OnReset>();
    Events::Update += framework::Function<&OnUpdate>();
    Events::CharacterCreated += framework::Function<&OnCharacterCreated>();
    Events::CharacterDestroyed += framework::Function<&OnCharacterDestroyed>();
    // The level's success test reads the player's frozen place from here.
    LevelsManager::playerPlace = [] { return GetPlayerPosition(); };
}

void CharactersManager::OnReset() { Reset(); }

void CharactersManager::Reset() {
    characters.clear();
    if (!framework::PoolsManager::pools().empty())
        for (Character* c : framework::PoolsManager::GetPoolsActiveElements<Character>()) characters.push_back(c);
}

void CharactersManager::OnCharacterCreated(Character* c) {
    // A racer already in the list is skipped, so it does not take two places or get a second label
    // here.
    if (!c || std::find(characters.begin(), characters.end(), c) != characters.end()) return;
    characters.push_back(c);
    // Every racer carries its name-and-place label, whatever its template says.
    entities::CharacterPlace::AttachTo(*c);
}

void CharactersManager::OnCharacterDestroyed(Character* c) {
    characters.erase(std::remove(characters.begin(), characters.end(), c), characters.end());
}

int CharactersManager::GetCharacterPosition(const Character* c) {
    if (!c) return 0;
    auto it = std::find(characters.begin(), characters.end(), c);
    return it == characters.end() ? 0 : static_cast<int>(it - characters.begin()) + 1;
}

// A fraction of the course, not clamped: z 30 on a course of 120 gives 0.25, and a racer standing
// behind z 0 is below zero.
float CharactersManager::GetCharacterProgress(const Character& c) {
    return c.transform().localPosition().z / entities::RaceContext::LevelLength();
}

void CharactersManager::OnUpdate() {
    if (StatesManager::currentState != StatesManager::State::Game) return;
    // With the front racer at 10.0, one listed behind it at 10.4 stays there and one at 10.6
    // passes. The crown is touched only when first place changes hands.
    OrderPass(
        characters, [](const Character& c) { return c.StandingZ(); },
        [](Character& oldLeader, Character& newLeader) {
            oldLeader.HideCrown();
            newLeader.ShowCrown();
        });
}

}  // namespace vantor::application::managers

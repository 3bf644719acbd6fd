// Start-up refuses to go on with a hook between managers left unset, naming it, rather
// than let it answer with a quiet default.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "game/Startup.hpp"
#include "game/entities/characters/RaceContext.hpp"
#include "game/generation/obstacles/RacerLookup.hpp"
#include "game/managers/CharactersManager.hpp"
#include "game/managers/GenerationManager.hpp"
#include "game/managers/LevelsManager.hpp"

using namespace vantor::application;

namespace {

void WireAll() {
    using generation::RacerLookup;
    RacerLookup::racerOn = [](engine::GameObject&) { return nullptr; };
    RacerLookup::livePoleRacerOf = [](engine::GameObject&) { return nullptr; };
    RacerLookup::isPlayer = [](const entities::Character*) { return false; };
    RacerLookup::transformOf = [](const entities::Character*) { return nullptr; };
    RacerLookup::player = [] { return nullptr; };
    managers::GenerationManager::leaderPositionZ = [] { return std::optional<float>(); };
    managers::GenerationManager::lastPositionZ = [] { return std::optional<float>(); };
    managers::LevelsManager::playerPositionZ = [] { return 0.0f; };
    managers::LevelsManager::playerPlace = [] { return 1; };
    managers::CharactersManager::playerProvider = [] { return nullptr; };
    entities::RaceContext::levelLength = [] { return 100.0f; };
}

std::string Refusal() {
    try {
        Startup::CheckWiring();
    } catch (const std::logic_error& e) {
        return e.what();
    }
    return {};
}

TEST(Wiring, AHookLeftUnsetStopsStartUpNamingIt) {
    WireAll();
    EXPECT_EQ(Refusal(), "");
    managers::LevelsManager::playerPlace = nullptr;  // would make the player always first
    EXPECT_NE(Refusal().find("LevelsManager::playerPlace"), std::string::npos) << Refusal();
    WireAll();
    entities::RaceContext::levelLength = nullptr;  // would make the course endless
    EXPECT_NE(Refusal().find("RaceContext::levelLength"), std::string::npos) << Refusal();
    // Leave nothing behind for the other tests of this binary.
    generation::RacerLookup::Clear();
    managers::GenerationManager::leaderPositionZ = nullptr;
    managers::GenerationManager::lastPositionZ = nullptr;
    managers::LevelsManager::playerPositionZ = nullptr;
    managers::LevelsManager::playerPlace = nullptr;
    managers::CharactersManager::playerProvider = nullptr;
}

}  // namespace

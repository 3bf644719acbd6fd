#include "game/managers/RacerSetup.hpp"

#include <algorithm>
#include <optional>

#include "framework/managers/NodeTypes.hpp"
#include "game/entities/camera/CameraBackground.hpp"
#include "game/entities/camera/CameraMain.hpp"
#include "game/entities/characters/AutoPlayer.hpp"
#include "game/entities/characters/Player.hpp"
#include "game/entities/characters/RacerFigure.hpp"
#include "game/entities/pole/Stick.hpp"
#include "game/entities/pole/StickPart.hpp"
#include "game/entities/pole/StickSpawner.hpp"
#include "game/generation/StickSpawnTrigger.hpp"
#include "game/generation/TurnZone.hpp"
#include "game/generation/obstacles/RacerLookup.hpp"
#include "game/managers/CharactersManager.hpp"
#include "game/managers/GenerationManager.hpp"
#include "game/managers/PerfectModeManager.hpp"
#include "game/managers/PlayerManager.hpp"
#include "game/managers/PreFinishManager.hpp"

namespace vantor::application::managers {

namespace {
// World z of the racer furthest ahead (or furthest behind); none without racers.
std::optional<float> RacersZ(bool ahead) {
    std::optional<float> best;
    for (entities::Character* c : CharactersManager::characters) {
        if (!c) continue;
        float z = c->transform().position().z;
        // Behind, a racer counts from the last ground it stood on: one flying on over a
        // hole after its death comes back behind that spot, and the track there must
        // still be in place.
        if (!ahead) z = std::min(z, c->lastSafePoint.z);
        if (!best || (ahead ? z > *best : z < *best)) best = z;
    }
    return best;
}
}  // namespace

void RacerSetup::RegisterTypes() {
    using framework::NodeTypes;
    NodeTypes::Register<entities::Player>();
    engine::ComponentRegistry::Register<entities::RacerFigure>("Vantor.Application.Entities.RacerFigure");
    NodeTypes::Register<entities::StickSpawner>();
    NodeTypes::Register<entities::Stick>();
    NodeTypes::Register<entities::StickPart>();
    NodeTypes::Register<entities::CameraMain>();
    engine::ComponentRegistry::Register<entities::CameraBackground>("Vantor.Application.Entities.CameraBackground");
    NodeTypes::Register<generation::TurnZone>();
    NodeTypes::Register<generation::StickSpawnTrigger>();
}

void RacerSetup::Initialise() {
    // Course elements learn from here which racer touched them.
    using generation::RacerLookup;
    RacerLookup::racerOn = [](engine::GameObject& go) -> entities::Character* { return go.GetComponent<entities::Character>(); };
    RacerLookup::livePoleRacerOf = [](engine::GameObject& go) -> entities::Character* {
        auto* stick = go.GetComponentInParent<entities::Stick>();
        return stick && !stick->isJumpAnimation ? stick->linkedCharacter : nullptr;
    };
    RacerLookup::isPlayer = [](const entities::Character* c) { return dynamic_cast<const entities::Player*>(c) != nullptr; };
    RacerLookup::transformOf = [](const entities::Character* c) -> engine::Transform* {
        return c ? &const_cast<entities::Character*>(c)->transform() : nullptr;
    };
    RacerLookup::player = [] { return PlayerManager::GetCurrentPlayer(); };
    // The track is built ahead of the leading racer and cleared behind the last one;
    // without these the course would stop a generation distance past the start.
    GenerationManager::leaderPositionZ = []() -> std::optional<float> { return RacersZ(true); };
    GenerationManager::lastPositionZ = []() -> std::optional<float> { return RacersZ(false); };
    PlayerManager::Initialise();
    PerfectModeManager::Initialise();
    PreFinishManager::Initialise();
    entities::AutoPlayer::Initialise();
}

}  // namespace vantor::application::managers

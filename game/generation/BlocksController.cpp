/*
 * Feeds the shared controller with the blocks of the current level and runs two generators over
 * them, one for colliding scenery and one for course elements. The level is asked for on each
 * call, so a change of level needs no notice here, but Reset has to run for the ring total to
 * follow.
 */
#include "game/generation/BlocksController.hpp"

#include "framework/managers/SettingsManager.hpp"
#include "game/managers/DataManager.hpp"
#include "game/settings/Application.hpp"

namespace vantor::application::generation {

namespace {
const std::vector<BlockData*>& NoBlocks() {
    // Static, so the reference handed out stays valid after the call.
    static const std::vector<BlockData*> none;
    return none;
}
settings::Application& Settings() { return framework::SettingsManager::GetSettings<settings::Application>(); }
}  // namespace

BlocksController::BlocksController() {
    owned_.push_back(std::make_unique<CollidableStaticGenerator>(*this));
    // A plain typed view of what owned_ holds; it survives growth of the vector, which moves only
    // the owning pointers.
    collidableStaticGenerator = static_cast<CollidableStaticGenerator*>(owned_.back().get());
    owned_.push_back(std::make_unique<DynamicGenerator>(*this));
    dynamicGenerator = static_cast<DynamicGenerator*>(owned_.back().get());
    AddGenerators({collidableStaticGenerator, dynamicGenerator});
}

const std::vector<BlockData*>& BlocksController::GetBlocksData() {
    LevelData* level = managers::DataManager::GetCurrentLevelData();
    return level ? level->extendedData : NoBlocks();
}

float BlocksController::GetGenerationDistance() { return Settings().generationBlocksDistance; }
float BlocksController::GetCleaningDistance() { return Settings().cleaningBlocksDistance; }

BlockData* BlocksController::GetCurrentBlockData() {
    LevelData* level = managers::DataManager::GetCurrentLevelData();
    if (!level) return nullptr;
    // Past the last block the tribune is served: with 5 blocks, index 5 and above give it.
    if (currentBlockIndex >= static_cast<int>(level->extendedData.size())) return level->tribune;
    return Controller::GetCurrentBlockData();
}

void BlocksController::Reset() {
    Controller::Reset();
    int rings = 0;
    const auto& blocks = GetBlocksData();
    // Blocks of 5, 0 and 10 rings with the first one disallowed give a total of 10. The tribune is
    // not added.
    for (size_t i = 0; i < blocks.size(); ++i)
        if (managers::GenerationManager::IsRingSpawnAllowed(static_cast<int>(i))) rings += blocks[i]->settings.ringsAmount;
    managers::GenerationManager::SetRingsInLevel(rings);
}

}  // namespace vantor::application::generation

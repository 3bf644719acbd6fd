/*
 * Feeds one static generator with the current location's decoration blocks, repeating them for as
 * long as the base controller keeps asking. The location is looked up on each call, so a change of
 * location shows at the next query. Without one, the distances are 0 and there is no block, which
 * ends the base Generate loop.
 */
#include "game/generation/EnvironmentController.hpp"

#include <stdexcept>

#include "game/managers/LocationsManager.hpp"

namespace vantor::application::generation {

namespace {
// GetBlocksData returns a reference, so the empty list has to outlive the call.
const std::vector<BlockData*>& NoBlocks() {
    static const std::vector<BlockData*> none;
    return none;
}
}  // namespace

EnvironmentController::EnvironmentController() {
    owned_.push_back(std::make_unique<StaticGenerator>(*this));
    // The raw pointer only observes; owned_ keeps the generator alive.
    staticGenerator = static_cast<StaticGenerator*>(owned_.back().get());
    AddGenerator(staticGenerator);
}

const std::vector<BlockData*>& EnvironmentController::GetBlocksData() {
    const Location* l = managers::LocationsManager::GetCurrentLocation();
    return l ? l->decorations : NoBlocks();
}

float EnvironmentController::GetGenerationDistance() {
    const Location* l = managers::LocationsManager::GetCurrentLocation();
    return l ? l->generationEnvironmentDistance : 0.0f;
}

float EnvironmentController::GetCleaningDistance() {
    const Location* l = managers::LocationsManager::GetCurrentLocation();
    return l ? l->cleaningEnvironmentDistance : 0.0f;
}

BlockData* EnvironmentController::GetCurrentBlockData() {
    const auto& blocks = GetBlocksData();
    // Must come before the modulo below, which would divide by zero on an empty list.
    if (blocks.empty()) {
        if (managers::LocationsManager::GetCurrentLocation())
            throw std::logic_error("Location <b>" + managers::LocationsManager::GetCurrentLocation()->name +
                                   "</b> has no decoration blocks");
        return nullptr;
    }
    // The index itself keeps growing and only the lookup wraps: with 3 blocks, index 7 gives block
    // 1.
    return blocks[static_cast<size_t>(currentBlockIndex) % blocks.size()];
}

// The offset is added on reading and never stored, so IsCanGenerate still compares the plain
// course position with the leader.
engine::Vector3 EnvironmentController::GetCurrentGenerationPosition() {
    const Location* l = managers::LocationsManager::GetCurrentLocation();
    return currentGenerationPosition + (l ? l->generationEnvironmentOffset : engine::Vector3(0.0f));
}

}  // namespace vantor::application::generation

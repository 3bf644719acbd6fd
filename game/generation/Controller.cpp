#include "game/generation/Controller.hpp"

#include <algorithm>

#include "game/managers/GenerationManager.hpp"

namespace vantor::application::generation {

void Controller::Generate() {
    // Each step advances z by the block's length; a block of length 0 only moves on to
    // the next block, and an empty list generates nothing. However far ahead the leader
    // is (extreme tuning, a racer flung to the horizon), one call places at most
    // maxBlocksPerGenerate blocks: the rest follow in later frames.
    for (int placed = 0; placed < maxBlocksPerGenerate && IsCanGenerate(); ++placed) {
        BlockData* block = GetCurrentBlockData();
        if (!block) break;
        for (BaseGenerator* g : generators) g->Generate();
        currentGenerationPosition.y += block->settings.height;
        currentGenerationPosition.z += block->settings.length;
        ++currentBlockIndex;
        GenerationStepEnded();
    }
}

bool Controller::IsCanGenerate() {
    float leader = managers::GenerationManager::LeaderZ();
    return currentGenerationPosition.z < leader + GetGenerationDistance();
}

void Controller::Reset() {
    currentGenerationPosition = engine::Vector3(0.0f);
    currentBlockIndex = 0;
    for (BaseGenerator* g : generators) g->Reset();
}

void Controller::Clear() {
    for (BaseGenerator* g : generators) g->ClearPassedElements();
}

BlockData* Controller::GetCurrentBlockData() {
    const auto& blocks = GetBlocksData();
    if (currentBlockIndex < 0 || currentBlockIndex >= static_cast<int>(blocks.size())) return nullptr;
    return blocks[static_cast<size_t>(currentBlockIndex)];
}

void Controller::RemoveGenerator(BaseGenerator* g) {
    generators.erase(std::remove(generators.begin(), generators.end(), g), generators.end());
}

size_t Controller::LiveElementsCount() const {
    size_t n = 0;
    for (const BaseGenerator* g : generators) n += g->liveCount();
    return n;
}

}  // namespace vantor::application::generation

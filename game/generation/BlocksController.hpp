#pragma once
// Builds the race track from the current level's run-time block list, then repeats the
// level's stands block for as long as the leader advances.
#include "game/generation/Controller.hpp"
#include "game/generation/DynamicGenerator.hpp"
#include "game/generation/StaticGenerator.hpp"

namespace vantor::application::generation {

class BlocksController : public Controller {
public:
    BlocksController();
    const std::vector<BlockData*>& GetBlocksData() override;
    float GetGenerationDistance() override;
    float GetCleaningDistance() override;
    BlockData* GetCurrentBlockData() override;
    void Reset() override;

    CollidableStaticGenerator* collidableStaticGenerator = nullptr;
    DynamicGenerator* dynamicGenerator = nullptr;
};

}  // namespace vantor::application::generation

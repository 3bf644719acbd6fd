#pragma once
// Builds the scenery beside the track from the current location's decoration blocks,
// in order and round again, offset from the course line as the location says.
#include "game/generation/Controller.hpp"
#include "game/generation/StaticGenerator.hpp"

namespace vantor::application::generation {

class EnvironmentController : public Controller {
public:
    EnvironmentController();
    const std::vector<BlockData*>& GetBlocksData() override;
    float GetGenerationDistance() override;
    float GetCleaningDistance() override;
    BlockData* GetCurrentBlockData() override;
    engine::Vector3 GetCurrentGenerationPosition() override;

    StaticGenerator* staticGenerator = nullptr;
};

}  // namespace vantor::application::generation

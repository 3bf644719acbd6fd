#pragma once
// A course element taken from the pool of its own class (obstacles, pickups, boards,
// triggers, stands): placed from its record, its cyclers given the block's paths.
#include <vector>

#include "game/generation/GenerationElement.hpp"

namespace vantor::application::entities {
class Cycler;
}

namespace vantor::application::generation {

class DynamicGenerationElement : public GenerationElement {
public:
    void SetBlockInfo(const BlockData& data, int index) override;
    virtual void SetCyclersInfo(const std::vector<CyclerData>& cyclersData);
    // Finds the copy's cyclers once, so placing it refills the list without growing it.
    void OnPooledCopyMade() override;

private:
    std::vector<entities::Cycler*> cyclers_;  // scratch for SetCyclersInfo
};

}  // namespace vantor::application::generation

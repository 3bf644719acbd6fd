#pragma once
// Walks a list of blocks along z, running its generators block by block while the
// next block starts within the generation distance of the leading racer, and asks
// them to clear what lies beyond the cleaning distance behind the last racer.
#include <memory>
#include <vector>

#include "engine/math/Math.hpp"
#include "game/generation/BaseGenerator.hpp"
#include "game/generation/BlockData.hpp"

namespace vantor::application::generation {

class Controller {
public:
    // Far more than a frame ever needs (a course keeps a handful of blocks ahead).
    static constexpr int maxBlocksPerGenerate = 64;

    virtual ~Controller() = default;

    virtual void Generate();
    virtual const std::vector<BlockData*>& GetBlocksData() = 0;
    virtual float GetGenerationDistance() = 0;
    virtual float GetCleaningDistance() = 0;
    virtual bool IsCanGenerate();
    virtual void Reset();
    virtual int GetCurrentIndex() { return currentBlockIndex; }
    virtual void Clear();
    virtual BlockData* GetCurrentBlockData();
    virtual engine::Vector3 GetCurrentGenerationPosition() { return currentGenerationPosition; }
    virtual void AddGenerator(BaseGenerator* g) { generators.push_back(g); }
    virtual void RemoveGenerator(BaseGenerator* g);
    virtual void AddGenerators(const std::vector<BaseGenerator*>& gs) {
        for (auto* g : gs) AddGenerator(g);
    }
    virtual void RemoveGenerators(const std::vector<BaseGenerator*>& gs) {
        for (auto* g : gs) RemoveGenerator(g);
    }
    virtual void GenerationStepEnded() {}

    // Elements placed and not yet cleared, over every generator.
    size_t LiveElementsCount() const;

    engine::Vector3 currentGenerationPosition{0.0f};
    std::vector<BaseGenerator*> generators;
    int currentBlockIndex = 0;

protected:
    // The generators the controller owns (added to `generators` by the subclass).
    std::vector<std::unique_ptr<BaseGenerator>> owned_;
};

}  // namespace vantor::application::generation

#pragma once
// Places the scenery pieces of each block (the environment's; its pieces never collide).
#include "game/generation/Generator.hpp"
#include "game/generation/StaticGenerationElement.hpp"

namespace vantor::application::generation {

class StaticGenerator : public Generator<StaticGenerationElement> {
public:
    using Generator::Generator;
    int GetBlockIterationsCount() override {
        BlockData* b = controller.GetCurrentBlockData();
        return b ? static_cast<int>(b->staticGenerationElementsData.size()) : 0;
    }
    std::type_index GetInterationElementType(int) override { return typeid(StaticGenerationElement); }
};

// The track's pieces: as scenery, and with the collider the record asks for.
class CollidableStaticGenerator : public StaticGenerator {
public:
    using StaticGenerator::StaticGenerator;
    void GenerateCurrentElement(int index) override {
        StaticGenerator::GenerateCurrentElement(index);
        currentElement->SetColliderInfo(*controller.GetCurrentBlockData(), index);
    }
};

}  // namespace vantor::application::generation

#pragma once
// Places the course elements of each block, each from the pool of the class its record
// names. A ring record is skipped unless rings are allowed at this block index.
#include "game/generation/DynamicGenerationElement.hpp"
#include "game/generation/Generator.hpp"

namespace vantor::application::generation {

class DynamicGenerator : public Generator<DynamicGenerationElement> {
public:
    using Generator::Generator;
    static constexpr const char* ringClassName = "Vantor.Application.Generation.Ring";

    int GetBlockIterationsCount() override;
    std::type_index GetInterationElementType(int i) override;
    bool IsCanGenerateCurrentElement(int i) override;
};

}  // namespace vantor::application::generation

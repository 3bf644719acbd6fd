/*
 * Reads the controller's current block to tell how many records there are, which class each one
 * names and whether it may be placed. The answers change as soon as the controller's block index
 * moves.
 */
#include "game/generation/DynamicGenerator.hpp"

#include "framework/managers/NodeTypes.hpp"

namespace vantor::application::generation {

int DynamicGenerator::GetBlockIterationsCount() {
    BlockData* b = controller.GetCurrentBlockData();
    return b ? static_cast<int>(b->dynamicGenerationElementData.size()) : 0;
}

// Needs a current block and an index below GetBlockIterationsCount; neither is checked here.
std::type_index DynamicGenerator::GetInterationElementType(int i) {
    const std::string& name = controller.GetCurrentBlockData()->dynamicGenerationElementData[static_cast<size_t>(i)].obstacleTypeString;
    const framework::NodeType* type = framework::NodeTypes::Find(name);
    // An unknown class name throws instead of leaving a hole in the course.
    if (!type) throw std::logic_error("Pool of type <b>" + name + "</b> is not found.");
    return type->type;
}

bool DynamicGenerator::IsCanGenerateCurrentElement(int i) {
    const std::string& name = controller.GetCurrentBlockData()->dynamicGenerationElementData[static_cast<size_t>(i)].obstacleTypeString;
    if (name != ringClassName) return true;
    return managers::GenerationManager::IsRingSpawnAllowed(controller.GetCurrentIndex());
}

}  // namespace vantor::application::generation

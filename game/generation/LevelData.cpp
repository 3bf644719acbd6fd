/*
 * Reads a level's block names and stands name from its node, and sums block lengths into
 * distances. FromNode fills in names only, so the block pointers must be set before the sums mean
 * anything.
 */
#include "game/generation/LevelData.hpp"

namespace vantor::application::generation {

LevelData LevelData::FromNode(const engine::DataNode& root, std::string name, std::string file) {
    LevelData l;
    l.name = std::move(name);
    l.file = std::move(file);
    if (!root.IsMap()) root.Fail("a level is a map with 'data' and 'tribune', got " + root.Describe());
    const auto& d = root.At("data");
    if (!d.IsList()) d.Fail("expected a list of block names, got " + d.Describe());
    for (const auto& item : d.items()) {
        l.blockNames.push_back(item.As<std::string>());
        // Kept in step with blockNames: entry i is the source line of name i.
        l.blockLines.push_back(item.line());
    }
    l.tribuneName = root.Get<std::string>("tribune", "");
    return l;
}

// Starts again from zero, so repeated calls do not add up: lengths 20, 10 and 5 give 35.
void LevelData::CalculateDistance() {
    distance = 0.0f;
    for (const BlockData* b : data) distance += b->settings.length;
}

// This sum, not the authored one, is what GetDistance returns; run it again after changing
// extendedData.
void LevelData::CalculateExtendedDistance() {
    extendedDistance = 0.0f;
    for (const BlockData* b : extendedData) extendedDistance += b->settings.length;
}

}  // namespace vantor::application::generation

#pragma once
// A level: its authored blocks in course order, its stands block, and the run-time
// list that every reset assembles from them (planks, gaps, the overlong cut). Blocks
// are shared with the block lists, never copied.
//
// Stored as YAML text under "GenerationData/Levels/<name>.yaml", named so that the name
// order is the play order ("level.00", "level.01", ...):
//   data: [Block.Start.0, Block.Flat.Long, Block.Gap.Small, Block.Finish]
//   tribune: Tribune.Stands
#include <string>
#include <vector>

#include "game/generation/BlockData.hpp"

namespace vantor::application::generation {

class LevelData {
public:
    std::string name;
    std::string file;
    float distance = 0.0f;
    float extendedDistance = 0.0f;
    std::vector<BlockData*> data;
    BlockData* tribune = nullptr;
    std::vector<BlockData*> extendedData;
    // Names as authored, for the validation tool and messages.
    std::vector<std::string> blockNames;
    std::vector<int> blockLines;
    std::string tribuneName;

    static LevelData FromNode(const engine::DataNode& root, std::string name, std::string file);

    float GetDistance() const { return extendedDistance; }
    const std::vector<BlockData*>& GetData() const { return data; }
    void SetData(std::vector<BlockData*> blocks) {
        data = std::move(blocks);
        CalculateDistance();
    }
    void CalculateDistance();
    void CalculateExtendedDistance();
    BlockData* GetTribune() const { return tribune; }
    void SetTribune(BlockData* block) { tribune = block; }
};

}  // namespace vantor::application::generation

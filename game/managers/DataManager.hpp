#pragma once
// Every block and level of "GenerationData", loaded once, and the level being played:
// at each reset it picks the level for the level counter and assembles its run-time
// block list (planks and gaps between the authored blocks, an overlong course cut and
// closed with the finish block).
#include <memory>
#include <string>
#include <vector>

#include "game/generation/BlockData.hpp"
#include "game/generation/LevelData.hpp"
#include "game/settings/Application.hpp"

namespace vantor::application::managers {

class DataManager {
public:
    using BlockData = generation::BlockData;
    using LevelData = generation::LevelData;

    static constexpr const char* finishBlockName = "Block.Finish";
    static constexpr const char* startBlockTag = "Block.Start";

    static inline std::vector<BlockData*> startBlockData;
    static inline BlockData* finishBlockData = nullptr;
    static inline std::vector<LevelData*> levelsData;
    static inline std::vector<BlockData*> blocksData;
    static inline std::vector<BlockData*> environmentData;
    static inline std::vector<BlockData*> tribunesData;
    static inline std::vector<BlockData*> specialData;
    static inline LevelData* currentLevelData = nullptr;
    static inline bool isOverloadNeeded = false;

    static void Initialise();
    // Loads every folder and resolves the levels' block names (throws naming the file,
    // line and block of a name that does not exist).
    static void Load();
    static LevelData* GetCurrentLevelData() { return currentLevelData; }
    // Any loaded block by name (blocks, environment, stands, special blocks); null if none.
    static BlockData* FindBlock(const std::string& name);

    // Entry ((level - 1) mod (n - 1)) + 1: entry 0 is never played.
    static int LevelIndexFor(int level, int levelsCount);
    static void ChooseLevel(int level);
    // Planks and gaps, then the overlong cut, then the course length.
    static void Assemble(LevelData& level, const std::vector<BlockData*>& special, BlockData* finish,
                         int plankFrequency, float blocksIndent, int runtimeLevelMaxDistance);
    static void OverloadLevelData(const std::vector<settings::GenerationDataOverload>& overloads);

private:
    static void OnPreReset();
    static void OnRemoteParametersReceived(const std::string&);
};

}  // namespace vantor::application::managers

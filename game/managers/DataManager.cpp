/*
 * Loads the block folders into owning lists, indexes the blocks by name, and turns the block names
 * in each level file into pointers. Initialise does this before it subscribes to events, so a
 * reset finds the levels ready. Each PreReset then maps the stored level number to an entry,
 * applies pending remote overrides, and builds that level's extendedData from its authored data.
 * The public lists hold plain pointers into the owning lists and are valid until the next Load.
 */
#include "game/managers/DataManager.hpp"

#include <cstdint>
#include <algorithm>
#include <map>
#include <stdexcept>

#include "engine/core/Log.hpp"
#include "engine/io/Resources.hpp"
#include "framework/managers/NodeTypes.hpp"
#include "game/Events.hpp"
#include "game/managers/CounterManager.hpp"
#include "game/managers/SettingsManager.hpp"

namespace vantor::application::managers {

namespace {

// These two lists own every block and level. They hold unique_ptr, so an object keeps its address
// while the list grows, and the plain pointers elsewhere stay valid.
std::vector<std::unique_ptr<generation::BlockData>> g_blocks;
std::vector<std::unique_ptr<generation::LevelData>> g_levels;
std::map<std::string, generation::BlockData*, std::less<>> g_byName;

// Every element a block generates must name a registered class: found here, before the
// first frame, rather than when the block is laid out in the middle of a race.
void CheckElementClasses(const generation::BlockData& b) {
    for (const auto& d : b.dynamicGenerationElementData)
        if (!framework::NodeTypes::Find(d.obstacleTypeString))
            throw std::logic_error(b.file + ":" + std::to_string(d.line) + ": element class <b>" + d.obstacleTypeString +
                                   "</b> is not registered.");
}

// Loads one folder and returns its blocks in load order, while ownership goes to g_blocks and the
// name goes into g_byName. Element classes are checked per block, so the first unregistered one
// stops the load.
std::vector<generation::BlockData*> Take(const std::string& folder) {
    std::vector<generation::BlockData*> out;
    for (auto& b : generation::BlockData::LoadFolder(folder)) {
        b->ResolveMaterials();
        CheckElementClasses(*b);
        out.push_back(b.get());
        // Names are unique across the folders: levels and locations name blocks alone.
        if (!g_byName.emplace(b->name, b.get()).second)
            throw std::logic_error("Block <b>" + b->name + "</b> exists twice (" + b->file + ")");
        // The move comes last because b is empty afterwards; the pointers stored above still point
        // at the same block.
        g_blocks.push_back(std::move(b));
    }
    return out;
}

}  // namespace

void DataManager::Initialise() {
    Load();
    Events::PreReset += framework::Function<&DataManager::OnPreReset>();
    Events::RemoteParametersReceived += framework::Function<&DataManager::OnRemoteParametersReceived>();
}

void DataManager::Load() {
    g_blocks.clear();
    g_levels.clear();
    g_byName.clear();
    levelsData.clear();
    startBlockData.clear();
    // The level it pointed to was freed with g_levels.
    currentLevelData = nullptr;

    blocksData = Take("Blocks");
    environmentData = Take("Environment");
    tribunesData = Take("Tribune");
    specialData = Take("SpecialBlocks");
    // FindBlock sees the names of all four folders, so this lookup must follow the Take calls.
    finishBlockData = FindBlock(finishBlockName);
    if (!finishBlockData) throw std::logic_error("Block <b>GenerationData/Blocks/Block.Finish</b> is not found.");

    // Start blocks and the finish block are taken out of blocksData, leaving the ordinary ones in
    // their order. A start block is one whose name contains startBlockTag at any position. All of
    // them can still be found by name, since g_byName is not touched.
    std::vector<BlockData*> rest;
    for (BlockData* b : blocksData) {
        if (b->name.find(startBlockTag) != std::string::npos) startBlockData.push_back(b);
        else if (b != finishBlockData)
            rest.push_back(b);
    }
    blocksData = std::move(rest);

    for (const auto& e : engine::Resources::List("GenerationData/Levels", ".yaml")) {
        auto doc = engine::Resources::LoadYaml("GenerationData/Levels", e.name);
        auto level = std::make_unique<LevelData>(LevelData::FromNode(doc.root(), e.name, doc.label()));
        // Without blocks there is no course and so no finish: the race would never end.
        if (level->blockNames.empty())
            throw std::logic_error(level->file + ": the level lists no blocks; it needs at least one.");
        std::vector<BlockData*> blocks;
        // The index is needed because blockLines runs parallel to blockNames and gives the line
        // for the error text.
        for (size_t i = 0; i < level->blockNames.size(); ++i) {
            BlockData* b = FindBlock(level->blockNames[i]);
            if (!b)
                throw std::logic_error(level->file + ":" + std::to_string(level->blockLines[i]) + ": block <b>" +
                                       level->blockNames[i] + "</b> is not found.");
            blocks.push_back(b);
        }
        level->SetData(std::move(blocks));
        // A named stand must exist. Without a name the level gets the first block of the Tribune
        // folder, and if that folder is empty the field keeps the value it had.
        if (!level->tribuneName.empty()) {
            level->tribune = FindBlock(level->tribuneName);
            if (!level->tribune)
                throw std::logic_error(level->file + ": tribune block <b>" + level->tribuneName + "</b> is not found.");
        } else if (!tribunesData.empty()) {
            level->tribune = tribunesData.front();
        }
        levelsData.push_back(level.get());
        g_levels.push_back(std::move(level));
    }
}

DataManager::BlockData* DataManager::FindBlock(const std::string& name) {
    auto it = g_byName.find(name);
    return it == g_byName.end() ? nullptr : it->second;
}

// With 5 entries, levels 1 to 4 give entries 1 to 4 and level 5 gives 4 % 4 + 1 = 1 again. Level 0
// gives a remainder of -1, which is lifted to 3 and so yields entry 4. The 64-bit subtraction
// keeps the lowest int from overflowing.
int DataManager::LevelIndexFor(int level, int levelsCount) {
    if (levelsCount < 2) throw std::logic_error("At least two levels are needed (entry 0 is never played).");
    int64_t m = (int64_t{level} - 1) % (levelsCount - 1);
    if (m < 0) m += levelsCount - 1;
    return static_cast<int>(m) + 1;
}

void DataManager::ChooseLevel(int level) {
    auto& s = SettingsManager::application();
    if (isOverloadNeeded) {
        // Cleared before the attempt, so a rejected list is reported once and not again at every
        // reset.
        isOverloadNeeded = false;
        // The overrides come from outside the game: a list that does not fit the levels
        // is reported and the authored order kept, never a failed start.
        std::vector<LevelData*> authored = levelsData;
        try {
            OverloadLevelData(s.generationDataOverloads);
            // LevelIndexFor needs two entries. Throwing here leads to the same fallback as a bad
            // index, before the list is used below.
            if (levelsData.size() < 2) throw std::logic_error("the overrides leave fewer than two levels");
        } catch (const std::logic_error& e) {
            levelsData = std::move(authored);
            engine::Log::Error(std::string("Remote level overrides ignored: ") + e.what());
        }
    }
    currentLevelData = levelsData[static_cast<size_t>(LevelIndexFor(level, static_cast<int>(levelsData.size())))];
    Assemble(*currentLevelData, specialData, finishBlockData, s.plankFrequency, s.blocksIndent,
             s.runtimeLevelMaxDistance);
}

// Take authored blocks A B C D, a plank every 2 steps and a positive indent. Step 1 inserts a gap
// at index 1, step 2 a plank at 3 and a gap at 4, step 3 a gap at 6, giving A gap B plank gap C
// gap D. Steps run between blocks, so nothing is put before the first or after the last.
void DataManager::Assemble(LevelData& level, const std::vector<BlockData*>& special, BlockData* finish,
                           int plankFrequency, float blocksIndent, int runtimeLevelMaxDistance) {
    // Work starts from a fresh copy, so the authored list stays intact and a replayed level does
    // not gather planks and gaps twice.
    level.extendedData = level.data;
    auto& list = level.extendedData;
    const int f = plankFrequency;
    const float L = blocksIndent;
    if (f > 0 && special.empty()) throw std::logic_error("Special block 0 (the plank) is not found.");
    if (L > 0 && special.size() < 2) throw std::logic_error("Special block 1 (the indent) is not found.");
    int added = 0;
    const int authored = static_cast<int>(level.data.size());
    for (int step = 1; step < authored; ++step) {
        if (f > 0 && step % f == 0) {
            list.insert(list.begin() + step + added, special[0]);
            ++added;
        }
        if (L > 0) {
            // One shared asset: every gap of a course has the same length.
            BlockData* indent = special[1];
            indent->settings.length = L;
            if (!indent->staticGenerationElementsData.empty())
                indent->staticGenerationElementsData[0].transformInfo.scale = engine::Vector3(1.0f, 1.0f, L / 5.0f);
            list.insert(list.begin() + step + added, indent);
            ++added;
        }
    }
    // The block that reaches the limit is kept and the rest dropped. With a limit of 100 and four
    // blocks of 40, the sums are 40, 80 and 120, so three blocks stay and the finish is added. If
    // the limit is reached at the last block there is nothing to cut, and no second finish is
    // appended.
    float sum = 0.0f;
    const float limit = static_cast<float>(runtimeLevelMaxDistance);
    for (size_t i = 0; i < list.size(); ++i) {
        sum += list[i]->settings.length;
        if (sum >= limit && i + 1 < list.size()) {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i) + 1, list.end());
            if (finish) list.push_back(finish);
            break;
        }
    }
    // Must follow the insertions and the cut, which both change the list it measures.
    level.CalculateExtendedDistance();
}

void DataManager::OverloadLevelData(const std::vector<settings::GenerationDataOverload>& overloads) {
    // All overrides are checked against the list before any is applied, so a throw here leaves
    // levelsData unchanged.
    const int n = static_cast<int>(levelsData.size());
    for (const auto& o : overloads)
        if (o.currentIndex < 0 || o.currentIndex >= n || o.overloadedIndex < 0 || o.overloadedIndex >= n)
            throw std::logic_error("Level override " + std::to_string(o.currentIndex) + " -> " +
                                   std::to_string(o.overloadedIndex) + " lies outside the " + std::to_string(n) +
                                   " levels.");
    // Entries are replaced in place from low to high, so an override that points to a lower entry
    // picks up what that entry was replaced with. Target 0 is skipped here because it marks a
    // removal.
    for (int k = 0; k < n; ++k)
        for (const auto& o : overloads)
            if (o.currentIndex == k && o.overloadedIndex != 0)
                levelsData[static_cast<size_t>(k)] = levelsData[static_cast<size_t>(o.overloadedIndex)];
    // Removal waits until the replacements are done, since dropping an entry shifts the later ones
    // down: with entry 2 removed, the former entry 3 becomes entry 2. The levels themselves remain
    // owned by g_levels.
    std::vector<LevelData*> kept;
    for (int k = 0; k < n; ++k) {
        bool removed = std::any_of(overloads.begin(), overloads.end(),
                                   [k](const auto& o) { return o.currentIndex == k && o.overloadedIndex == 0; });
        if (!removed) kept.push_back(levelsData[static_cast<size_t>(k)]);
    }
    levelsData = std::move(kept);
}

void DataManager::OnPreReset() { ChooseLevel(CounterManager::GetStoredLevel()); }

// Only the flag is set here; the level list changes at the next ChooseLevel, not in the middle of
// a race.
void DataManager::OnRemoteParametersReceived(const std::string&) { isOverloadNeeded = true; }

}  // namespace vantor::application::managers

// The built-in player races the hazard levels (23 to 32) headless: every one is finished,
// and between them the traces show what each obstacle and pickup announces — blades
// falling, saws and spikes coming and going, cannons firing, beams and coils switched on,
// racers running into obstacles, coins, keys, rings, the plank, the helicopter and the
// boost board. Per-level race time and player deaths are printed, not asserted.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/integration/RunGame.hpp"

namespace {

using testing_support::GameRun;
using testing_support::RunGame;

constexpr int firstLevel = 23, lastLevel = 32;

struct LevelRun {
    int level = 0;
    int exitCode = -1;
    std::map<std::string, int> counts;  // event name -> how often it was raised
    int playerDeaths = 0, playerRespawns = 0;
    int finishedLevel = -1;  // what LevelFinished named
};

// One headless race of a hazard level by the built-in player.
LevelRun RunLevel(int level) {
    // Each test of this file is its own process: keep their folders apart.
    std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& c : test)
        if (c == '/') c = '.';
    const std::string tag = "hazards." + test + "." + std::to_string(level);
    // A fresh data folder each time: stored progress would change the level's course.
    int cleared = std::system(("rm -rf '" + testing_support::TempPath(tag + ".data") + "'").c_str());
    (void)cleared;
    GameRun r = RunGame("--headless --autoplay --frames 5400 --seed " + std::to_string(level) + " --level " +
                            std::to_string(level),
                        true, tag);
    LevelRun run;
    run.level = level;
    int startFrame = 0, finishFrame = -1, deaths = 0, hazardDeaths = 0;
    for (const auto& j : r.trace) {
        const std::string name = j["event"].get<std::string>();
        // The built-in player goes on from the finish screen into the next race:
        // the counts are of the first one.
        if (name == "MenuState" && finishFrame >= 0) break;
        ++run.counts[name];
        if (name == "GameState") startFrame = j["frame"].get<int>();
        if (name == "LevelFinished" && finishFrame < 0) {
            finishFrame = j["frame"].get<int>();
            if (!j["args"].empty() && j["args"][0].is_number()) run.finishedLevel = j["args"][0].get<int>();
        }
        const bool player = j["args"].size() == 1 && j["args"][0] == "player";
        if (player && name == "CharacterDied") ++deaths;
        if (player && name == "CharacterWarped") ++run.playerRespawns;
        if (player && name.rfind("CharacterDiedFrom", 0) == 0 && name != "CharacterDiedFromGap") ++hazardDeaths;
    }
    run.exitCode = r.exitCode;
    run.playerDeaths = deaths;
    std::printf("level %d: finished after %.1f s of race, player deaths %d (on hazards %d)\n", level,
                finishFrame < 0 ? -1.0 : (finishFrame - startFrame) / 60.0, deaths, hazardDeaths);
    return run;
}

// Every hazard level, run once for the tests that compare them.
const std::vector<LevelRun>& Runs() {
    static const std::vector<LevelRun> runs = [] {
        std::vector<LevelRun> out;
        for (int level = firstLevel; level <= lastLevel; ++level) out.push_back(RunLevel(level));
        return out;
    }();
    return runs;
}

int Count(const LevelRun& run, const std::string& name) {
    auto it = run.counts.find(name);
    return it == run.counts.end() ? 0 : it->second;
}

// Each level its own case, so a failure names the level and the levels run side by side.
class HazardLevel : public ::testing::TestWithParam<int> {};

TEST_P(HazardLevel, IsFinishedByTheBuiltInPlayer) {
    const LevelRun run = RunLevel(GetParam());
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(Count(run, "LevelFinished"), 1) << "the player reaches the end of the course once";
    EXPECT_EQ(run.finishedLevel, run.level) << "the finish names the level raced";
    EXPECT_EQ(Count(run, "FinishParticlesStarted"), 1) << "the confetti at the finish fires for the win";
    EXPECT_EQ(run.playerRespawns, run.playerDeaths) << "every death of the player is followed by a respawn";
}

INSTANTIATE_TEST_SUITE_P(HazardLevels, HazardLevel, ::testing::Range(firstLevel, lastLevel + 1),
                         [](const auto& param) { return "Level" + std::to_string(param.param); });

// Each element's events, and the levels whose blocks hold that element. One of the
// alternatives must show up in at least one of those races.
struct ElementEvents {
    std::vector<std::string> anyOf;
    std::set<int> levels;
};

std::set<int> EveryLevel() {
    std::set<int> all;
    for (int l = firstLevel; l <= lastLevel; ++l) all.insert(l);
    return all;
}

TEST(HazardLevels, TracesShowWhatEachElementRaises) {
    const std::vector<ElementEvents> table = {
        {{"GuillotineFallen"}, {25, 28, 29, 30, 31}},  // guillotines, the dropping hammer
        {{"SawShown"}, {24, 26, 30, 31, 32}},          // big saws, sliding saws
        {{"SawHidden"}, {24, 30, 32}},                 // big saws sinking into their slots
        {{"SawDestroyed"}, {24, 26, 30, 31, 32}},      // sliding saws recycled behind the racers
        {{"SpikeShown"}, {26, 30, 32}},                // moving spikes
        {{"SpikeHidden"}, {26, 30, 32}},
        {{"CannonFired"}, {28, 31}},  // the cannon wall
        {{"LaserCreated"}, {23, 24, 28, 31, 32}},
        {{"TeslaCreated"}, {24, 29, 31, 32}},
        {{"CharacterCollidedObstacle"}, EveryLevel()},
        {{"PlayerCoinCollected"}, EveryLevel()},
        {{"PlayerKeyCollected"}, {24, 25, 28, 30, 31}},  // the key after the ring gap
        {{"KeyFlewToPlayer"}, {24, 25, 28, 30, 31}},
        {{"RingCollected"}, {24, 25, 28, 30, 31}},
        {{"PlankPositiveReaction", "PlankNegativeReaction"}, {24, 27, 30, 32}},
        {{"PlankBoardShown"}, {24, 27, 30, 32}},
        {{"HelicopterFlightStarted"}, {26}},
        {{"CharacterBoosted"}, {23}},  // the boost board
    };
    const auto& runs = Runs();
    for (const auto& row : table) {
        int seen = 0;
        for (const LevelRun& run : runs)
            if (row.levels.count(run.level))
                for (const auto& name : row.anyOf) seen += Count(run, name);
        EXPECT_GE(seen, 1) << row.anyOf.front() << " in none of the races of the levels that hold its element";
    }
}

}  // namespace

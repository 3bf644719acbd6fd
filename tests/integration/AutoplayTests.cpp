// The built-in player drives the real game headless through levels 1 to 10: it starts
// the race from the menu, plants and releases the pole (perfect vaults among them), and
// a racer that falls off the course is put back behind. Frames per second of game logic
// are printed, not asserted.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/integration/RunGame.hpp"

namespace {

using testing_support::RunGame;

int Count(const testing_support::GameRun& r, const std::string& name, const std::string& arg = "") {
    return int(std::count_if(r.trace.begin(), r.trace.end(), [&](const nlohmann::json& j) {
        if (j["event"] != name) return false;
        return arg.empty() || (j["args"].size() == 1 && j["args"][0] == arg);
    }));
}

TEST(Autoplay, EachOfTheFirstTenLevelsIsFinished) {
    int allDeaths = 0, allRespawns = 0;
    for (int level = 1; level <= 10; ++level) {
        SCOPED_TRACE(level);
        const std::string tag = "autoplay." + std::to_string(level);
        // A fresh data folder each time: stored progress would change the level's course.
        int cleared = std::system(("rm -rf '" + testing_support::TempPath(tag + ".data") + "'").c_str());
        (void)cleared;
        auto r = RunGame("--headless --autoplay --bench --frames 5400 --seed " + std::to_string(level) + " --level " +
                             std::to_string(level),
                         true, tag);
        ASSERT_EQ(r.exitCode, 0) << r.output;
        // The built-in player goes on through the finish screen into the next race; this
        // test is about the first one.
        {
            bool finished = false;
            for (size_t i = 0; i < r.trace.size(); ++i) {
                if (r.trace[i]["event"] == "LevelFinished") finished = true;
                if (finished && r.trace[i]["event"] == "MenuState") {
                    r.trace.resize(i);
                    break;
                }
            }
        }
        EXPECT_EQ(Count(r, "GameState"), 1) << "the autoplayer starts the race from the menu";
        int finishFrame = -1, startFrame = 0;
        for (const auto& j : r.trace) {
            if (j["event"] == "GameState") startFrame = j["frame"].get<int>();
            if (j["event"] == "LevelFinished" && finishFrame < 0) {
                finishFrame = j["frame"].get<int>();
                EXPECT_EQ(j["args"][0], level) << "the finish names the level raced";
            }
        }
        EXPECT_EQ(Count(r, "LevelFinished"), 1) << "the player reaches the end of the course once";
        int vaults = Count(r, "PlayerVaulted");
        int perfectVaults = int(std::count_if(r.trace.begin(), r.trace.end(), [](const nlohmann::json& j) {
            return j["event"] == "PlayerVaulted" && j["args"][0] == true;
        }));
        EXPECT_GE(vaults, 5);
        EXPECT_GE(perfectVaults, 1);
        int deaths = Count(r, "CharacterDied", "player"), warps = Count(r, "CharacterWarped", "player");
        EXPECT_EQ(warps, deaths) << "every fall of the player is followed by a respawn before the finish";
        allDeaths += deaths;
        allRespawns += warps;
        std::printf("level %d: finished after %.1f s of race, vaults %d (perfect %d), player deaths %d, respawns %d; %s",
                    level, finishFrame < 0 ? -1.0 : (finishFrame - startFrame) / 60.0, vaults, perfectVaults, deaths,
                    warps,
                    r.output.substr(r.output.find("bench:") == std::string::npos ? 0 : r.output.find("bench:")).c_str());
    }
    EXPECT_GE(allDeaths, 1) << "the runs show falls into gaps";
    EXPECT_GE(allRespawns, 1);
}

}  // namespace

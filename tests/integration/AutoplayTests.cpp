// The built-in player drives the real game headless through levels 1 to 10: it starts
// the race from the menu, plants and releases the pole (perfect vaults among them), and
// a racer that falls off the course is put back behind. Frames per second of game logic
// are printed, not asserted.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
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

TEST(Autoplay, EachOfTheFirstTenLevelsIsRaced) {
    for (int level = 1; level <= 10; ++level) {
        SCOPED_TRACE(level);
        auto r = RunGame("--headless --autoplay --bench --frames 4200 --seed " + std::to_string(level) + " --level " +
                             std::to_string(level),
                         true, "autoplay." + std::to_string(level));
        ASSERT_EQ(r.exitCode, 0) << r.output;
        EXPECT_EQ(Count(r, "GameState"), 1) << "the autoplayer starts the race from the menu";
        int vaults = Count(r, "PlayerVaulted"), perfect = Count(r, "PlayerVaulted", "");
        int perfectVaults = int(std::count_if(r.trace.begin(), r.trace.end(), [](const nlohmann::json& j) {
            return j["event"] == "PlayerVaulted" && j["args"][0] == true;
        }));
        (void)perfect;
        EXPECT_GE(vaults, 1);
        EXPECT_GE(perfectVaults, 1);
        int deaths = Count(r, "CharacterDied", "player"), warps = Count(r, "CharacterWarped", "player");
        EXPECT_GE(warps, deaths - 1) << "every death but one still pending is followed by a respawn";
        std::printf("level %d: vaults %d (perfect %d), player deaths %d, respawns %d, finished %d; %s", level, vaults,
                    perfectVaults, deaths, warps, Count(r, "LevelFinished"),
                    r.output.substr(r.output.find("bench:") == std::string::npos ? 0 : r.output.find("bench:")).c_str());
    }
}

}  // namespace

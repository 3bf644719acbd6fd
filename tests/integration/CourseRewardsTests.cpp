// The built-in player races levels 1 to 30 headless. Between the authored blocks the
// course puts a plank every few boundaries: the player clears some of them with a vault
// for the coins. Hazards that kill leave their effects, and the rings a level holds are
// counted, so a collected ring counts against a real total. Per-level figures are
// printed; the assertions are over the whole run.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/integration/RunGame.hpp"

namespace {

using testing_support::GameRun;
using testing_support::RunGame;

TEST(CourseRewards, PlanksPayRingsCountAndHazardDeathsShow) {
    int levelsWithClearedPlank = 0, planksCleared = 0, planksFailed = 0, hazardDeaths = 0;
    int ringsCollected = 0, ringsWithTotal = 0;
    for (int level = 1; level <= 30; ++level) {
        SCOPED_TRACE(level);
        const std::string tag = "rewards." + std::to_string(level);
        int cleared = std::system(("rm -rf '" + testing_support::TempPath(tag + ".data") + "'").c_str());
        (void)cleared;
        GameRun r = RunGame("--headless --autoplay --frames 5400 --seed " + std::to_string(level) + " --level " +
                                std::to_string(level),
                            true, tag);
        ASSERT_EQ(r.exitCode, 0) << r.output;
        int ok = 0, failed = 0, deaths = 0, rings = 0;
        for (const auto& j : r.trace) {
            const std::string name = j["event"].get<std::string>();
            if (name == "PlankPositiveReaction") ++ok;
            if (name == "PlankNegativeReaction") ++failed;
            if (name == "CharacterDiedFromWeapon" || name == "CharacterDiedFromLaser" || name == "CharacterDiedFromTesla")
                ++deaths;
            if (name == "RingCollected") {
                ++rings;
                ASSERT_TRUE(j.contains("details")) << j.dump();
                const auto& d = j["details"];
                if (d["ringsInLevel"].get<int>() > 0 && d["needed"].get<int>() > 0) ++ringsWithTotal;
                EXPECT_LT(d["collectedBefore"].get<int>(), d["needed"].get<int>()) << j.dump();
            }
        }
        std::printf("level %d: planks cleared %d, failed %d; hazard deaths %d; rings %d\n", level, ok, failed, deaths,
                    rings);
        levelsWithClearedPlank += ok > 0 ? 1 : 0;
        planksCleared += ok;
        planksFailed += failed;
        hazardDeaths += deaths;
        ringsCollected += rings;
    }
    EXPECT_GE(levelsWithClearedPlank, 25) << "the planks between blocks can be cleared";
    EXPECT_GT(planksCleared, planksFailed);
    EXPECT_GT(hazardDeaths, 0);
    EXPECT_GT(ringsCollected, 0);
    EXPECT_EQ(ringsWithTotal, ringsCollected) << "every ring collected counts against the level's rings";
}

}  // namespace

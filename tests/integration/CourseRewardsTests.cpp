// The built-in player races levels 1 to 30 headless. Between the authored blocks the
// course puts a plank every few boundaries: the player clears some of them with a vault
// for the coins. Hazards that kill leave their effects, and the rings a level holds are
// counted, so a collected ring counts against a real total. Per-level figures are
// printed; the assertions are over the whole run.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/integration/RunGame.hpp"

namespace {

using testing_support::GameRun;
using testing_support::RunGame;

struct LevelFigures {
    int exitCode = -1;
    std::string output;
    int cleared = 0, failed = 0, deaths = 0, rings = 0, ringsWithTotal = 0;
    std::vector<std::string> badRings;  // rings whose details do not add up
};

LevelFigures RaceLevel(int level) {
    LevelFigures f;
    const std::string tag = "rewards." + std::to_string(level);
    std::error_code ec;
    std::filesystem::remove_all(testing_support::TempPath(tag + ".data"), ec);
    GameRun r = RunGame("--headless --autoplay --frames 5400 --seed " + std::to_string(level) + " --level " +
                            std::to_string(level),
                        true, tag);
    f.exitCode = r.exitCode;
    if (r.exitCode != 0) f.output = r.output;
    for (const auto& j : r.trace) {
        const std::string name = j["event"].get<std::string>();
        if (name == "PlankPositiveReaction") ++f.cleared;
        if (name == "PlankNegativeReaction") ++f.failed;
        if (name == "CharacterDiedFromWeapon" || name == "CharacterDiedFromLaser" || name == "CharacterDiedFromTesla")
            ++f.deaths;
        if (name == "RingCollected") {
            ++f.rings;
            if (!j.contains("details")) {
                f.badRings.push_back(j.dump());
                continue;
            }
            const auto& d = j["details"];
            if (d["ringsInLevel"].get<int>() > 0 && d["needed"].get<int>() > 0) ++f.ringsWithTotal;
            if (d["collectedBefore"].get<int>() >= d["needed"].get<int>()) f.badRings.push_back(j.dump());
        }
    }
    return f;
}

TEST(CourseRewards, PlanksPayRingsCountAndHazardDeathsShow) {
    // The thirty races are independent: a few run side by side, each in its own folder.
    constexpr int levels = 30;
    std::vector<LevelFigures> figures(levels);
    std::atomic<int> next{0};
    std::vector<std::thread> workers;
    unsigned width = std::clamp(std::thread::hardware_concurrency() / 2, 1u, 4u);
    for (unsigned w = 0; w < width; ++w)
        workers.emplace_back([&] {
            for (int i; (i = next++) < levels;) figures[size_t(i)] = RaceLevel(i + 1);
        });
    for (auto& w : workers) w.join();

    int levelsWithClearedPlank = 0, planksCleared = 0, planksFailed = 0, hazardDeaths = 0;
    int ringsCollected = 0, ringsWithTotal = 0;
    for (int level = 1; level <= levels; ++level) {
        SCOPED_TRACE(level);
        const LevelFigures& f = figures[size_t(level - 1)];
        ASSERT_EQ(f.exitCode, 0) << f.output;
        for (const std::string& ring : f.badRings) ADD_FAILURE() << "a ring without a real total: " << ring;
        std::printf("level %d: planks cleared %d, failed %d; hazard deaths %d; rings %d\n", level, f.cleared, f.failed,
                    f.deaths, f.rings);
        levelsWithClearedPlank += f.cleared > 0 ? 1 : 0;
        planksCleared += f.cleared;
        planksFailed += f.failed;
        hazardDeaths += f.deaths;
        ringsCollected += f.rings;
        ringsWithTotal += f.ringsWithTotal;
    }
    EXPECT_GE(levelsWithClearedPlank, 25) << "the planks between blocks can be cleared";
    EXPECT_GT(planksCleared, planksFailed);
    EXPECT_GT(hazardDeaths, 0);
    EXPECT_GT(ringsCollected, 0);
    EXPECT_EQ(ringsWithTotal, ringsCollected) << "every ring collected counts against the level's rings";
}

}  // namespace

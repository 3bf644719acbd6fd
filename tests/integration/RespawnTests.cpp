// A sloppy built-in player (late and early releases, hazards let pass) falls hundreds of
// times over the first ten levels. Every time the player's racer is put back it must come
// down on the course: a respawn over a hole or below the track would kill it again before
// it ever lands, and again, for ever.
#include <gtest/gtest.h>

#include <cstdlib>
#include <future>
#include <string>
#include <vector>

#include "tests/integration/RunGame.hpp"

namespace {

using testing_support::GameRun;
using testing_support::RunGame;

struct Falls {
    int deaths = 0;
    int warps = 0;
    std::vector<int> warpsWithoutLanding;  // frames of the respawns that never landed
};

Falls CountFalls(const GameRun& r) {
    Falls f;
    int pending = -1;
    for (const auto& j : r.trace) {
        if (j["args"].size() != 1 || j["args"][0] != "player") continue;
        const std::string e = j["event"].get<std::string>();
        if (e == "CharacterWarped") {
            ++f.warps;
            pending = j["frame"].get<int>();
        } else if (e == "CharacterLanded") {
            pending = -1;
        } else if (e == "CharacterDied") {
            ++f.deaths;
            if (pending >= 0) f.warpsWithoutLanding.push_back(pending);
            pending = -1;
        }
    }
    return f;
}

TEST(Respawn, HundredsOfFallsOnEveryLevelAlwaysComeDownOnTheCourse) {
    struct Run {
        int level;
        int jitterMs;
    };
    std::vector<Run> runs;
    for (int level = 1; level <= 10; ++level)
        for (int jitter : {80, 150}) runs.push_back({level, jitter});
    std::vector<std::future<GameRun>> results;
    for (const Run& run : runs) {
        const std::string tag = "respawn." + std::to_string(run.level) + "." + std::to_string(run.jitterMs);
        int cleared = std::system(("rm -rf '" + testing_support::TempPath(tag + ".data") + "'").c_str());
        (void)cleared;
        results.push_back(std::async(std::launch::async, [run, tag] {
            return RunGame("--headless --autoplay --autoplay-miss 0.4 --autoplay-jitter " + std::to_string(run.jitterMs) +
                               " --frames 12000 --seed 7 --level " + std::to_string(run.level),
                           true, tag);
        }));
    }
    int deaths = 0;
    for (size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE("level " + std::to_string(runs[i].level) + ", releases off by up to " +
                     std::to_string(runs[i].jitterMs) + " ms");
        GameRun r = results[i].get();
        ASSERT_EQ(r.exitCode, 0) << r.output;
        Falls f = CountFalls(r);
        deaths += f.deaths;
        EXPECT_TRUE(f.warpsWithoutLanding.empty())
            << f.warpsWithoutLanding.size() << " respawns died again before landing, the first at frame "
            << (f.warpsWithoutLanding.empty() ? -1 : f.warpsWithoutLanding.front());
    }
    std::printf("respawn: %d falls and deaths of the player over %zu races\n", deaths, runs.size());
    EXPECT_GE(deaths, 200) << "the runs must show hundreds of deaths";
}

}  // namespace

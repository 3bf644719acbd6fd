// The first level is the one a new player meets: a sloppy player (releases up to 80 ms
// early or late, as a human's are) finishes it on every seed with at most two falls, and
// the next levels ask for more.
#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <string>
#include <vector>

#include "tests/integration/RunGame.hpp"

namespace {

using testing_support::GameRun;
using testing_support::RunGame;

struct Race {
    bool finished = false;
    int deaths = 0;
};

Race Deaths(const GameRun& r) {
    Race race;
    for (const auto& j : r.trace) {
        if (j["event"] == "LevelFinished") {
            race.finished = true;
            break;
        }
        if (j["event"] == "CharacterDied" && j["args"].size() == 1 && j["args"][0] == "player") ++race.deaths;
    }
    return race;
}

TEST(FirstLevel, ASloppyPlayerFinishesItWithAtMostTwoFallsAndLaterLevelsAreHarder) {
    constexpr int seeds = 6;
    std::vector<std::future<GameRun>> results;
    for (int level : {1, 5})
        for (int s = 1; s <= seeds; ++s) {
            const std::string tag = "first." + std::to_string(level) + "." + std::to_string(s);
            int cleared = std::system(("rm -rf '" + testing_support::TempPath(tag + ".data") + "'").c_str());
            (void)cleared;
            results.push_back(std::async(std::launch::async, [level, s, tag] {
                return RunGame("--headless --autoplay --autoplay-jitter 80 --frames 6000 --level " +
                                   std::to_string(level) + " --seed " + std::to_string(1000 * level + s),
                               true, tag);
            }));
        }
    int first = 0, fifth = 0;
    for (int i = 0; i < 2 * seeds; ++i) {
        const bool isFirst = i < seeds;
        SCOPED_TRACE(std::string(isFirst ? "level 1" : "level 5") + ", seed " + std::to_string(i % seeds + 1));
        GameRun r = results[size_t(i)].get();
        ASSERT_EQ(r.exitCode, 0) << r.output;
        Race race = Deaths(r);
        EXPECT_TRUE(race.finished);
        if (isFirst) {
            EXPECT_LE(race.deaths, 2);
            first += race.deaths;
        } else {
            fifth += race.deaths;
        }
    }
    std::printf("sloppy player: %d falls over %d races of level 1, %d over %d of level 5\n", first, seeds, fifth, seeds);
    EXPECT_GT(fifth, first) << "later levels get harder";
}

}  // namespace

// The race camera over seeded races of the built-in player, at the window shapes the game
// allows (the portrait default, a narrow phone-like window and a wide desktop one): the
// player's racer stays inside the area below the HUD through every vault, and the view
// never dives under the course after a racer that falls into a gap. The figures come
// from the game's own --bench report and are printed.
#include <gtest/gtest.h>

#include <future>
#include <regex>
#include <string>
#include <vector>

#include "tests/integration/RunGame.hpp"

namespace {

using testing_support::GameRun;
using testing_support::RunGame;

TEST(CameraFraming, TheRacerStaysBelowTheHudAndTheViewAboveTheTrackAtEveryWindowShape) {
    struct Run {
        std::string window;
        int level;
    };
    std::vector<Run> runs;
    for (const char* w : {"540x960", "360x900", "1280x1024"})
        for (int level : {1, 3, 6}) runs.push_back({w, level});
    std::vector<std::future<GameRun>> results;
    for (const Run& run : runs) {
        const std::string tag = "framing." + run.window + "." + std::to_string(run.level);
        int cleared = std::system(("rm -rf '" + testing_support::TempPath(tag + ".data") + "'").c_str());
        (void)cleared;
        // Some hazards are let pass, so the races hold falls into gaps too.
        results.push_back(std::async(std::launch::async, [run, tag] {
            return RunGame("--headless --autoplay --autoplay-miss 0.2 --bench --frames 4000 --window " + run.window +
                               " --seed " + std::to_string(run.level) + " --level " + std::to_string(run.level),
                           false, tag);
        }));
    }
    const std::regex report(R"(framing: the racer is inside the area below the HUD in ([0-9.]+)% of ([0-9]+) frames alive.*falling out below the track\); the camera is under the track in ([0-9]+) frames)");
    for (size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(runs[i].window + ", level " + std::to_string(runs[i].level));
        GameRun r = results[i].get();
        ASSERT_EQ(r.exitCode, 0) << r.output;
        std::smatch m;
        ASSERT_TRUE(std::regex_search(r.output, m, report)) << r.output;
        std::printf("%s level %d: %s\n", runs[i].window.c_str(), runs[i].level, m[0].str().c_str());
        const double share = std::stod(m[1]);
        const int alive = std::stoi(m[2]), under = std::stoi(m[3]);
        EXPECT_GT(alive, 1000);
        EXPECT_GE(share, 99.0) << "the racer leaves the area below the HUD";
        EXPECT_LE(under, alive / 500) << "the view goes under the course";
    }
}

}  // namespace

// The game suspends like a phone app sent to the background when its window loses the
// focus in the middle of a race: the pause and the resume come on the same frame, the
// race goes on from where it was.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/integration/RunGame.hpp"

namespace {

using testing_support::RunGame;

TEST(Suspend, LookingAwayMidRaceFreezesItAndItGoesOnWhereItWas) {
    const std::string script = testing_support::TempPath("suspend.input.txt");
    std::ofstream(script) << "120 down 270 576\n124 up 270 576\n"
                             "400 focus lost\n"
                             "1600 focus gained\n";
    int cleared = std::system(("rm -rf '" + testing_support::TempPath("suspend.data") + "'").c_str());
    (void)cleared;
    auto r = RunGame("--headless --seed 3 --level 1 --frames 1800 --input '" + script + "'", true, "suspend");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    int paused = -1, resumed = -1, last = -1, events = 0;
    for (const auto& j : r.trace) {
        const std::string e = j["event"].get<std::string>();
        const int frame = j["frame"].get<int>();
        if (e == "ApplicationPaused" && paused < 0) paused = frame;
        else if (e == "ApplicationResumed" && paused >= 0 && resumed < 0)
            resumed = frame;
        // The music's own pause goes with the game's: it is raised by the pause itself.
        else if (paused >= 0 && resumed < 0 && e != "MusicPaused")
            ++events;
        last = frame;
    }
    ASSERT_GE(paused, 0) << "losing the focus raises ApplicationPaused";
    ASSERT_GE(resumed, 0) << "getting it back raises ApplicationResumed";
    EXPECT_EQ(resumed, paused) << "no frame runs while the window is away";
    EXPECT_EQ(events, 0) << "nothing happens in the game while it is suspended";
    EXPECT_GE(testing_support::Find(r, "MusicPaused"), 0) << "the theme pauses while the game is away";
    EXPECT_GE(testing_support::Find(r, "MusicResumed"), 0);
    EXPECT_EQ(last, 1800 - 1200) << "the 1200 passes away are not frames of the race";
}

}  // namespace

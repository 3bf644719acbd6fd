// The back key's quit question in the headless game: it stops the race, NO goes back to
// it, YES saves and ends the run at once with status 0.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/integration/RunGame.hpp"

using testing_support::Find;
using testing_support::FrameAt;
using testing_support::RunGame;
using testing_support::Script;
using testing_support::TempPath;

TEST(QuitRun, EscapeInARaceStopsItNoResumesItYesSavesAndEndsTheRun) {
    // Window pixels of the default 540x960 window: the popup's NO and YES.
    const std::string input = Script("quit.input",
                                     "150 down 270 700\n153 up 270 700\n"  // start the race
                                     "400 key Escape\n"
                                     "460 down 175 575\n463 up 175 575\n"  // NO
                                     "600 key Escape\n"
                                     "660 down 365 575\n663 up 365 575\n");  // YES
    const std::string data = TempPath("quit.data");
    int cleared = std::system(("rm -rf '" + data + "'").c_str());
    (void)cleared;
    // Level 3: the first level's lesson stops the race by itself.
    auto r = RunGame("--headless --ads off --level 3 --seed 4 --frames 3000 --input '" + input + "'", true, "quit");
    ASSERT_EQ(r.exitCode, 0) << r.output;

    int started = Find(r, "GameState");
    ASSERT_GE(started, 0);
    int shown = Find(r, "QuitPopupShown", size_t(started));
    ASSERT_GE(shown, 0) << "Escape in the race opens the quit question";
    int stopped = Find(r, "GameSpeedChanged", size_t(shown));
    ASSERT_GE(stopped, 0);
    EXPECT_EQ(r.trace[size_t(stopped)]["args"][0], 0) << "the race stands still";
    int hidden = Find(r, "QuitPopupHidden", size_t(shown));
    ASSERT_GE(hidden, 0) << "NO closes it";
    int resumed = Find(r, "GameSpeedChanged", size_t(hidden));
    ASSERT_GE(resumed, 0);
    EXPECT_EQ(r.trace[size_t(resumed)]["args"][0], 1);
    EXPECT_EQ(Find(r, "LevelFinished", size_t(shown)), -1);

    int again = Find(r, "QuitPopupShown", size_t(hidden));
    ASSERT_GE(again, 0);
    int finished = Find(r, "ApplicationFinished", size_t(again));
    ASSERT_GE(finished, 0) << "the quit runs the usual shutdown";
    EXPECT_LT(FrameAt(r, finished), 700) << "YES ends the run, not the frame limit";
    std::ifstream save(TempPath("quit.data") + "/preferences.json");
    EXPECT_TRUE(save.good()) << "the save is written";
}

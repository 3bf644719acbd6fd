// The tutorial in the built game: the menu's "?" button opens the how-to-play screen and
// its got-it button goes back to the same level; on level 1 the race stops before the
// first gap for the hold and again for the release, once, and the built-in player
// answers both and finishes the level.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/integration/RunGame.hpp"

namespace {

using testing_support::Find;
using testing_support::GameRun;
using testing_support::RunGame;
using testing_support::Script;

void Fresh(const std::string& tag) {
    int cleared = std::system(("rm -rf '" + testing_support::TempPath(tag + ".data") + "'").c_str());
    (void)cleared;
}

TEST(Tutorial, TheHowToPlayScreenOpensFromTheMenuAndGotItGoesBackToTheSameLevel) {
    Fresh("tutorial.screen");
    // The "?" button in the top left corner, then the got-it button low in the middle.
    std::string input = Script("tutorial.screen.input", "150 down 52 52\n153 up 52 52\n400 down 270 785\n403 up 270 785\n");
    GameRun r = RunGame("--headless --frames 460 --input '" + input + "'", true, "tutorial.screen");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const int menu = Find(r, "MenuState"), tutorial = Find(r, "TutorialState"), back = Find(r, "MenuState", size_t(tutorial));
    ASSERT_GT(menu, 0);
    ASSERT_GT(tutorial, menu);
    ASSERT_GT(back, tutorial) << "got it goes back to the menu";
    EXPECT_LT(testing_support::FrameAt(r, back), 410);
    EXPECT_EQ(Find(r, "PreReset", size_t(tutorial)), -1) << "the same level: no new course is built";
    EXPECT_EQ(Find(r, "GameState"), -1) << "no touch reached the race";
}

TEST(Tutorial, OnTheFirstLevelTheRaceStopsForTheHoldAndTheReleaseOnce) {
    Fresh("tutorial.race");
    GameRun r = RunGame("--headless --autoplay --frames 2600 --level 1 --seed 3", true, "tutorial.race");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::vector<std::string> lesson;
    std::vector<float> speeds;
    int vaultAfterRelease = -1;
    for (const auto& j : r.trace) {
        const std::string e = j["event"];
        if (e.rfind("Tutorial", 0) == 0 && e != "TutorialState") lesson.push_back(e);
        if (e == "GameSpeedChanged") speeds.push_back(j["args"][0].get<float>());
        if (e == "PlayerVaulted" && vaultAfterRelease < 0 && !lesson.empty() && lesson.back() == "TutorialPlayerThrowStick")
            vaultAfterRelease = j["args"][0].get<bool>() ? 1 : 0;
    }
    EXPECT_EQ(lesson, (std::vector<std::string>{"TutorialTriggerEnter", "TutorialShowed", "TutorialPlayerStartVault",
                                                "TutorialReleaseStep", "TutorialPlayerThrowStick"}));
    // Normal speed at the start, stop, run, stop, run.
    EXPECT_EQ(speeds, (std::vector<float>{1, 0, 1, 0, 1}));
    EXPECT_EQ(vaultAfterRelease, 1) << "released at the prompt: a perfect vault";
    EXPECT_GT(Find(r, "LevelFinished"), 0);
}

}  // namespace

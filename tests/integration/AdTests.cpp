// The ad rules in the real game: after a race the house interstitial holds the entry
// into the finish screen until the player closes it (its close button or Escape, both
// only after two seconds); with ads switched off nothing waits.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <string>

#include "tests/integration/RunGame.hpp"

using testing_support::Find;
using testing_support::FrameAt;
using testing_support::GameRun;
using testing_support::RunGame;
using testing_support::Script;

namespace {

// Level 3 with the built-in player, a fresh save each time: the same race, frame for
// frame, whatever the script adds after its end.
// The built-in player races; the cards and the finish screen are left to the test.
const std::string kRace = "--headless --autoplay-race --seed 3 --level 3";

GameRun Race(const std::string& tag, int64_t frames, const std::string& extra = "") {
    int cleared = std::system(("rm -rf '" + testing_support::TempPath(tag + ".data") + "'").c_str());
    (void)cleared;
    return RunGame(kRace + " --frames " + std::to_string(frames) + " " + extra, true, tag);
}

// The frame the finish is entered on, from a run that nobody touches after the race.
int64_t FinishFrame() {
    static int64_t frame = [] {
        GameRun r = Race("ads.probe." + std::to_string(::getpid()), 4400);
        int finish = Find(r, "FinishState");
        return finish < 0 ? int64_t(-1) : FrameAt(r, finish);
    }();
    return frame;
}

// The close button sits at the card's top right: (480, 175) in a 540x960 window.
std::string Click(int64_t frame) {
    return std::to_string(frame) + " down 480 175\n" + std::to_string(frame + 2) + " up 480 175\n";
}

TEST(Ads, AnUntouchedInterstitialHoldsTheFinishScreenBack) {
    GameRun r = Race("ads.untouched", 4400);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    int finish = Find(r, "FinishState");
    ASSERT_GE(finish, 0) << "the race ends";
    EXPECT_EQ(Find(r, "InterstitialShowed", size_t(finish)), finish + 2) << "the card opens as the finish is entered";
    EXPECT_EQ(Find(r, "PopupStartShowing", size_t(finish), "InterstitialCard"), finish + 1);
    EXPECT_EQ(Find(r, "StateChanged", size_t(finish)), -1) << "nothing completes while the card is up";
    EXPECT_LT(FrameAt(r, finish) + 600, 4400) << "and it stays up ten seconds later";
}

// The full built-in player plays on through the finish screen and taps it: the card
// takes those taps, and nothing completes until one of them closes it.
TEST(Ads, TheInterstitialHoldsTheFinishScreenBackUntilItCloses) {
    int cleared = std::system(("rm -rf '" + testing_support::TempPath("ads.tapped.data") + "'").c_str());
    (void)cleared;
    GameRun r = RunGame("--headless --autoplay --seed 3 --level 3 --frames 4400", true, "ads.tapped");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    int finish = Find(r, "FinishState");
    ASSERT_GE(finish, 0) << "the race ends";
    EXPECT_EQ(Find(r, "PopupStartShowing", size_t(finish), "InterstitialCard"), finish + 1);
    EXPECT_EQ(Find(r, "InterstitialShowed", size_t(finish)), finish + 2) << "the card opens as the finish is entered";
    int hiding = Find(r, "PopupStartHidding", size_t(finish), "InterstitialCard");
    int changed = Find(r, "StateChanged", size_t(finish));
    ASSERT_GE(hiding, 0);
    EXPECT_GT(changed, hiding) << "nothing completes while the card is up";
    EXPECT_GE(FrameAt(r, hiding) - FrameAt(r, finish), 120) << "not before two seconds";
    EXPECT_EQ(Find(r, "InterstitialHidden", size_t(hiding)) + 1, changed);
}

TEST(Ads, AClickOnTheCloseButtonAfterTwoSecondsLetsTheFinishIn) {
    int64_t f = FinishFrame();
    ASSERT_GT(f, 0);
    // One click a second in (ignored: the card cannot close yet), one just after two
    // seconds (before the built-in player taps the finish screen).
    std::string input = Script("ads.click.input", Click(f + 60) + Click(f + 130));
    GameRun r = Race("ads.click", f + 300, "--input '" + input + "'");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    int finish = Find(r, "FinishState");
    ASSERT_GE(finish, 0);
    ASSERT_EQ(FrameAt(r, finish), f) << "the same race";
    int shown = Find(r, "InterstitialShowed", size_t(finish));
    int firstClick = Find(r, "ButtonClicked", size_t(finish));
    ASSERT_GE(firstClick, 0);
    // Script frames run one behind trace frames: compare with a frame to spare.
    EXPECT_NEAR(double(FrameAt(r, firstClick)), double(f + 62), 1.0) << "the early click reaches the button";
    int hiding = Find(r, "PopupStartHidding", size_t(finish), "InterstitialCard");
    ASSERT_GE(hiding, 0);
    EXPECT_EQ(FrameAt(r, hiding) - FrameAt(r, firstClick), 70) << "only the later click closes the card";
    int hidden = Find(r, "InterstitialHidden", size_t(hiding));
    int changed = Find(r, "StateChanged", size_t(finish));
    ASSERT_GE(changed, 0);
    EXPECT_LT(shown, firstClick);
    EXPECT_LT(hiding, hidden);
    EXPECT_EQ(changed, hidden + 1) << "the finish completes right after the card has gone";
    EXPECT_EQ(Find(r, "StateChanged", size_t(changed) + 1), -1) << "exactly once";
    EXPECT_EQ(Find(r, "PointerDown", size_t(finish)), -1) << "the card took the clicks, not the touch layer";
}

TEST(Ads, EscapeClosesTheCardLikeItsCloseButton) {
    int64_t f = FinishFrame();
    ASSERT_GT(f, 0);
    std::string input = Script("ads.escape.input", std::to_string(f + 30) + " key Escape\n" +
                                                       std::to_string(f + 150) + " key Escape\n");
    GameRun r = Race("ads.escape", f + 240, "--input '" + input + "'");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    int finish = Find(r, "FinishState");
    ASSERT_GE(finish, 0);
    int hiding = Find(r, "PopupStartHidding", size_t(finish), "InterstitialCard");
    ASSERT_GE(hiding, 0);
    EXPECT_NEAR(double(FrameAt(r, hiding)), double(f + 150), 1.0)
        << "the Escape before two seconds is ignored, the later one closes";
    int changed = Find(r, "StateChanged", size_t(finish));
    ASSERT_GT(changed, hiding);
    EXPECT_EQ(Find(r, "InterstitialHidden", size_t(hiding)) + 1, changed);
    EXPECT_EQ(Find(r, "EscapeButtonClicked", size_t(finish)), -1) << "the card took the key, the game did not";
}

TEST(Ads, WithAdsOffNothingWaitsAndNoBannerShows) {
    GameRun r = Race("ads.off", FinishFrame() + 30, "--ads off");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    int finish = Find(r, "FinishState");
    ASSERT_GE(finish, 0);
    EXPECT_EQ(Find(r, "StateChanged", size_t(finish)), finish + 1) << "the finish completes at once";
    EXPECT_EQ(Find(r, "InterstitialShowed"), -1);
    EXPECT_EQ(Find(r, "BannerShowed"), -1);
    EXPECT_EQ(Find(r, "AdDisabled"), -1) << "the stored choice is read, not announced";
}

}  // namespace

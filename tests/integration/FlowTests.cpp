#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "RunGame.hpp"

using testing_support::Find;
using testing_support::FrameAt;
using testing_support::GameRun;
using testing_support::RunGame;
using testing_support::Script;

namespace {

// The window is 540x960: (270, 800) is open sky below the hint, (95, 538) the store
// button once it has slid in.
TEST(GameFlow, BootsThroughPreloadIntoTheMenuAndTheFirstTouchStartsTheRace) {
    std::string input = Script("flow.touch.input", "150 down 270 800\n152 up 270 800\n160 down 270 800\n162 up 270 800\n170 key Escape\n");
    GameRun r = RunGame("--headless --frames 200 --seed 3 --input '" + input + "'", true, "flow.touch");
    ASSERT_EQ(r.exitCode, 0) << r.output;

    int preload = Find(r, "PreloadState");
    ASSERT_GE(preload, 0);
    EXPECT_GT(preload, Find(r, "ApplicationStarted"));
    EXPECT_EQ(r.trace[size_t(preload) + 1]["event"], "StateChanged");
    EXPECT_GE(Find(r, "ScreenShowed", preload, "Preload"), 0);

    // The bar runs 1 s with no internet, then the reset builds the level, fully, before
    // the menu state.
    int preReset = Find(r, "PreReset", size_t(preload));
    ASSERT_GE(preReset, 0);
    EXPECT_NEAR(double(FrameAt(r, preReset)), 61.0, 2.0);
    std::vector<std::string> order;
    for (size_t i = size_t(preReset); i < r.trace.size() && order.size() < 5; ++i) {
        std::string e = r.trace[i]["event"];
        if (e == "PreReset" || e == "Reset" || e == "PostReset" || e == "MenuState" || e == "StateChanged") order.push_back(e);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"PreReset", "Reset", "PostReset", "MenuState", "StateChanged"}));
    int menuChanged = Find(r, "StateChanged", size_t(Find(r, "MenuState")));
    // The menu starts showing on that StateChanged (other screens may answer it first).
    int menuShowing = Find(r, "ScreenStartShowing", size_t(menuChanged), "Menu");
    ASSERT_GT(menuShowing, menuChanged);
    EXPECT_EQ(FrameAt(r, menuShowing), FrameAt(r, menuChanged));

    // The preload screen starts hiding 0.2 s (12 frames) after that StateChanged.
    int hiding = Find(r, "ScreenStartHidding", 0, "Preload");
    ASSERT_GE(hiding, 0);
    EXPECT_EQ(FrameAt(r, hiding) - FrameAt(r, menuChanged), 12);
    EXPECT_GE(Find(r, "ScreenHidden", size_t(hiding), "Preload"), 0);

    // The first touch in the menu: PointerDown, then the race.
    int down = Find(r, "PointerDown");
    ASSERT_GE(down, 0);
    // Script frames and trace frames are counted alike from here on: compare spans.
    int64_t touchFrame = FrameAt(r, down);
    EXPECT_NEAR(double(touchFrame), 150.0, 1.0);
    EXPECT_EQ(Find(r, "GameState"), down + 1);
    // The state's own subscribers (the level starting) may speak first; the change
    // completes in the same frame.
    int changed = Find(r, "StateChanged", size_t(down));
    ASSERT_GT(changed, down + 1);
    EXPECT_EQ(FrameAt(r, changed), touchFrame);
    EXPECT_GE(Find(r, "ScreenStartHidding", size_t(down), "Menu"), 0);
    EXPECT_GE(Find(r, "PointerUp", size_t(down)), 0);

    // The second touch asks for Game again: PointerDown only, no state event.
    int second = Find(r, "PointerDown", size_t(down) + 1);
    ASSERT_GE(second, 0);
    EXPECT_EQ(FrameAt(r, second) - touchFrame, 10);
    EXPECT_EQ(Find(r, "GameState", size_t(down) + 2), -1);
    EXPECT_EQ(Find(r, "StateChanged", size_t(second)), -1);

    int escape = Find(r, "EscapeButtonClicked");
    ASSERT_GE(escape, 0);
    EXPECT_EQ(FrameAt(r, escape) - touchFrame, 20);
    EXPECT_EQ(Find(r, "PreReset", size_t(preReset) + 1), -1) << "one reset in the whole run";
}

TEST(GameFlow, TheStoreButtonTakesTheTouchInsteadOfTheRace) {
    std::string input = Script("flow.store.input", "150 down 95 538\n152 up 95 538\n");
    GameRun r = RunGame("--headless --frames 170 --seed 3 --input '" + input + "'", true, "flow.store");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    int store = Find(r, "StoreState");
    ASSERT_GE(store, 0);
    int press = Find(r, "ButtonDown");
    ASSERT_GE(press, 0);
    EXPECT_EQ(FrameAt(r, store) - FrameAt(r, press), 2) << "a click comes with the release";
    EXPECT_EQ(Find(r, "PointerDown"), -1) << "the touch layer under the button gets nothing";
    EXPECT_EQ(Find(r, "GameState"), -1);
    EXPECT_GE(Find(r, "ButtonClicked"), 0);
    EXPECT_GE(Find(r, "ScreenStartHidding", size_t(store), "Menu"), 0);
}

}  // namespace

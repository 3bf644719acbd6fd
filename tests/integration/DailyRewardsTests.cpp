// The daily rewards played through the real input path: the menu's gift button opens
// them, CLAIM pays the day's coins once (also across a restart), the cross closes them,
// and the touch layer starts the race again afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "RunGame.hpp"

using testing_support::Find;
using testing_support::GameRun;
using testing_support::RunGame;
using testing_support::Script;

namespace {

// 540x960 with the banner: the gift button, CLAIM, the cross, then a touch to play.
const char* const claimScript =
    "150 down 445 500\n152 up 445 500\n"
    "230 down 270 535\n232 up 270 535\n"
    "300 down 508 125\n302 up 508 125\n"
    "380 down 270 700\n382 up 270 700\n";

nlohmann::json Saved(const std::string& dir) {
    std::ifstream in(dir + "/preferences.json");
    return nlohmann::json::parse(in);
}

TEST(DailyRewardsRun, TheFirstDaysCoinsArePaidOnceAndThePopupGivesTheMenuBack) {
    std::string dir = testing_support::TempPath("daily.claim.data");
    std::filesystem::remove_all(dir);
    std::string input = Script("daily.claim.input", claimScript);
    const std::string args = "--headless --ads on --frames 420 --seed 3 --input '" + input + "'";

    GameRun first = RunGame(args, true, "daily.claim");
    ASSERT_EQ(first.exitCode, 0) << first.output;
    int shown = Find(first, "PopupShowed", 0, "DailyRewards");
    ASSERT_GE(shown, 0) << "the gift button opens the daily rewards";
    int claimed = Find(first, "RewardStateWaiting", static_cast<size_t>(shown));
    ASSERT_GT(claimed, shown);
    int hidden = Find(first, "PopupHidden", static_cast<size_t>(claimed), "DailyRewards");
    ASSERT_GT(hidden, claimed) << "the cross closes it";
    EXPECT_EQ(Find(first, "GameState", 0), Find(first, "GameState", static_cast<size_t>(hidden)))
        << "the race starts only from the touch after the popup closed";
    EXPECT_GE(Find(first, "GameState"), 0);
    auto save = Saved(dir);
    EXPECT_EQ(save["ints"]["values.currency"], 50);
    EXPECT_EQ(save["ints"]["rewards.received"], 1);
    EXPECT_EQ(save["ints"].value("rewards.pendingCoins", 0), 0);

    // The same taps after a restart: today's reward is taken, nothing more is paid.
    GameRun second = RunGame(args, true, "daily.claim");
    ASSERT_EQ(second.exitCode, 0) << second.output;
    EXPECT_GE(Find(second, "PopupShowed", 0, "DailyRewards"), 0);
    EXPECT_EQ(Find(second, "RewardStateAvailable"), -1);
    EXPECT_EQ(Saved(dir)["ints"]["values.currency"], 50);
}

}  // namespace

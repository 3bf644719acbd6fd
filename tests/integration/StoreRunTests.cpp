// The store played through the real input path: from the menu into the store, a swipe
// to the skins and back, a pole bought with coins from the save (the roulette picks
// it), back to the menu and into the race, which the new pole goes along to.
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

int Count(const GameRun& r, const std::string& event) {
    int n = 0;
    for (const auto& j : r.trace) n += j["event"] == event ? 1 : 0;
    return n;
}

// A 540x960 window with the ad banner along the bottom (which lifts the screens): the
// store button, a swipe across the pages each way, the random-unlock button, the close
// button, and a touch to start the race.
const char* const buyScript =
    "150 down 95 500\n152 up 95 500\n"
    "230 down 400 590\n232 move 320 590\n234 move 240 590\n236 move 170 590\n238 up 150 590\n"
    "280 down 150 590\n282 move 230 590\n284 move 310 590\n286 move 380 590\n288 up 400 590\n"
    "330 down 270 840\n332 up 270 840\n"
    "540 down 52 52\n542 up 52 52\n"
    "650 down 270 700\n652 up 270 700\n";

// A fresh save holding 600 coins: enough for the second pole (500), not for a third.
std::string SaveWithCoins(const std::string& tag) {
    std::string dir = testing_support::TempPath(tag + ".data");
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::ofstream(dir + "/preferences.json")
        << R"({"format": "leapline preferences", "version": 1, "ints": {"values.currency": 600}, "floats": {}, "strings": {}})";
    return dir;
}

TEST(StoreRun, APoleBoughtInTheStoreGoesIntoTheNextRace) {
    std::string dir = SaveWithCoins("store.buy");
    std::string input = Script("store.buy.input", buyScript);
    GameRun r = RunGame("--headless --ads on --frames 720 --seed 3 --input '" + input + "'", true, "store.buy");
    ASSERT_EQ(r.exitCode, 0) << r.output;

    int store = Find(r, "StoreState");
    ASSERT_GE(store, 0);
    // The swipes turned the page and back without tapping a tile on the way.
    EXPECT_EQ(Find(r, "StoreSelectedItemClick"), -1);
    EXPECT_EQ(Count(r, "ButtonShaked"), 0) << "a swipe that starts on a locked tile must not shake it";

    // Paid at once, then ten flashes, then the unlock and the choice of the same pole.
    int paid = Find(r, "CurrencyChanged", size_t(store));
    ASSERT_GE(paid, 0);
    EXPECT_EQ(r.trace[size_t(paid)]["args"][0], -500);
    EXPECT_EQ(Count(r, "StoreItemRandomStep"), 10);
    int unlocked = Find(r, "StoreItemUnlocked", size_t(paid));
    ASSERT_GE(unlocked, 0);
    int selected = Find(r, "StoreItemSelected", size_t(unlocked));
    ASSERT_GE(selected, 0);
    std::string pole = r.trace[size_t(selected)]["args"][0];
    EXPECT_EQ(pole.rfind("Stick ", 0), 0u) << pole;
    EXPECT_NE(pole, "Stick 9") << "the first pole was owned already";
    EXPECT_GE(Find(r, "UnlockControlRequest", size_t(unlocked)), 0);

    // Back to the menu without a new level, then the race.
    int closed = Find(r, "StoreClosed", size_t(selected));
    ASSERT_GE(closed, 0);
    int menu = Find(r, "MenuState", size_t(closed));
    ASSERT_GE(menu, 0);
    EXPECT_EQ(Find(r, "PreReset", size_t(closed)), -1);
    int race = Find(r, "GameState", size_t(menu));
    ASSERT_GE(race, 0);
    EXPECT_EQ(Find(r, "StoreItemSelected", size_t(selected) + 1), -1) << "nothing changed the pole since";

    // The save holds the purchase: 100 coins left, the pole owned and chosen.
    std::ifstream in(dir + "/preferences.json");
    nlohmann::json save = nlohmann::json::parse(in);
    int index = std::stoi(pole.substr(6));
    EXPECT_EQ(save["ints"]["values.currency"], 100);
    EXPECT_EQ(save["ints"]["item.cell.state." + std::to_string(index)], 2);
    EXPECT_EQ(save["ints"]["store.selected.itemStick"], index);
}

}  // namespace

// The whole loop, played by the built-in player from a fresh save in one process: menu,
// race, the chest room when three keys are held, the finish screen with the lucky box,
// and back to the menu for the next race, twelve times. Every coin reward put on screen
// is paid, once, and closing the game at the finish never loses or doubles one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/integration/RunGame.hpp"

namespace {

using testing_support::GameRun;
using testing_support::RunGame;
using testing_support::TempPath;

std::string Event(const nlohmann::json& j) { return j["event"].get<std::string>(); }

nlohmann::json Save(const std::string& tag) {
    std::ifstream in(TempPath(tag + ".data") + "/preferences.json");
    nlohmann::json j;
    if (in) in >> j;
    return j;
}

int SavedInt(const nlohmann::json& save, const std::string& key) {
    return save.contains("ints") && save["ints"].contains(key) ? save["ints"][key].get<int>() : 0;
}

void Fresh(const std::string& tag) {
    int cleared = std::system(("rm -rf '" + TempPath(tag + ".data") + "'").c_str());
    (void)cleared;
}

const std::string loopArgs = "--headless --autoplay --seed 1 --frames 62000";

TEST(FinishLoop, TwelveRacesFromAFreshSaveEachPayingWhatItShowed) {
    Fresh("loop");
    GameRun r = RunGame(loopArgs, true, "loop");
    ASSERT_EQ(r.exitCode, 0) << r.output;

    struct Race {
        std::vector<std::string> flow;
        // Coins earned on the course (pickups, planks), shown as they come; coins paid after
        // the finish line, and the rewards the screens showed there.
        int shown = 0, paid = 0, courseCoins = 0, chestRooms = 0, luckyBoxesOpened = 0;
        int balanceAfter = 0;
    };
    std::vector<Race> races;
    Race current;
    int balance = 0, shownTotal = 0, courseTotal = 0;
    bool racing = false, onCourse = false;
    const std::vector<std::string> flowEvents{"GameState", "PreFinishState", "RateState", "ChestsPopupShown",
                                              "ChestsPopupHidden", "FinishState", "MenuState"};
    for (const auto& j : r.trace) {
        const std::string e = Event(j);
        if (e == "GameState") onCourse = true;
        if (e == "LevelFinished") onCourse = false;
        if (e == "CurrencyChanged") {
            int delta = j["args"][0].get<int>();
            balance += delta;
            if (onCourse) current.courseCoins += delta, courseTotal += delta;
            else
                current.paid += delta;
        }
        if (e == "RewardCoinsShown") current.shown += j["args"][0].get<int>(), shownTotal += j["args"][0].get<int>();
        if (e == "ChestsPopupShown") ++current.chestRooms;
        if (e == "LuckyBoxOpened" || e == "LuckyBoxSkinShown") ++current.luckyBoxesOpened;
        for (const auto& f : flowEvents)
            if (e == f && (racing || e == "GameState")) current.flow.push_back(e);
        if (e == "GameState") racing = true;
        if (e == "MenuState" && racing) {
            current.balanceAfter = balance;
            races.push_back(current);
            current = Race();
            racing = false;
        }
    }
    ASSERT_GE(races.size(), 12u) << "twelve races back to back in one process";
    races.resize(12);

    int chestRooms = 0, luckyBoxes = 0, expectedBalance = 0;
    for (size_t i = 0; i < races.size(); ++i) {
        const Race& race = races[i];
        SCOPED_TRACE("race " + std::to_string(i + 1));
        // Every race goes from the menu through the finish screen back to the menu.
        ASSERT_GE(race.flow.size(), 4u);
        EXPECT_EQ(race.flow.front(), "GameState");
        EXPECT_TRUE(race.flow[1] == "PreFinishState" || race.flow[1] == "RateState") << race.flow[1];
        EXPECT_EQ(race.flow[race.flow.size() - 2], "FinishState");
        EXPECT_EQ(race.flow.back(), "MenuState");
        if (race.chestRooms) {
            EXPECT_EQ(race.flow[2], "ChestsPopupShown");
            EXPECT_EQ(race.flow[3], "ChestsPopupHidden") << "the chest room always ends on the finish screen";
        }
        // What the race showed is what it paid, by the time the next race is built.
        EXPECT_EQ(race.paid, race.shown);
        expectedBalance += race.shown + race.courseCoins;
        EXPECT_EQ(race.balanceAfter, expectedBalance);
        chestRooms += race.chestRooms;
        luckyBoxes += race.luckyBoxesOpened;
        std::printf("race %zu: %s; shown %d + course %d coins, balance %d\n", i + 1,
                    race.chestRooms ? "chest room" : "no chest room", race.shown, race.courseCoins, race.balanceAfter);
    }
    EXPECT_GE(chestRooms, 1) << "three keys were collected and opened the chest room";
    EXPECT_GE(luckyBoxes, 1) << "the lucky box opened at least once";
    EXPECT_EQ(races[1].flow[1], "RateState") << "the second level goes through Rate on to the finish";

    nlohmann::json save = Save("loop");
    // Coins picked up on the course are kept when the race ends: a run cut off mid-race
    // has not saved the ones of that race yet.
    const int unfinished = racing && onCourse ? current.courseCoins : 0;
    EXPECT_EQ(SavedInt(save, "values.currency"), balance - unfinished) << "the save holds the balance the screens showed";
    // The run may stop on a later finish screen, its reward shown and still owed.
    EXPECT_EQ(balance + SavedInt(save, "rewards.pendingCoins"), shownTotal + courseTotal)
        << "no coin outside a shown reward, none shown and left out";
}

// The same seeded run cut short while the finish screen is up: before the reward is
// collected and while its coin is in the air. The save then owes it, and the next start
// pays exactly that.
TEST(FinishLoop, ClosingTheGameOnTheFinishScreenNeitherLosesNorDoublesTheReward) {
    Fresh("cut.full");
    GameRun full = RunGame("--headless --autoplay --seed 1 --frames 4000", true, "cut.full");
    ASSERT_EQ(full.exitCode, 0) << full.output;
    int finish = testing_support::Find(full, "FinishState");
    int menu = testing_support::Find(full, "MenuState", size_t(finish));
    ASSERT_GT(finish, 0);
    ASSERT_GT(menu, finish);
    int balanceAtMenu = 0, lastPayFrame = 0;
    for (int i = 0; i <= menu; ++i)
        if (Event(full.trace[size_t(i)]) == "CurrencyChanged") {
            balanceAtMenu += full.trace[size_t(i)]["args"][0].get<int>();
            if (full.trace[size_t(i)]["args"][0].get<int>() > 1) lastPayFrame = int(testing_support::FrameAt(full, i));
        }
    const int finishFrame = int(testing_support::FrameAt(full, finish));
    ASSERT_GT(lastPayFrame, finishFrame);
    struct Cut {
        const char* what;
        int frame;
    };
    const Cut cuts[] = {{"the standings still counting", finishFrame + 120},
                        {"the coin flying to the counter", lastPayFrame - 10},
                        {"just after it landed", lastPayFrame + 2}};
    for (const Cut& cut : cuts) {
        SCOPED_TRACE(cut.what);
        const std::string tag = "cut." + std::to_string(cut.frame);
        Fresh(tag);
        GameRun a = RunGame("--headless --autoplay --seed 1 --frames " + std::to_string(cut.frame), false, tag);
        ASSERT_EQ(a.exitCode, 0) << a.output;
        nlohmann::json save = Save(tag);
        EXPECT_EQ(SavedInt(save, "values.currency") + SavedInt(save, "rewards.pendingCoins"), balanceAtMenu)
            << "paid plus owed is what the finish showed";
        GameRun b = RunGame("--headless --seed 2 --frames 30", false, tag);
        ASSERT_EQ(b.exitCode, 0) << b.output;
        save = Save(tag);
        EXPECT_EQ(SavedInt(save, "values.currency"), balanceAtMenu) << "the next start pays what was owed, once";
        EXPECT_EQ(SavedInt(save, "rewards.pendingCoins"), 0);
    }
}

}  // namespace

/*
 * Starts the game as a child process on a virtual X display and taps its way past two finish
 * screens with xdotool, while the game's JSON trace tells the test when to tap. One loop polls the
 * trace, turns events into flags and due times, and taps once a due time has passed; it ends after
 * two returns to the menu or at the deadline. The game is then stopped and its whole trace read
 * again for a second count. Coin events are summed along the way, so that the coins shown can be
 * compared with the coins paid.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/screens/XvfbGame.hpp"
#include "tests/screens/XvfbServer.hpp"

namespace {

using Clock = std::chrono::steady_clock;
using leapline::test::Artefact;
using leapline::test::Shell;
using leapline::test::TraceTail;

using leapline::test::FromLayout;
using leapline::test::Point;
const Point buttonSpot = FromLayout(0, -580);      // next, try again, open, claim
const Point noThanksSpot = FromLayout(0, -770);    // the lucky box's no thanks
const Point rateCloseSpot = FromLayout(440, 520);  // the rate popup's close button

}  // namespace

TEST(FinishScreen, RacesInARowTappedThroughInARealWindow) {
    leapline::test::XvfbServer xvfb;
    if (!xvfb.running()) GTEST_SKIP() << "no Xvfb here";
    if (Shell("command -v xdotool").empty()) GTEST_SKIP() << "no xdotool here";

    // Both are removed first: an old save would change the balance and the screens, and an old
    // trace would feed the loop events of an earlier run.
    const std::string data = Artefact("finish.xvfb.data"), trace = Artefact("finish.xvfb.trace.jsonl");
    std::filesystem::remove_all(data);
    std::filesystem::remove(trace);
    pid_t game = fork();
    if (game == 0) {
        // On success execl does not return. If it fails, _exit ends the child at once, without
        // running the test program's exit handlers a second time.
        execl(LEAPLINE_BINARY, LEAPLINE_BINARY, "--autoplay-race", "--seed", "1", "--ads", "off", "--window", "540x960",
              "--data-dir", data.c_str(), "--trace", trace.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    ASSERT_GT(game, 0);
    std::string window = Shell("xdotool search --sync --onlyvisible --pid " + std::to_string(game) + " 2>/dev/null | head -1");
    ASSERT_FALSE(window.empty()) << "the game's window did not appear";
    Shell("xdotool windowfocus " + window);

    // The press is held for 0.12 s, so that press and release do not fall into the same frame.
    auto tap = [&](Point p) {
        Shell("xdotool mousemove --window " + window + " " + std::to_string(p.x) + " " + std::to_string(p.y) +
              " mousedown 1 sleep 0.12 mouseup 1");
    };
    auto shot = [&](const std::string& name) { Shell("import -window " + window + " '" + Artefact(name) + "'"); };

    TraceTail tail(trace);
    const auto deadline = Clock::now() + std::chrono::seconds(150);
    int races = 0, taps = 0;
    bool onFinish = false, offer = false, buttonsDue = false, shotTaken = false;
    Clock::time_point dueAt{}, rateDueAt{};
    // Running sums of trace amounts. With 10 coins picked up on the course and 50 shown and paid
    // at the finish, balance is 60, shown 50 and courseCoins 10.
    int balance = 0, shown = 0, courseCoins = 0;
    bool onCourse = false;
    while (races < 2 && Clock::now() < deadline) {
        for (const auto& j : tail.Poll()) {
            const std::string e = j["event"];
            if (e == "GameState") onCourse = true;
            if (e == "LevelFinished") onCourse = false;
            if (e == "CurrencyChanged") {
                balance += j["args"][0].get<int>();
                if (onCourse) courseCoins += j["args"][0].get<int>();
            }
            if (e == "RewardCoinsShown") shown += j["args"][0].get<int>();
            if (e == "RateState") rateDueAt = Clock::now() + std::chrono::milliseconds(5000);
            if (e == "FinishState") onFinish = true, offer = false, buttonsDue = false, shotTaken = false;
            if (onFinish && (e == "LuckyBoxShown" || e == "LuckyBoxSkinAvailable")) offer = true;
            // The buttons come in after the lucky box's progress (or instead of it).
            if (onFinish && (e == "SkinUnlockProgressAnimationFinished" || e == "PanelInfoShowAnimationFinished") &&
                !buttonsDue) {
                buttonsDue = true;
                dueAt = Clock::now() + std::chrono::milliseconds(e == "PanelInfoShowAnimationFinished" ? 5000 : 1500);
            }
            // This event moves the due time even when the panel event came first: panel at 10 s
            // gives 15 s, progress at 11 s brings it forward to 12.5 s.
            if (e == "SkinUnlockProgressAnimationFinished") dueAt = Clock::now() + std::chrono::milliseconds(1500);
            // Only a menu reached from the finish screen counts as a race; the menu at the start
            // does not.
            if (e == "MenuState" && onFinish) {
                onFinish = false;
                ++races;
            }
        }
        // After the second level the rate popup comes first; a person closes it.
        if (rateDueAt != Clock::time_point{} && Clock::now() >= rateDueAt) {
            tap(rateCloseSpot);
            // The epoch value means no popup is waiting, so each RateState gets one tap.
            rateDueAt = {};
        }
        if (onFinish && buttonsDue && Clock::now() >= dueAt) {
            if (!shotTaken) {
                shot("finish_xvfb_race" + std::to_string(races + 1) + ".png");
                shotTaken = true;
            }
            // A person reads the offer and passes on it; otherwise goes on to the next race.
            if (offer) {
                std::this_thread::sleep_for(std::chrono::milliseconds(3500));
                tap(noThanksSpot);
            } else {
                tap(buttonSpot);
            }
            ++taps;
            // If the screen is still there after 2.5 s the tap is repeated, so taps may exceed
            // races.
            dueAt = Clock::now() + std::chrono::milliseconds(2500);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    kill(game, SIGTERM);
    int status = 0;
    // Waiting for the game to end means nothing is still being written when the trace is read
    // below.
    waitpid(game, &status, 0);

    EXPECT_GE(races, 2) << "two races, each left from the finish screen by a tap, in " << taps << " taps";
    std::ifstream in(trace);
    int menuAfterFinish = 0, pointerDowns = 0;
    bool finished = false;
    for (std::string line; std::getline(in, line);) {
        if (line.find("\"event\":\"FinishState\"") != std::string::npos) finished = true;
        if (finished && line.find("\"event\":\"DefaultButtonPointerDown\"") != std::string::npos) ++pointerDowns;
        // Clearing the flag makes each finish count for one menu at most.
        if (finished && line.find("\"event\":\"MenuState\"") != std::string::npos) ++menuAfterFinish, finished = false;
    }
    EXPECT_GE(menuAfterFinish, 2);
    EXPECT_GE(pointerDowns, 2) << "the way back to the menu went through the window's pointer";
    EXPECT_EQ(balance, shown + courseCoins) << "the coins shown are the coins paid";
}

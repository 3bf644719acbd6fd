/*
 * Plays the game in a real window on a private X server, with xdotool as the player's hand and the
 * game's trace as the test's eyes. Each tap or key is followed by a wait for the event it should
 * cause, so the steps depend on their order. Three starts share one data folder: the first answers
 * the privacy question and uses the settings, the second wins level 2 and rates, and the third
 * runs headless to show that the progress was kept. Screenshots are saved for people to look at;
 * the checks read the trace, the save and the exit status.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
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
// Tap hands these to xdotool as pixels from the window's top left corner, so they hold for the
// 540x960 window that WindowedGame asks for.
const Point gear{487, 52};
const Point musicSwitch{487, 222};  // the second button of the column
const Point privacyAccept = FromLayout(0, -300);
const Point quitNo = FromLayout(-190, -190);
const Point quitYes = FromLayout(190, -190);
const Point fifthStar = FromLayout(330, -50);
const Point rateButton = FromLayout(0, -300);
const Point finishNext = FromLayout(0, -580);

// One run of the game in a window, followed through its trace.
class WindowedGame {
public:
    WindowedGame(const std::string& args, const std::string& trace, const std::string& env = "") : tail_(trace) {
        // This must come before the fork: the tail reads from offset 0 and would take an earlier
        // run's events for this one's.
        std::filesystem::remove(trace);
        // With `exec`, the shell becomes `env` and that becomes the game, all under one process
        // id. So `pid_` is the game itself, which the window search, the signals and waitpid rely
        // on.
        std::string cmd = "exec env " + env + " '" LEAPLINE_BINARY "' --window 540x960 --ads off --seed 1 " + args +
                          " --trace '" + trace + "'";
        pid_ = fork();
        if (pid_ == 0) {
            execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        // Waits up to 30 s for a visible window of this process. On a timeout the output is empty
        // and up() says false, which the test must check before it taps.
        window_ = Shell("timeout 30 xdotool search --sync --onlyvisible --pid " + std::to_string(pid_) + " 2>/dev/null | head -1");
        if (!window_.empty()) Shell("xdotool windowfocus " + window_);
    }
    ~WindowedGame() {
        // Reached with the game still running when an assertion leaves the test early. Once
        // WaitExit has reaped the process its id may belong to another one, so `exited_` keeps the
        // signal from being sent.
        if (pid_ > 0 && !exited_) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    bool up() const { return !window_.empty(); }
    void Tap(Point p) {
        // The button stays down for 0.12 s, so press and release do not arrive back to back.
        Shell("xdotool mousemove --window " + window_ + " " + std::to_string(p.x) + " " + std::to_string(p.y) +
              " mousedown 1 sleep 0.12 mouseup 1");
    }
    void Key(const std::string& key) { Shell("xdotool key --window " + window_ + " " + key); }
    void Shot(const std::string& name) { Shell("import -window " + window_ + " '" + Artefact(name) + "'"); }
    // Reads the trace until `done` says so (each new line is given to it) or time runs out.
    bool WaitFor(const std::function<bool(const nlohmann::json&)>& done, double seconds) {
        // Lines are consumed in order, matching or not. With A, B, C in the trace, a wait for B
        // uses up A and B; a later wait for C succeeds at once, while one for A runs out of time.
        const auto deadline = Clock::now() + std::chrono::milliseconds(int(seconds * 1000));
        for (;;) {
            // Lines read with an earlier match count for the next wait.
            while (next_ < seen.size())
                if (done(seen[next_++])) return true;
            // Checked after the lines at hand have been tried, so those from the last poll still
            // count.
            if (Clock::now() >= deadline) return false;
            for (auto& j : tail_.Poll()) seen.push_back(std::move(j));
            if (next_ == seen.size()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    bool WaitForEvent(const std::string& name, double seconds) {
        // The line is const here, and reading a missing key from a const json object is not
        // allowed, so every trace line has to carry "event".
        return WaitFor([&](const nlohmann::json& j) { return j["event"] == name; }, seconds);
    }
    // The exit status, once the process ends by itself (-1: it did not within `seconds`).
    int WaitExit(double seconds) {
        const auto deadline = Clock::now() + std::chrono::milliseconds(int(seconds * 1000));
        while (Clock::now() < deadline) {
            int status = 0;
            // WNOHANG returns at once while the game still runs, which lets the deadline end the
            // wait.
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                exited_ = true;
                // Death by a signal becomes 128 plus its number, as in a shell: signal 11 gives
                // 139, so it cannot pass for a clean 0.
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return -1;
    }
    // Keeps consumed lines too, so a test can look back past what WaitFor has used up.
    std::vector<nlohmann::json> seen;

private:
    TraceTail tail_;
    // Index in `seen` of the first line not yet offered to a wait; it never goes back.
    size_t next_ = 0;
    pid_t pid_ = -1;
    std::string window_;
    bool exited_ = false;
};

void Pause(double seconds) { std::this_thread::sleep_for(std::chrono::milliseconds(int(seconds * 1000))); }

// Without a save file the result is a null json, for which SavedInt gives its fallback.
nlohmann::json Saved(const std::string& dataDir) {
    std::ifstream in(dataDir + "/preferences.json");
    nlohmann::json j;
    if (in) in >> j;
    return j;
}

// The default of -1 keeps a missing key apart from a stored 0, which the music checks expect.
int SavedInt(const nlohmann::json& save, const std::string& key, int fallback = -1) {
    return save.contains("ints") && save["ints"].contains(key) ? save["ints"][key].get<int>() : fallback;
}

}  // namespace

TEST(DevicesScreen, SettingsPrivacyRateAndQuitInARealWindow) {
    // Sets DISPLAY for this process, which the game and the xdotool calls inherit. Declared before
    // the games, it is destroyed after them.
    leapline::test::XvfbServer xvfb;
    if (!xvfb.running()) GTEST_SKIP() << "no Xvfb here";
    if (Shell("command -v xdotool").empty()) GTEST_SKIP() << "no xdotool here";

    const std::string data = Artefact("devices.xvfb.data");
    // The privacy question needs a player who has not answered yet; the later starts keep this
    // folder on purpose.
    std::filesystem::remove_all(data);
    // A stand-in for the desktop's opener that only notes what it was given.
    const std::string bin = Artefact("devices.xvfb.bin"), opened = Artefact("devices.xvfb.opened.txt");
    std::filesystem::create_directories(bin);
    std::filesystem::remove(opened);
    // Notes the number of arguments, then the first one. An address split in two by a shell would
    // show as a count of 2.
    std::ofstream(bin + "/xdg-open") << "#!/bin/sh\n{ echo \"$#\"; echo \"$1\"; } >> '" << opened << "'\n";
    std::filesystem::permissions(bin + "/xdg-open", std::filesystem::perms::owner_all);
    const std::string env = "PATH='" + bin + "':\"$PATH\"";

    {
        SCOPED_TRACE("first start: privacy, settings, quit from the menu");
        WindowedGame game("--data-dir '" + data + "'", Artefact("devices.xvfb.trace1.jsonl"), env);
        ASSERT_TRUE(game.up()) << "the game's window did not appear";
        ASSERT_TRUE(game.WaitFor([](const nlohmann::json& j) { return j["event"] == "PopupShowed" && j["args"][0] == "Dialog"; },
                                 30))
            << "the privacy question at the first start";
        // The event tells that the popup was shown, not that the screen has come to rest, hence a
        // pause before pictures and taps.
        Pause(0.6);
        game.Shot("devices_privacy.png");
        game.Tap(privacyAccept);
        ASSERT_TRUE(game.WaitForEvent("PrivacyAccepted", 10));

        Pause(0.5);
        game.Tap(gear);
        ASSERT_TRUE(game.WaitForEvent("SettingPanelOpened", 10));
        Pause(0.8);
        game.Shot("devices_settings.png");
        game.Tap(musicSwitch);
        EXPECT_TRUE(game.WaitForEvent("MusicDisabled", 10)) << "music switched off";
        Pause(0.4);
        game.Shot("devices_settings_music_off.png");
        game.Tap(musicSwitch);
        EXPECT_TRUE(game.WaitForEvent("MusicEnabled", 10)) << "and on again";
        game.Tap(gear);
        EXPECT_TRUE(game.WaitForEvent("SettingPanelClosed", 10));

        Pause(0.5);
        game.Key("Escape");
        ASSERT_TRUE(game.WaitForEvent("QuitPopupShown", 10));
        Pause(0.8);
        game.Shot("devices_quit_menu.png");
        game.Tap(quitNo);
        ASSERT_TRUE(game.WaitForEvent("QuitPopupHidden", 10));
        Pause(0.5);
        // Asking again after "no" shows that the popup can come back and that the game went on.
        game.Key("Escape");
        ASSERT_TRUE(game.WaitForEvent("QuitPopupShown", 10));
        Pause(0.8);
        game.Tap(quitYes);
        // Waiting for the end first means the save is read when the game can no longer be writing
        // it.
        EXPECT_EQ(game.WaitExit(20), 0) << "yes quits cleanly";
        const auto save = Saved(data);
        EXPECT_EQ(SavedInt(save, "publisher.consent"), 1);
        // The music was switched off and on again, so 0 is the stored value for music on.
        EXPECT_EQ(SavedInt(save, "states.music"), 0);
    }

    {
        SCOPED_TRACE("level 2 into the rate popup, then Escape in the next race and quit");
        WindowedGame game("--level 2 --autoplay-race --data-dir '" + data + "'", Artefact("devices.xvfb.trace2.jsonl"), env);
        ASSERT_TRUE(game.up());
        // The built-in player races; a lost level 2 is played again from the finish screen.
        bool rate = false;
        for (int attempt = 0; attempt < 4 && !rate; ++attempt) {
            std::string how;
            ASSERT_TRUE(game.WaitFor(
                [&](const nlohmann::json& j) {
                    // Whichever of the two states comes first ends the wait and is remembered in
                    // `how`; a rate popup means the level was won.
                    if (j["event"] == "RateState" || j["event"] == "FinishState") how = j["event"];
                    return !how.empty();
                },
                150));
            rate = how == "RateState";
            if (!rate) {
                Pause(8.0);
                game.Tap(finishNext);
            }
        }
        ASSERT_TRUE(rate) << "level 2 won and the rate popup came";
        Pause(1.5);
        game.Shot("devices_rate.png");
        game.Tap(fifthStar);
        Pause(0.8);
        game.Shot("devices_rate_five_stars.png");
        game.Tap(rateButton);
        ASSERT_TRUE(game.WaitFor([](const nlohmann::json& j) { return j["event"] == "RateAccepted" && j["args"][0] == 5; },
                                 10));
        ASSERT_TRUE(game.WaitForEvent("FinishState", 10)) << "the rate popup leads on to the finish screen";

        // The finish screen's buttons come in after its animations; then the next race.
        bool inRace = false;
        // A tap before the button is there brings no race, so it is repeated: up to six rounds of
        // 4 s pause and 8 s wait, about 72 s. The earlier race's GameState is already consumed and
        // cannot end this wait.
        for (int i = 0; i < 6 && !inRace; ++i) {
            Pause(4.0);
            game.Tap(finishNext);
            inRace = game.WaitForEvent("GameState", 8);
        }
        ASSERT_TRUE(inRace) << "on to the next race";
        Pause(2.5);
        game.Key("Escape");
        ASSERT_TRUE(game.WaitForEvent("QuitPopupShown", 10));
        bool stopped = false;
        // The speed change may have been written before QuitPopupShown and used up by that wait,
        // so the lines already seen are searched before waiting for new ones.
        for (const auto& j : game.seen)
            if (j["event"] == "GameSpeedChanged" && j["args"][0] == 0) stopped = true;
        EXPECT_TRUE(stopped || game.WaitFor([](const nlohmann::json& j) {
            return j["event"] == "GameSpeedChanged" && j["args"][0] == 0;
        },
                                            5))
            << "the race stands still under the quit popup";
        Pause(0.8);
        game.Shot("devices_quit_race.png");
        game.Tap(quitYes);
        EXPECT_EQ(game.WaitExit(20), 0) << "quitting mid-race ends the process cleanly";
    }

    // Five stars opened the store page: one address, given as the opener's one argument.
    std::ifstream in(opened);
    std::string count, address;
    std::getline(in, count);
    std::getline(in, address);
    EXPECT_EQ(count, "1");
    EXPECT_EQ(address, "https://play.google.com/store/apps/details?id=com.vantor.leapline");

    // The next start keeps the progress: level 3 on, the player's switches and consent.
    const auto save = Saved(data);
    EXPECT_GE(SavedInt(save, "values.level"), 3);
    EXPECT_EQ(SavedInt(save, "states.music"), 0);
    EXPECT_EQ(SavedInt(save, "publisher.consent"), 1);
    const std::string trace3 = Artefact("devices.xvfb.trace3.jsonl");
    // No --level is given, so the level has to come from the save.
    std::string cmd = "'" LEAPLINE_BINARY "' --headless --autoplay-race --frames 300 --seed 1 --data-dir '" + data +
                      "' --trace '" + trace3 + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    // Stays 0 if no level starts, which fails the check below; with several starts the last one
    // counts.
    int startedLevel = 0;
    std::ifstream t3(trace3);
    for (std::string line; std::getline(t3, line);) {
        auto j = nlohmann::json::parse(line);
        if (j["event"] == "LevelStarted") startedLevel = j["args"][0].get<int>();
    }
    EXPECT_GE(startedLevel, 3) << "the next start goes on from where the player quit";
}

/*
 * Runs the game through RunGame and judges it by its exit code, its output and, where a test asks
 * for it, the trace of raised events. One test checks the event order of a whole headless run. The
 * others pass unusable options, or take the display away, and expect a set exit code with a short
 * message.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "RunGame.hpp"

using testing_support::RunGame;

TEST(Startup, HeadlessRunRaisesTheLoadOrderThenFramesThenFinish) {
    auto r = RunGame("--headless --frames 120 --seed 1", true, "startup");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    auto names = r.EventNames();
    ASSERT_GE(names.size(), 4u);
    // Managers may announce their loaded state first (the quality preset); then the
    // director's two load events, before any frame.
    auto loaded = std::find(names.begin(), names.end(), "ApplicationLoaded");
    ASSERT_NE(loaded, names.end());
    // Searching on from loaded makes the order part of the check: a start raised only before the
    // load is not found.
    auto started = std::find(loaded, names.end(), "ApplicationStarted");
    ASSERT_NE(started, names.end());
    EXPECT_EQ(std::find(names.begin(), started, "Update"), started) << "no frame before the start";
    // Every frame raises Update and then LateUpdate, 120 times, before the finish.
    int updates = 0, lates = 0;
    for (size_t i = static_cast<size_t>(started - names.begin()) + 1; i + 1 < names.size(); ++i) {
        if (names[i] == "Update") {
            ++updates;
            // At the third Update, updates is 3 and lates must be 2.
            EXPECT_EQ(lates, updates - 1) << "Update twice without LateUpdate at line " << i;
        }
        if (names[i] == "LateUpdate") ++lates;
    }
    EXPECT_EQ(updates, 120);
    // Catches a missing LateUpdate after the last Update, which no later Update would reveal.
    EXPECT_EQ(lates, 120);
    EXPECT_EQ(names.back(), "ApplicationFinished");
    // Frame numbers never go backwards.
    int64_t last = 0;
    for (auto& j : r.trace) {
        EXPECT_GE(j["frame"].get<int64_t>(), last);
        last = j["frame"].get<int64_t>();
    }
}

TEST(CommandLine, BadFlagsExitTwoWithOneLine) {
    const char* cases[] = {"--no-such-flag", "--frames -3", "--window 12", "--window 99999x10",
                           "--input /no/such/file", "--seed banana"};
    for (const char* c : cases) {
        auto r = RunGame(std::string("--headless ") + c, false, "badflag");
        EXPECT_EQ(r.exitCode, 2) << c << ": " << r.output;
        EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << c << ": " << r.output;
    }
}

TEST(CommandLine, MalformedInputScriptNamesItsLine) {
    std::string path = testing_support::TempPath("bad.input");
    {
        // The inner scope closes the file, so its text is flushed before the game starts.
        std::ofstream f(path);
        f << "10 down 5 5\n11 up five 5\n";
    }
    auto r = RunGame("--headless --frames 10 --input '" + path + "'", false, "badinput");
    EXPECT_EQ(r.exitCode, 2) << r.output;
    EXPECT_NE(r.output.find("bad.input:2"), std::string::npos) << r.output;
}

TEST(CommandLine, WindowWithoutDisplayFailsInOneLine) {
    // Unsetting SDL_VIDEODRIVER too keeps an inherited driver choice from opening a window without
    // a display.
    auto r = RunGame("--frames 5", false, "nodisplay", "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ");
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("no display"), std::string::npos) << r.output;
}

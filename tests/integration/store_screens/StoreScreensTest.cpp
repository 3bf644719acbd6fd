// Screenshots of the store and of a race after a purchase, taken by the game itself
// (--screenshot) in a headless run and in a window under Xvfb, then measured: the three
// tile looks are on screen, the roulette's flash shows, and the bought pole's colours
// are on the course.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "tests/integration/RunGame.hpp"
#include "tests/screens/ImageStats.hpp"
#include "tests/screens/PngImage.hpp"
#include "tests/screens/XvfbServer.hpp"

using leapline::test::Image;
using leapline::test::Rgb;

namespace {

// 540x960 window with the ad banner along the bottom. The showcase opens the store and later turns to the skins with the
// arrow; the purchase swipes across and back, buys, closes, races and vaults once.
const char* const showcaseScript = "100 down 95 500\n102 up 95 500\n150 down 497 590\n152 up 497 590\n";
const char* const buyScript =
    "100 down 95 500\n102 up 95 500\n"
    "130 down 400 590\n132 move 320 590\n134 move 240 590\n136 move 170 590\n138 up 150 590\n"
    "160 down 150 590\n162 move 230 590\n164 move 310 590\n166 move 380 590\n168 up 400 590\n"
    "190 down 270 840\n192 up 270 840\n"
    "380 down 52 52\n382 up 52 52\n"
    "420 down 270 700\n422 up 270 700\n470 down 270 700\n515 up 270 700\n";
// The roulette's fifth flash, and a moment of the race after the first vault.
constexpr int rouletteFrame = 252, raceFrame = 510;

// Owned: poles 9, 12, 15 (15 chosen) and skins 0, 3, 5 (5 chosen); or just coins.
const char* const showcaseSave =
    R"({"format": "leapline preferences", "version": 1, "ints": {"values.currency": 2345,
        "item.cell.state.12": 2, "item.cell.state.15": 2, "store.selected.itemStick": 15,
        "item.cell.state.3": 2, "item.cell.state.5": 2, "store.selected.itemSkin": 5}, "floats": {}, "strings": {}})";
const char* const buySave =
    R"({"format": "leapline preferences", "version": 1, "ints": {"values.currency": 600}, "floats": {}, "strings": {}})";

std::string Write(const std::string& name, const std::string& text) {
    std::string path = testing_support::TempPath(name);
    std::ofstream(path) << text;
    return path;
}

// One screenshot of a run: a fresh save, the script, the frame.
Image Shoot(const std::string& tag, const std::string& mode, const char* save, const char* script, int frame,
            std::string* trace = nullptr) {
    std::string name = "store." + tag + "." + mode;
    std::string dir = testing_support::TempPath(name + ".data");
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::ofstream(dir + "/preferences.json") << save;
    std::string input = Write(name + ".input", script);
    std::string png = testing_support::TempPath(name + ".png");
    std::filesystem::remove(png);
    std::string args = (mode == "offscreen" ? "--headless " : "--window 540x960 ") + std::string("--ads on --seed 3 --frames ") +
                       std::to_string(frame + 3) + " --input '" + input + "' --screenshot '" + png + "' --at " +
                       std::to_string(frame);
    auto r = testing_support::RunGame(args, trace != nullptr, name);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    if (trace)
        for (const auto& j : r.trace)
            if (j["event"] == "StoreItemSelected") *trace = j["args"][0];
    Image img = leapline::test::LoadPng(png);
    if (img.width == 0) ADD_FAILURE() << "no screenshot " << png << ": " << r.output;
    return img;
}

bool Selected(Rgb c) { return c.g > 0.7f && c.r < 0.55f && c.b < 0.6f; }  // the green tile
bool Owned(Rgb c) { return c.r > 0.9f && c.g > 0.88f && c.b > 0.8f; }     // the cream tile
bool Locked(Rgb c) { return c.b > c.r + 0.12f && c.r < 0.45f && c.luma() < 0.45f; }
bool Flash(Rgb c) { return c.r > 0.9f && c.g > 0.8f && c.b < 0.65f; }

// The tiles' panel in the lower half of the screen.
void ExpectTileLooks(const Image& img, const std::string& what) {
    const float x0 = 0.2f, y0 = 0.44f, x1 = 0.8f, y1 = 0.79f;
    EXPECT_GT(img.Share(x0, y0, x1, y1, Selected), 0.01f) << what << ": no selected tile";
    EXPECT_GT(img.Share(x0, y0, x1, y1, Owned), 0.02f) << what << ": no owned tile";
    EXPECT_GT(img.Share(x0, y0, x1, y1, Locked), 0.1f) << what << ": no locked tile";
    // The icons: something other than the three tile colours and the panel inside tiles.
    EXPECT_GT(img.Share(x0, y0, x1, y1, [](Rgb c) { return !Owned(c) && !Locked(c) && !Selected(c) && c.luma() > 0.2f; }),
              0.02f)
        << what << ": tiles without icons";
}

// The same script `frames` later: a window under Xvfb runs faster than 60 frames a second,
// so its loading screen lasts more frames than a headless one.
std::string Later(const char* script, int frames) {
    std::istringstream in(script);
    std::string out, line;
    while (std::getline(in, line)) {
        size_t space = line.find(' ');
        out += std::to_string(std::stoi(line.substr(0, space)) + frames) + line.substr(space) + "\n";
    }
    return out;
}

void ShootAll(const std::string& mode) {
    const int wait = mode == "offscreen" ? 0 : 300;
    const std::string showcase = Later(showcaseScript, wait);
    Image sticks = Shoot("sticks", mode, showcaseSave, showcase.c_str(), 140 + wait);
    ExpectTileLooks(sticks, mode + " sticks");
    // The racer stands on the stage above the tiles.
    EXPECT_GT(sticks.Share(0.35f, 0.12f, 0.65f, 0.4f, [](Rgb c) { return c.b < 0.75f || c.r > 0.8f; }), 0.1f)
        << "no racer on the stage";

    Image skins = Shoot("skins", mode, showcaseSave, showcase.c_str(), 180 + wait);
    ExpectTileLooks(skins, mode + " skins");
    // The roulette and the race depend on frame timing, which only headless runs repeat.
    if (mode != "offscreen") return;

    Image roulette = Shoot("roulette", mode, buySave, buyScript, rouletteFrame);
    // The coins are spent: the random-unlock button has gone grey.
    EXPECT_LT(roulette.Share(0.25f, 0.85f, 0.75f, 0.9f, Selected), 0.02f) << mode << ": the button is still green";
    // A window's frames take their real time, so only the headless run lands on a flash.
    if (mode == "offscreen") {
        EXPECT_GT(roulette.Share(0.2f, 0.44f, 0.8f, 0.79f, Flash), 0.003f) << mode << ": no roulette flash";
    }

    std::string bought;
    Image race = Shoot("race", mode, buySave, buyScript, raceFrame, &bought);
    EXPECT_GT(race.LumaDeviation(), 0.05f) << mode << ": a flat race picture";
    // The race HUD's place pill in the top left.
    EXPECT_GT(race.Share(0.04f, 0.11f, 0.25f, 0.17f, Locked), 0.3f) << mode << ": no race HUD";
    if (mode != "offscreen") return;
    // Headless runs repeat exactly (a window's do not): this seed's roulette picks the rainbow pole, which lies
    // on the warm track after the vault, the only cool colours there.
    EXPECT_EQ(bought, "Stick 17");
    EXPECT_GT(race.Share(0.5f, 0.55f, 0.72f, 0.9f, [](Rgb c) { return c.b > c.r + 0.15f; }), 0.001f)
        << "the bought pole is not on the course";
}

TEST(StoreScreens, Offscreen) { ShootAll("offscreen"); }

TEST(StoreScreens, UnderXvfb) {
    leapline::test::XvfbServer xvfb;
    if (!xvfb.running()) GTEST_SKIP() << "no Xvfb here";
    ShootAll("xvfb");
}

}  // namespace

// The coin counter on the finish screen must never sit over the standings' coin figures:
// first while the table pays the places in the middle of the screen, then once it has
// moved up for the lucky box. Measured on the game's own headless screenshots.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/integration/RunGame.hpp"
#include "tests/screens/ImageStats.hpp"
#include "tests/screens/PngImage.hpp"

using leapline::test::Image;
using leapline::test::Rgb;

namespace {

// The built-in player wins the first level with this seed, so every row pays coins.
constexpr int seed = 3;

// Every run starts from a fresh save: the first level, no coins yet.
testing_support::GameRun RunFresh(const std::string& args, bool withTrace, const std::string& tag) {
    std::filesystem::remove_all(testing_support::TempPath(tag + ".data"));
    return testing_support::RunGame("--headless --ads off --autoplay --seed " + std::to_string(seed) + " " + args, withTrace,
                                    tag);
}

Image Shoot(int frame, const std::string& tag) {
    const std::string png = testing_support::TempPath("finish.counter." + tag + ".png");
    std::filesystem::remove(png);
    auto r = RunFresh("--frames " + std::to_string(frame + 2) + " --screenshot '" + png + "' --at " + std::to_string(frame), false,
                      "finish.counter." + tag);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    Image img = leapline::test::LoadPng(png);
    if (img.width == 0) ADD_FAILURE() << "no screenshot " << png << ": " << r.output;
    return img;
}

// The counter's brown pill on the finish screen (its authored colour over the darkened course).
bool CounterPill(Rgb c) {
    // Blue above 0.08 keeps out the figures' own brown outline, which has none.
    return c.r > 0.38f && c.r < 0.52f && c.g > 0.18f && c.g < 0.29f && c.b > 0.08f && c.b < 0.18f;
}
// The figures' gold digits.
bool Gold(Rgb c) { return c.r > 0.8f && c.g > 0.6f && c.b < 0.4f; }

// Each row's coin figure, right of its coin icon, as fractions of the 540x960 picture,
// with the table at the height of its first row.
void ExpectFiguresUncovered(const Image& img, float firstRowY, const std::string& when) {
    const float rowStep = 0.0565f, halfRow = 0.02f, x0 = 0.74f, x1 = 0.9f;
    for (int row = 0; row < 4; ++row) {
        const float y = firstRowY + rowStep * float(row);
        EXPECT_LT(img.Share(x0, y - halfRow, x1, y + halfRow, CounterPill), 0.01f)
            << when << ": the coin counter covers row " << row + 1 << "'s coins";
        EXPECT_GT(img.Share(x0, y - halfRow, x1, y + halfRow, Gold), 0.02f)
            << when << ": no coin figure in row " << row + 1;
    }
}

}  // namespace

TEST(FinishCounter, NeverCoversTheStandingsCoinsOffscreen) {
    auto traced = RunFresh("--frames 2600", true, "finish.counter.race");
    ASSERT_EQ(traced.exitCode, 0) << traced.output;
    const int at = testing_support::Find(traced, "FinishState");
    ASSERT_GE(at, 0) << "the race did not reach the finish screen";
    const int finish = int(testing_support::FrameAt(traced, at));

    // Two and a half seconds in: the places are paid, the table still in the middle.
    Image paying = Shoot(finish + 150, "paying");
    ASSERT_EQ(paying.width, 540);
    ExpectFiguresUncovered(paying, 0.415f, "while the places are paid");
    // Seven seconds in: the table has moved up over the lucky box.
    Image moved = Shoot(finish + 420, "moved");
    ExpectFiguresUncovered(moved, 0.195f, "once the table has moved up");
}

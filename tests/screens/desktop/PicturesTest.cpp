// F12 pictures and clip frames from offscreen runs of the game.
#include <gtest/gtest.h>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/screens/Artefacts.hpp"

namespace {

namespace fs = std::filesystem;

using leapline::test::Artefact;

// The shell runs the line, so an assignment in `env` holds for this one game process and callers
// must single-quote paths in `args`. The result is the exit code, or -1 when the shell was ended
// by a signal or could not be started.
int RunLeapline(const std::string& env, const std::string& args) {
    const std::string cmd = env + " '" + std::string(LEAPLINE_BINARY) + "' --headless --ads off " + args + " >/dev/null 2>&1";
    int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Mean brightness (0..1) of a rectangle given in fractions of the picture.
double Luma(const std::string& png, double x0, double y0, double x1, double y1, int* width = nullptr) {
    int w = 0, h = 0, n = 0;
    // The last argument makes stb deliver three bytes a pixel whatever the file holds, so the step
    // of 3 below fits; `n` merely receives the file's own channel count.
    unsigned char* px = stbi_load(png.c_str(), &w, &h, &n, 3);
    if (!px) return -1;
    if (width) *width = w;
    double sum = 0;
    int count = 0;
    for (int y = int(y0 * h); y < int(y1 * h); ++y)
        for (int x = int(x0 * w); x < int(x1 * w); ++x, ++count) {
            const unsigned char* p = px + (size_t(y) * size_t(w) + size_t(x)) * 3;
            sum += (0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2]) / 255.0;
        }
    stbi_image_free(px);
    // A rectangle that covers no pixel gives -1, like an unreadable file, instead of dividing by
    // zero.
    return count ? sum / count : -1;
}

TEST(Pictures, F12SavesThePictureIntoThePicturesFolderAndSaysSoOnScreen) {
    const std::string pictures = Artefact("pictures.xdg"), data = Artefact("pictures.data"), script = Artefact("f12.input"),
                      shot = Artefact("pictures-f12-notice.png");
    // Pictures left by an earlier run would break the count of exactly one below.
    fs::remove_all(pictures);
    fs::remove_all(data);
    // The temporary stream closes at the end of this statement, so the script is on disk before
    // the game starts. F12 falls on frame 150 and the screenshot on frame 170, 20 frames later.
    std::ofstream(script) << "150 key F12\n";
    ASSERT_EQ(RunLeapline("XDG_PICTURES_DIR='" + pictures + "'", "--seed 1 --frames 200 --data-dir '" + data + "' --input '" + script +
                                                                     "' --screenshot '" + shot + "' --at 170"),
              0);
    std::vector<fs::path> saved;
    // Iterating a folder that does not exist throws; with this check the size assertion reports it
    // instead.
    if (fs::is_directory(pictures + "/Leapline"))
        for (const auto& e : fs::directory_iterator(pictures + "/Leapline")) saved.push_back(e.path());
    ASSERT_EQ(saved.size(), 1u) << "one picture in the pictures folder's Leapline folder";
    EXPECT_EQ(saved[0].filename().string().rfind("leapline-", 0), 0u) << saved[0];
    EXPECT_EQ(saved[0].extension(), ".png");
    // The notice is a dark pill at the top of the screen a few frames later; the picture
    // itself was taken before it showed.
    int width = 0;
    // Left, top, right and bottom as fractions: at a width of 540 this covers columns 162 to 377.
    const double noticeArea[] = {0.3, 0.025, 0.7, 0.075};
    const double inPicture = Luma(saved[0].string(), noticeArea[0], noticeArea[1], noticeArea[2], noticeArea[3], &width);
    const double onScreen = Luma(shot, noticeArea[0], noticeArea[1], noticeArea[2], noticeArea[3]);
    EXPECT_EQ(width, 540);
    EXPECT_GT(inPicture, 0.6) << "the picture shows the sky there";
    // The limit follows the picture's own brightness: with 0.8 there, the screen must be below
    // 0.6.
    EXPECT_LT(onScreen, inPicture - 0.2) << "no notice on screen after F12";
}

TEST(Pictures, RecordFramesWritesTheNumberedRangeAndRefusesABackwardOne) {
    const std::string dir = Artefact("clip.frames");
    fs::remove_all(dir);
    ASSERT_EQ(RunLeapline("", "--seed 1 --frames 40 --data-dir '" + Artefact("clip.data") + "' --record-frames '" + dir +
                                  "' --from 30 --to 33"),
              0);
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    // Directory order is unspecified; the zero-padded numbers make name order the same as frame
    // order.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"frame-000030.png", "frame-000031.png", "frame-000032.png", "frame-000033.png"}));
    // A range that runs backwards exits with 2, unlike the 1 for a range beyond the last frame.
    EXPECT_EQ(RunLeapline("", "--frames 5 --record-frames '" + dir + "' --from 9 --to 3"), 2);
    // A range the run never reaches is an error, not an empty success.
    EXPECT_EQ(RunLeapline("", "--frames 5 --record-frames '" + dir + "' --from 50"), 1);
}

}  // namespace

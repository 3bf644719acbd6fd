// The README shows the game as it is: its pictures, made again by the same tool from the
// game's own seeded offscreen runs, must match the committed ones cell by cell. After a
// change to the look, run tools/docs/readme_pictures.py and commit docs/readme/.
#include <gtest/gtest.h>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    bool Load(const std::string& path) {
        int n = 0;
        unsigned char* px = stbi_load(path.c_str(), &width, &height, &n, 3);
        if (!px) return false;
        rgb.assign(px, px + size_t(width) * size_t(height) * 3);
        stbi_image_free(px);
        return true;
    }
    // Mean colour (0..1) of grid cell (cx, cy) of a `cells` x `cells` grid.
    std::array<double, 3> Cell(int cx, int cy, int cells) const {
        std::array<double, 3> sum{0, 0, 0};
        int x0 = cx * width / cells, x1 = (cx + 1) * width / cells, y0 = cy * height / cells, y1 = (cy + 1) * height / cells;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                for (int c = 0; c < 3; ++c) sum[size_t(c)] += rgb[(size_t(y) * size_t(width) + size_t(x)) * 3 + size_t(c)];
        const double n = double((x1 - x0) * (y1 - y0)) * 255.0;
        return {sum[0] / n, sum[1] / n, sum[2] / n};
    }
};

TEST(ReadmePictures, FreshRunsMatchTheCommittedPictures) {
    const std::string source = LEAPLINE_SOURCE_DIR, fresh = std::string(LEAPLINE_TEST_OUTPUT_DIR) + "/readme";
    fs::remove_all(fresh);
    const std::string cmd = "python3 '" + source + "/tools/docs/readme_pictures.py' --binary '" + LEAPLINE_BINARY +
                            "' --out '" + fresh + "' >/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    const char* names[] = {"vault-1-plant", "vault-2-bend", "vault-3-flight", "vault-4-landing", "finish", "store"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        Picture committed, made;
        ASSERT_TRUE(committed.Load(source + "/docs/readme/" + name + ".png")) << "missing in docs/readme";
        ASSERT_TRUE(made.Load(fresh + "/" + name + ".png"));
        ASSERT_EQ(made.width, committed.width);
        ASSERT_EQ(made.height, committed.height);
        // A 12x12 grid of mean colours: a moved HUD piece, another scene or a blank frame
        // changes many cells; a few changed pixels change none.
        const int cells = 12;
        int off = 0;
        double worst = 0;
        for (int cy = 0; cy < cells; ++cy)
            for (int cx = 0; cx < cells; ++cx) {
                auto a = made.Cell(cx, cy, cells), b = committed.Cell(cx, cy, cells);
                double d = std::max({std::abs(a[0] - b[0]), std::abs(a[1] - b[1]), std::abs(a[2] - b[2])});
                worst = std::max(worst, d);
                off += d > 0.06 ? 1 : 0;
            }
        EXPECT_LE(off, 3) << off << " of " << cells * cells << " cells differ (worst by " << worst
                          << "): the game looks different now; run tools/docs/readme_pictures.py and commit docs/readme/";
    }
}

}  // namespace

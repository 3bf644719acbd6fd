// Level packs of our own that cannot be raced stop the game before its first frame,
// with one line naming the file at fault.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>

#include "tests/integration/RunGame.hpp"

namespace {

namespace fs = std::filesystem;
using testing_support::RunGame;

// A copy of the shipped assets with one file rewritten by `edit`.
fs::path PackWith(const std::string& tag, const std::string& file, const std::function<std::string(std::string)>& edit) {
    fs::path root = testing_support::TempPath(tag + ".assets");
    // Clears a copy left by a run that stopped early, since fs::copy throws on files that already
    // exist.
    fs::remove_all(root);
    fs::copy(LEAPLINE_TEST_ASSETS_DIR, root, fs::copy_options::recursive);
    std::stringstream text;
    text << std::ifstream(root / file).rdbuf();
    // The old text is already held in memory here; opening with trunc empties the file, so reading
    // has to come first.
    std::ofstream(root / file, std::ios::trunc) << edit(text.str());
    return root;
}

TEST(MalformedLevels, FailAtLoadWithOneLineNamingTheFile) {
    struct Case {
        const char* tag;
        const char* file;
        std::function<std::string(std::string)> edit;
        // A fragment the output must contain besides the file's path; the rest of the wording is
        // left free.
        const char* says;
    };
    const Case cases[] = {
        {"emptylevel", "GenerationData/Levels/level.05.yaml",
         [](std::string) { return std::string("data: []\ntribune: Tribune.Stands\n"); }, "lists no blocks"},
        {"unknownclass", "GenerationData/Blocks/Block.Hazard.Axes.yaml",
         [](std::string s) {
             // Renames the first match alone, so a single unknown class is enough to stop the
             // load. Without a match the text comes back unchanged and the pack would not be
             // broken at all.
             return std::regex_replace(s, std::regex("Generation\\.Axe,"), "Generation.Axle,",
                                       std::regex_constants::format_first_only);
         },
         "Vantor.Application.Generation.Axle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        fs::path pack = PackWith(c.tag, c.file, c.edit);
        // The trace is switched on to show that no race began; a run that stops before writing any
        // leaves it empty, which passes too.
        auto r = RunGame("--headless --frames 30 --assets '" + pack.string() + "'", true, c.tag);
        EXPECT_NE(r.exitCode, 0) << r.output;
        EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
        EXPECT_NE(r.output.find(c.file), std::string::npos) << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
        EXPECT_TRUE(r.trace.empty() || std::none_of(r.trace.begin(), r.trace.end(), [](const auto& j) {
                        return j["event"] == "GameState";
                    }))
            << "no race starts";
        // Each pack is a full copy of the assets under its own tag. The checks above are EXPECTs,
        // so a failing one still reaches this removal.
        fs::remove_all(pack);
    }
}

}  // namespace

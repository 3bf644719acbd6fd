// Bad input as a player, a modder or a script writer makes it: damaged saves, broken
// assets, bad input scripts and bad flags. Each gets one plain line naming the file and
// field to fix; a damaged save is set aside and the game goes on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "RunGame.hpp"

namespace fs = std::filesystem;
using testing_support::RunGame;
using testing_support::TempPath;

namespace {

// Parent folders are created first because an ofstream does not make them; an existing file is
// overwritten. Binary mode keeps the bytes exactly as the case gives them.
void Write(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// A file that cannot be opened reads as an empty string.
std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Counts newline characters, so text after the last newline does not add a line: "a\nb" gives 1.
int Lines(const std::string& output) { return static_cast<int>(std::count(output.begin(), output.end(), '\n')); }

// A copy of the assets with one file replaced; returns the root and its label prefix.
fs::path BrokenAssets(const std::string& tag, const std::string& file, const std::string& text) {
    fs::path root = TempPath(tag + ".assets");
    // Cases share one tag, so the previous case's tree has to go first: fs::copy throws on files
    // that already exist, and an old broken file would spoil the next case.
    fs::remove_all(root);
    fs::copy(LEAPLINE_TEST_ASSETS_DIR, root, fs::copy_options::recursive);
    Write(root / file, text);
    return root;
}

int LineOf(const std::string& text, const std::string& key) {
    size_t at = text.find("\n" + key + ":");
    return at == std::string::npos ? 0 : 2 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n'));
}

}  // namespace

TEST(MalformedInput, FlagsGetOnePlainLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"--frames -1", "leapline: --frames: '-1' is outside 0 to 9223372036854775807 (see --help)"},
        {"--frames abc", "leapline: --frames: 'abc' is not a whole number (see --help)"},
        {"--frames 99999999999999999999", "leapline: --frames: '99999999999999999999' is outside 0 to 9223372036854775807 (see --help)"},
        {"--level 0", "leapline: --level: '0' is outside 1 to 1000000 (see --help)"},
        {"--level 2.5", "leapline: --level: '2.5' is not a whole number (see --help)"},
        {"--seed -1", "leapline: --seed: '-1' is outside 0 to 18446744073709551615 (see --help)"},
        {"--at x --screenshot s.png", "leapline: --at: 'x' is not a whole number (see --help)"},
    };
    for (auto& [flags, expected] : cases) {
        auto r = RunGame(std::string("--headless ") + flags, false, "badflag");
        EXPECT_EQ(r.exitCode, 2) << flags;
        // The output holds stderr as well, so comparing all of it also fails on any extra line.
        EXPECT_EQ(r.output, std::string(expected) + "\n") << flags;
    }
}

TEST(MalformedInput, InputScriptsAreRefusedAtTheirLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"10 down 5 5\n11 key Esc\n", ":2: unknown key 'Esc' (keys: Escape, Return, Space, Tab, Backspace, Up, Down, Left, Right, A-Z, 0-9, F1-F12)"},
        {"10 down nan 5\n", ":1: X and Y must be finite numbers, got 'nan' and '5'"},
        {"10 move 5 -inf\n", ":1: X and Y must be finite numbers, got '5' and '-inf'"},
        {"10 down 5 5\nsoon up 5 5\n", ":2: 'soon' is not a frame number"},
        {"# leapline input: seed=4 level=0\n", ":1: header: bad level '0'"},
        {"# leapline input: speed=2\n", ":1: header: unknown field 'speed'"},
        {"5 dt 0\n", ":1: a dt line takes the frame's length in seconds (above 0, at most 1)"},
    };
    // Every script error ends with this same reminder of the line forms, so the table holds just
    // the part that differs, starting at the line number.
    const std::string tail =
        " (expected 'FRAME down|up|move X Y', 'FRAME key NAME', 'FRAME focus lost|gained', 'FRAME window minimised|restored', 'FRAME dt SECONDS' or 'FRAME quit')\n";
    for (auto& [text, expected] : cases) {
        std::string path = TempPath("bad.script.input");
        Write(path, text);
        // The run is limited to 10 frames, yet the first case expects a complaint about a line for
        // frame 11: a script has to be refused when it is read, not when its frame comes up.
        auto r = RunGame("--headless --frames 10 --input '" + path + "'", false, "badscript");
        EXPECT_EQ(r.exitCode, 2) << text;
        EXPECT_EQ(r.output, "leapline: --input: " + path + expected + tail) << text;
    }
}

TEST(MalformedInput, BrokenAssetsStopTheStartNamingFileAndKey) {
    const std::string settingsFile = "Settings/settings.application.yaml";
    const std::string settings = Read(fs::path(LEAPLINE_TEST_ASSETS_DIR) / settingsFile);
    // Swaps the rest of the key's line for the new value and keeps the newlines on both sides, so
    // line numbers stay as they were and LineOf on the unbroken text still gives the line to
    // expect. The key must be in the file, below its first line.
    auto withValue = [&](const std::string& key, const std::string& value) {
        size_t at = settings.find("\n" + key + ":");
        size_t end = settings.find('\n', at + 1);
        return settings.substr(0, at + 1) + key + ": " + value + settings.substr(end);
    };
    // Messages name an asset by the last folder of its root plus the relative path, so this has to
    // match the "broken" tag given to BrokenAssets below.
    const std::string label = "broken.assets/";
    const struct {
        std::string file, text, expected;
    } cases[] = {
        {settingsFile, withValue("characterDoubleJumpForceZ", "1e9"),
         label + settingsFile + ":" + std::to_string(LineOf(settings, "characterDoubleJumpForceZ")) +
             ": key 'characterDoubleJumpForceZ': expected a value from 0 to 5, got '1e9'"},
        {settingsFile, withValue("characterGravity", ".nan"),
         label + settingsFile + ":" + std::to_string(LineOf(settings, "characterGravity")) +
             ": key 'characterGravity': expected a finite number, got '.nan'"},
        {settingsFile, "",
         "Settings of type Vantor.Application.Settings.Application are not found: no file in the resource folder "
         "Settings has 'class: Vantor.Application.Settings.Application'; " +
             label + settingsFile + " is empty."},
        {"Templates/Misc/typo.yaml", "name: typo\ncomponents:\n  - class: Vantor.Application.Generation.SawBigg\n",
         label + "Templates/Misc/typo.yaml:3: object 'typo': component class 'Vantor.Application.Generation.SawBigg' is not registered"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file + ": " + c.text.substr(0, 40));
        fs::path root = BrokenAssets("broken", c.file, c.text);
        auto r = RunGame("--headless --frames 5 --assets '" + root.string() + "'", false, "badasset");
        // Broken assets end the run with status 1, while bad flags and scripts end it with 2.
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.output, "leapline: " + c.expected + "\n");
    }
}

// A damaged save is moved aside with one line giving the reason, and the game runs on.
TEST(MalformedInput, DamagedSavesAreSetAsideAndTheGameGoesOn) {
    // 409600 opening brackets and none closed: the expected reason is the depth limit, not the
    // missing ends.
    const std::string deep(400 * 1024, '[');
    const struct {
        const char* what;
        std::string bytes;
        std::string reason;  // after "<file>"
    } cases[] = {
        {"nested brackets", deep, ":1: nested deeper than 64 levels"},
        {"empty", "", ": the file is empty"},
        {"not ours", R"({"version": 1})", ":1: key 'format': missing required key"},
        {"too big a level", R"({"format": "leapline preferences", "version": 1, "ints": {"values.level": 99999999999}})",
         ":1: key 'ints.values.level': integer 99999999999 is out of range"},
        {"folder", "", ": is a folder, not a file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // RunGame derives its data folder from the tag, so this name must stay "damaged" plus
        // ".data" for the game to find the planted save. Clearing it drops what the case before
        // left there.
        fs::path data = TempPath("damaged.data");
        fs::remove_all(data);
        fs::path file = data / "preferences.json";
        // Here a directory takes the place of the save file, so the row's bytes go unused.
        if (std::string(c.what) == "folder")
            fs::create_directories(file);
        else
            Write(file, c.bytes);
        auto r = RunGame("--headless --frames 30", false, "damaged");
        EXPECT_EQ(r.exitCode, 0) << r.output;
        // The name of the moved file goes on after ".damaged-" with a part the test does not fix,
        // so the output is matched by its beginning alone; the line count below then rules out
        // further messages.
        std::string head = "leapline: error: preferences file " + file.string() + " is damaged (" + file.string() + c.reason +
                           "); moved it to " + file.string() + ".damaged-";
        EXPECT_EQ(r.output.rfind(head, 0), 0u) << r.output;
        EXPECT_EQ(Lines(r.output), 1) << r.output;
    }
}

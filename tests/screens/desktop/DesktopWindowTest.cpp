#include <gtest/gtest.h>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <thread>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "tests/screens/XvfbServer.hpp"

#include "tests/screens/Artefacts.hpp"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using leapline::test::Artefact;

std::string Shell(const std::string& cmd) {
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[256];
        while (fgets(buf, sizeof buf, p)) out += buf;
        pclose(p);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
}

// The game in a window, run to its end on a thread of its own.
class WindowedGame {
public:
    explicit WindowedGame(const std::string& args, const std::string& env = "") {
        thread_ = std::thread([this, args, env] {
            exitCode_ = std::system((env + std::string(LEAPLINE_BINARY) + " " + args + " >/dev/null 2>&1").c_str());
        });
    }
    int Wait() {
        if (thread_.joinable()) thread_.join();
        return exitCode_;
    }
    ~WindowedGame() { Wait(); }

private:
    std::thread thread_;
    int exitCode_ = -1;
};

// "X,Y WxH" of the game's window, waiting for it to appear.
std::string Geometry() {
    std::string out = Shell("timeout 20 xdotool search --sync --name '^Leapline$' getwindowgeometry %1");
    std::smatch m;
    static const std::regex re(R"(Position: (-?\d+),(-?\d+)[\s\S]*Geometry: (\d+)x(\d+))");
    if (!std::regex_search(out, m, re)) return "no window: " + out;
    return m[1].str() + "," + m[2].str() + " " + m[3].str() + "x" + m[4].str();
}

nlohmann::json Preferences(const std::string& dataDir) {
    std::ifstream in(dataDir + "/preferences.json");
    if (!in) return {};
    return nlohmann::json::parse(in, nullptr, false);
}

// A save whose player already answered the privacy question, so the first start shows
// the menu rather than the question.
void SeedSave(const std::string& dataDir) {
    fs::remove_all(dataDir);
    fs::create_directories(dataDir);
    std::ofstream(dataDir + "/preferences.json")
        << R"({"format": "leapline preferences", "version": 1, "ints": {"publisher.consent": 1}})";
}

// Waits until the save on disk says what `holds` asks for.
bool SavedSoon(const std::string& dataDir, const std::function<bool(const nlohmann::json&)>& holds) {
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (std::chrono::steady_clock::now() < deadline) {
        nlohmann::json prefs = Preferences(dataDir);
        if (prefs.is_object() && holds(prefs["ints"])) return true;
        std::this_thread::sleep_for(100ms);
    }
    return false;
}

// Ends the running game the hard way, as a crash or a kill from outside would.
void KillGame() {
    const std::string pid = Shell("xdotool search --name '^Leapline$' getwindowpid %1");
    if (!pid.empty()) kill(std::stoi(pid), SIGKILL);
}

// A small window manager on the test's display: without one, X has nobody to make a
// window full screen.
class WindowManager {
public:
    WindowManager() {
        pid_ = fork();
        if (pid_ == 0) {
            int devnull = open("/dev/null", O_WRONLY);
            if (devnull >= 0) {
                dup2(devnull, 1);
                dup2(devnull, 2);
            }
            // evilwm's default font is an alias a bare X font path lacks; "fixed" is always there.
            execlp("evilwm", "evilwm", "-fn", "fixed", static_cast<char*>(nullptr));
            _exit(127);
        }
        std::this_thread::sleep_for(500ms);
        int status = 0;
        if (pid_ > 0 && waitpid(pid_, &status, WNOHANG) != 0) pid_ = -1;  // it did not stay up
    }
    ~WindowManager() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    bool running() const { return pid_ > 0; }

private:
    pid_t pid_ = -1;
};

class DesktopWindow : public ::testing::Test {
protected:
    void SetUp() override {
        xvfb_ = std::make_unique<leapline::test::XvfbServer>();
        if (!xvfb_->running()) GTEST_SKIP() << "no Xvfb here";
        if (Shell("command -v xdotool").empty()) GTEST_SKIP() << "no xdotool here";
    }
    std::unique_ptr<leapline::test::XvfbServer> xvfb_;
};

TEST_F(DesktopWindow, SizeCornerAndDisplayComeBackAtTheNextStart) {
    const std::string data = Artefact("desktop.window.data");
    fs::remove_all(data);
    {
        WindowedGame game("--window 600x900 --frames 400 --seed 1 --ads off --data-dir '" + data + "'");
        Shell("timeout 20 xdotool search --sync --name '^Leapline$' windowmove %1 120 40");
        ASSERT_EQ(game.Wait(), 0);
    }
    nlohmann::json prefs = Preferences(data);
    ASSERT_TRUE(prefs.is_object()) << "no save written";
    const std::string saved = prefs.dump();
    EXPECT_NE(saved.find("\"settings.window.x\":120"), std::string::npos) << saved;
    EXPECT_NE(saved.find("\"settings.window.width\":600"), std::string::npos) << saved;
    EXPECT_NE(saved.find("\"settings.window.fullscreen\":0"), std::string::npos) << saved;

    {
        // No size given: the remembered one, where it was.
        WindowedGame game("--frames 120 --seed 1 --ads off --data-dir '" + data + "'");
        EXPECT_EQ(Geometry(), "120,40 600x900");
        EXPECT_EQ(game.Wait(), 0);
    }
    {
        // The display it was on is gone: centred on the one there is.
        std::string text = Preferences(data).dump();
        text = std::regex_replace(text, std::regex(R"("settings\.window\.display":"[^"]*")"),
                                  R"("settings.window.display":"a display unplugged since")");
        std::ofstream(data + "/preferences.json") << text;
        WindowedGame game("--frames 120 --seed 1 --ads off --data-dir '" + data + "'");
        EXPECT_EQ(Geometry(), "340,62 600x900");
        EXPECT_EQ(game.Wait(), 0);
    }
}

// The window is saved once a change settles, not only when the game ends cleanly.
TEST_F(DesktopWindow, AKillAfterAResizeKeepsTheNewSize) {
    const std::string data = Artefact("desktop.window.kill.data");
    SeedSave(data);
    {
        WindowedGame game("--window 600x900 --frames 6000 --seed 1 --ads off --data-dir '" + data + "'");
        Shell("timeout 20 xdotool search --sync --name '^Leapline$' windowsize %1 500 800");
        EXPECT_TRUE(SavedSoon(data, [](const nlohmann::json& ints) {
            return ints.value("settings.window.width", 0) == 500 && ints.value("settings.window.height", 0) == 800;
        })) << Preferences(data).dump();
        KillGame();
        EXPECT_NE(game.Wait(), 0) << "the game was to be killed, not to end by itself";
    }
    WindowedGame game("--frames 120 --seed 1 --ads off --data-dir '" + data + "'");
    EXPECT_NE(Geometry().find(" 500x800"), std::string::npos);
    EXPECT_EQ(game.Wait(), 0);
}

TEST_F(DesktopWindow, FullScreenChosenWithF11ComesBackAfterAKill) {
    WindowManager wm;
    if (!wm.running()) GTEST_SKIP() << "no window manager (evilwm) here";
    const std::string data = Artefact("desktop.window.fullscreen.data");
    SeedSave(data);
    {
        WindowedGame game("--window 600x900 --frames 6000 --seed 1 --ads off --data-dir '" + data + "'");
        Shell("timeout 20 xdotool search --sync --name '^Leapline$' windowfocus %1 sleep 0.3 key F11");
        EXPECT_TRUE(SavedSoon(data, [](const nlohmann::json& ints) {
            return ints.value("settings.window.fullscreen", 0) == 1;
        })) << Preferences(data).dump();
        KillGame();
        EXPECT_NE(game.Wait(), 0);
    }
    {
        // No flag given: the stored choice opens the game full screen, on the whole screen.
        WindowedGame game("--frames 150 --seed 1 --ads off --data-dir '" + data + "'");
        EXPECT_EQ(Geometry(), "0,0 1280x1024");
        EXPECT_EQ(game.Wait(), 0);
    }
    // Full screen still keeps the windowed size to come back to.
    nlohmann::json ints = Preferences(data)["ints"];
    EXPECT_EQ(ints.value("settings.window.fullscreen", 0), 1);
    EXPECT_EQ(ints.value("settings.window.width", 0), 600);
    EXPECT_EQ(ints.value("settings.window.height", 0), 900);

    // Full screen from the very first start: the window to come back to is centred on
    // the 1280x1024 screen, not pushed into its corner.
    SeedSave(data);
    {
        WindowedGame game("--fullscreen --window 600x900 --frames 120 --seed 1 --ads off --data-dir '" + data + "'");
        EXPECT_EQ(game.Wait(), 0);
    }
    ints = Preferences(data)["ints"];
    EXPECT_EQ(ints.value("settings.window.x", 0), 340);
    EXPECT_EQ(ints.value("settings.window.y", 0), 62);
}

TEST_F(DesktopWindow, ALandscapeWindowLetterboxesThePortraitViewAndMapsClicksIntoIt) {
    const std::string data = Artefact("desktop.letterbox.data"), trace = Artefact("desktop.letterbox.trace.jsonl"),
                      shot = Artefact("desktop-letterbox.png");
    SeedSave(data);
    fs::remove(trace);
    fs::remove(shot);
    WindowedGame game("--window 1200x675 --frames 900 --seed 2 --ads off --data-dir '" + data + "' --trace '" + trace +
                      "' --screenshot '" + shot + "' --at 880");
    // The view is 380x675 in the middle (410 pixels of sky either side); the store button
    // sits at the view's left edge. Were clicks not mapped into the view, this spot would
    // be the middle of the course and start a race instead.
    auto seen = [&](const std::string& event) {
        std::ifstream in(trace);
        for (std::string line; std::getline(in, line);)
            if (line.find("\"event\":\"" + event + "\"") != std::string::npos) return true;
        return false;
    };
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (!seen("MenuState") && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(100ms);
    std::this_thread::sleep_for(1500ms);
    Shell("xdotool search --name '^Leapline$' windowfocus %1 sleep 0.2 mousemove --window %1 477 380 sleep 0.2 click 1");
    ASSERT_EQ(game.Wait(), 0);
    EXPECT_TRUE(seen("StoreState")) << "the click on the store button did not reach it";
    EXPECT_FALSE(seen("GameState")) << "the click went to the course behind the view";

    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(shot.c_str(), &w, &h, &n, 3);
    ASSERT_NE(px, nullptr) << "no screenshot";
    ASSERT_EQ(w, 1200);
    ASSERT_EQ(h, 675);
    auto at = [&](int x, int y) {
        const unsigned char* p = px + (size_t(y) * size_t(w) + size_t(x)) * 3;
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    // Both bars are one flat, bright sky colour; the view between them is a picture.
    const auto sky = at(5, 5);
    EXPECT_GT(sky[0] + sky[1] + sky[2], 300) << "the bars should be the sky, not black";
    int off = 0;
    for (int y = 0; y < h; y += 7)
        for (int x : {0, 200, 405, 795, 1000, 1199}) off += at(x, y) != sky ? 1 : 0;
    EXPECT_EQ(off, 0) << "the bars are not one flat colour";
    int varied = 0;
    for (int y = 0; y < h; y += 9)
        for (int x = 420; x < 780; x += 9) varied += at(x, y) != sky ? 1 : 0;
    EXPECT_GT(varied, 500) << "the view holds nothing";
    stbi_image_free(px);
}

TEST_F(DesktopWindow, TheMenuNamesTheControllerWhileOneIsPluggedIn) {
    const std::string shots[] = {Artefact("desktop-menu-hint.png"), Artefact("desktop-menu-hint-controller.png")};
    double green[2] = {0, 0};
    for (int pad = 0; pad < 2; ++pad) {
        const std::string data = Artefact("desktop.hint.data." + std::to_string(pad));
        SeedSave(data);
        fs::remove(shots[pad]);
        WindowedGame game("--window 540x960 --frames 260 --seed 1 --ads off --data-dir '" + data + "' --screenshot '" + shots[pad] + "'",
                          pad ? "LEAPLINE_VIRTUAL_CONTROLLER=1 " : "");
        ASSERT_EQ(game.Wait(), 0);
        int w = 0, h = 0, n = 0;
        unsigned char* px = stbi_load(shots[pad].c_str(), &w, &h, &n, 3);
        ASSERT_NE(px, nullptr);
        // The controller's (A) is drawn in its own green on the hint's dark pill.
        int hits = 0, count = 0;
        for (int y = int(h * 0.6); y < int(h * 0.75); ++y)
            for (int x = int(w * 0.15); x < int(w * 0.85); ++x, ++count) {
                const unsigned char* p = px + (size_t(y) * size_t(w) + size_t(x)) * 3;
                hits += (p[1] > 180 && p[0] < 150 && p[2] < 130) ? 1 : 0;
            }
        green[pad] = double(hits) / count;
        stbi_image_free(px);
    }
    EXPECT_LT(green[0], 0.0005) << "no controller: no (A) in the hint";
    EXPECT_GT(green[1], 0.002) << "a controller is plugged in: the hint names (A)";
}

// The loading screen's picture is on screen before the GL driver loads, wherever the
// view has the picture's shape (a letterboxed landscape window too); a taller view lays
// the screen out differently and waits for the first frame instead.
TEST_F(DesktopWindow, TheLoadingScreensPictureIsUpBeforeTheGlContextWhereTheViewHasItsShape) {
    const std::string data = Artefact("desktop.launch.data");
    const struct {
        const char* window;
        bool shown;
    } cases[] = {{"540x960", true}, {"1200x675", true}, {"540x1200", false}};
    for (const auto& c : cases) {
        SeedSave(data);
        const std::string out = Shell(std::string(LEAPLINE_BINARY) + " --bench --frames 3 --window " + c.window +
                                      " --seed 1 --data-dir '" + data + "' 2>&1");
        const size_t steps = out.find("bench start-up:");
        ASSERT_NE(steps, std::string::npos) << c.window << ": " << out;
        const std::string line = out.substr(steps, out.find('\n', steps) - steps);
        const size_t picture = line.find("launch picture"), context = line.find("window and GL context");
        ASSERT_NE(context, std::string::npos) << line;
        if (c.shown)
            EXPECT_LT(picture, context) << c.window << ": " << line;
        else
            EXPECT_EQ(picture, std::string::npos) << c.window << ": " << line;
    }
}

}  // namespace

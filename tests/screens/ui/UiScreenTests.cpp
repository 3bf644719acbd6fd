/*
 * Draws the demo HUD through the real window and render stack, then checks the pixels and the
 * pointer events that come out. HudWindow sets up platform, world, renderer and UI in dependency
 * order, and a Runner draws a few frames while an afterRender callback copies the screen into
 * Pixels. Checks then compare canvas rectangles, whose y points up, with pixel rows, which count
 * down from the top. Tests with a real window share one Xvfb server and skip when it is absent;
 * the offscreen ones need no display. The click test also drives the window from a second thread.
 */
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "DemoHud.hpp"
#include "tests/screens/RenderDemo.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/platform/Runner.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/RenderSystem.hpp"
#include "tests/screens/Artefacts.hpp"
#include "tests/screens/XvfbServer.hpp"

// Passed to posix_spawnp so that child programs see the same environment as the test.
extern char** environ;

using namespace engine;
using namespace std::chrono_literals;

namespace {

// The click test finds its window by this exact title, so the window options and the search must
// share it.
constexpr const char* kTitle = "Leapline UI test";
constexpr int kWidth = 540, kHeight = 960;

// Tries each directory of PATH in turn. For "/usr/bin:/bin" the first piece ends at 8, the next
// starts at 9 and ends at 13, and at = 14 then ends the loop. An unset PATH counts as not found.
bool OnPath(const char* program) {
    const char* path = std::getenv("PATH");
    if (!path) return false;
    std::string p = path;
    size_t at = 0;
    while (at <= p.size()) {
        size_t end = p.find(':', at);
        if (end == std::string::npos) end = p.size();
        std::string candidate = p.substr(at, end - at) + "/" + program;
        if (access(candidate.c_str(), X_OK) == 0) return true;
        at = end + 1;
    }
    return false;
}

// The argv entries point into args, which therefore has to outlive the spawn call; the closing
// null marks the end of the list. Returns -1 if the program cannot be started, otherwise a child
// that the caller must wait for.
pid_t Spawn(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    return pid;
}

// Blocks until the child ends, which also reaps it. A child killed by a signal gives -1, the same
// as one that never started.
int RunProgram(const std::vector<std::string>& args) {
    pid_t pid = Spawn(args);
    if (pid <= 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A private Xvfb for the whole suite, on whichever display it finds free.
std::unique_ptr<leapline::test::XvfbServer> g_xvfb;

// A load error marks the test as failed but does not stop it: the HUD is still built, in plain
// colours, and a screenshot can still be saved.
std::shared_ptr<SpriteAtlas> LoadAtlas() {
    try {
        return SpriteAtlas::Load(std::string(LEAPLINE_TEST_GENERATED_DIR) + "/Sprites");
    } catch (const std::exception& e) {
        ADD_FAILURE() << "no sprite atlas: " << e.what();
        return nullptr;
    }
}

struct Pixels {
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    // Row 0 is the top of the picture. There is no bounds check, so callers must pass coordinates
    // inside the image.
    const uint8_t* At(int x, int y) const { return &rgba[(size_t(y) * width + x) * 4]; }
    // Pixels of a canvas rectangle (drawable pixels, y up) that match `pred`.
    template <typename P>
    int Count(const Rect& r, P pred) const {
        int n = 0;
        // Flips y and clips to the image. With a height of 960, a rectangle from y 100 to 200
        // covers rows 760 to 859; one wholly outside the image counts 0.
        for (int y = std::max(0, int(float(height) - r.yMax())); y < std::min(height, int(float(height) - r.yMin())); ++y)
            for (int x = std::max(0, int(r.xMin())); x < std::min(width, int(r.xMax())); ++x)
                if (pred(At(x, y))) ++n;
        return n;
    }
};

bool White(const uint8_t* p) { return p[0] > 235 && p[1] > 235 && p[2] > 235; }
// The HUD's usual outline colour is about 41, 31, 77 in bytes, hence the higher limit for blue.
bool Dark(const uint8_t* p) { return p[0] < 90 && p[1] < 90 && p[2] < 110; }
// Green must lead red and blue by more than 40, so white letters and grey edges do not count.
bool Green(const uint8_t* p) { return p[1] > 150 && p[1] > p[0] + 40 && p[1] > p[2] + 40; }

// A window with a sky-blue camera and the HUD over it.
struct HudWindow {
    std::unique_ptr<Platform> platform;
    std::unique_ptr<World> world;
    std::unique_ptr<RenderSystem> render;
    std::unique_ptr<UiModule> ui;
    std::shared_ptr<SpriteAtlas> atlas;
    uiscreen::DemoHud hud;

    // Input state is static and would carry over from an earlier test, so it is reset first. The
    // UI module joins the world before the HUD is built, and the closing Layout makes worldRect
    // usable before any frame has run, which the click test relies on.
    explicit HudWindow(bool offscreen, int width = kWidth, int height = kHeight, bool withCourse = false) {
        Input::Reset();
        WindowOptions options;
        options.width = width;
        options.height = height;
        options.title = kTitle;
        options.offscreen = offscreen;
        options.vsync = false;
        platform = CreateSdlPlatform(options);
        world = std::make_unique<World>();
        render = std::make_unique<RenderSystem>(*world);
        ui = std::make_unique<UiModule>();
        world->AddModule(*ui);
        if (withCourse) {
            // The lit demo course under the HUD: the whole frame a player sees.
            BuildRenderDemo(*world, {LEAPLINE_TEST_ASSETS_DIR, nullptr});
        } else {
            auto& cam = world->CreateObject("Camera");
            cam.transform().SetLocalPosition({0, 4, -10});
            auto& camera = cam.AddComponent<Camera>();
            camera.backgroundColor = Color(0.45f, 0.78f, 0.98f, 1);
        }
        atlas = LoadAtlas();
        hud = uiscreen::BuildDemoHud(atlas.get());
        ui->Layout();
    }
    // The HUD's raw pointers are dropped before the world that holds their objects; the renderer
    // goes before the world it was built on, and the platform goes after both.
    ~HudWindow() {
        hud = {};
        ui.reset();
        render.reset();
        world.reset();
        platform.reset();
    }
};

using leapline::test::Artefact;

// Runs six frames and captures one of them. If the capture never happens, px stays 0 by 0 and the
// size assertions return before At can index an empty buffer.
void CheckHud(HudWindow& w, const std::string& png, bool skyInTheMiddle = true) {
    Pixels px;
    Runner runner(*w.world, *w.platform);
    runner.afterRender = [&](int64_t frame) {
        if (frame != 5) return;
        px.rgba = ReadScreenPixels(px.width, px.height);
        SaveScreenshot(png);
    };
    RunOptions opts;
    opts.frames = 6;
    runner.Run(opts);
    ASSERT_EQ(px.width, kWidth);
    ASSERT_EQ(px.height, kHeight);

    // The title: white letters with a dark outline.
    Rect title = w.hud.title->worldRect();
    EXPECT_GT(px.Count(title, White), 300) << "no text pixels in the title";
    EXPECT_GT(px.Count(title, Dark), 300) << "no outline around the title";
    // The pill button is green around its label.
    Rect button = w.hud.button->worldRect();
    // A patch from 10% to 22% of the button's width and 30% to 70% of its height, clear of the
    // rounded ends and the label. On a 100 by 100 button that is 12 by 40 pixels, of which about
    // 384 must be green.
    Rect leftOfLabel{button.x + button.width * 0.1f, button.y + button.height * 0.3f, button.width * 0.12f,
                     button.height * 0.4f};
    EXPECT_GT(px.Count(leftOfLabel, Green), int(leftOfLabel.width * leftOfLabel.height * 0.8f));
    // The bar is filled to its amount: fill colour well inside it, the back beyond.
    Rect bar = w.hud.barFill->worldRect();
    // The samples at 30% and 85% lie on either side of the HUD's fill of 0.62; changing that value
    // past either one breaks this check. The colour distance is summed over three channels, so the
    // test does not depend on the exact sprite colours.
    const uint8_t* filled = px.At(int(bar.x + bar.width * 0.3f), int(kHeight - bar.center().y));
    const uint8_t* empty = px.At(int(bar.x + bar.width * 0.85f), int(kHeight - bar.center().y));
    EXPECT_GT(std::abs(int(filled[0]) - int(empty[0])) + std::abs(int(filled[1]) - int(empty[1])) +
                  std::abs(int(filled[2]) - int(empty[2])),
              120);
    if (skyInTheMiddle) {
        // The sky shows where no UI is.
        const uint8_t* sky = px.At(kWidth / 2, kHeight / 2 + 60);
        EXPECT_GT(sky[2], 200);
    } else {
        // The course shows through: warm track colours below the banner.
        int warm = px.Count(Rect{kWidth * 0.3f, kHeight * 0.15f, kWidth * 0.4f, kHeight * 0.2f},
                            [](const uint8_t* p) { return p[0] > 150 && p[0] > p[1] + 25 && p[1] > p[2] + 20; });
        // The rectangle is 216 by 192 pixels, 41472 in all, so about 5% of it has to be
        // track-coloured.
        EXPECT_GT(warm, 2000) << "no track under the HUD";
    }
}

}  // namespace

// One server serves the whole suite; g_xvfb stays null when the program is not installed.
class UiScreen : public testing::Test {
protected:
    static void SetUpTestSuite() {
        if (OnPath("Xvfb")) g_xvfb = std::make_unique<leapline::test::XvfbServer>();
    }
    static void TearDownTestSuite() { g_xvfb.reset(); }
    // GTEST_SKIP returns only from this helper, so every caller must test IsSkipped() itself
    // before opening a window.
    void RequireXvfb() {
        if (!g_xvfb) GTEST_SKIP() << "Xvfb is not installed";
        if (!g_xvfb->running()) GTEST_SKIP() << "Xvfb did not open a display";
    }
};

TEST_F(UiScreen, HudDrawsUnderXvfb) {
    RequireXvfb();
    if (IsSkipped()) return;
    HudWindow w(false);
    CheckHud(w, Artefact("ui-hud-xvfb.png"));
}

TEST_F(UiScreen, HudDrawsOffscreen) {
    HudWindow w(true);
    CheckHud(w, Artefact("ui-hud-offscreen.png"));
}

// The finished frame: the lit course, fog, particles, a trail and shadows with the HUD
// over it, through the offscreen driver and in a window under Xvfb.
TEST_F(UiScreen, HudOverTheLitCourseOffscreen) {
    HudWindow w(true, kWidth, kHeight, /*withCourse=*/true);
    CheckHud(w, Artefact("demo-course-and-hud-offscreen.png"), /*skyInTheMiddle=*/false);
}

TEST_F(UiScreen, HudOverTheLitCourseUnderXvfb) {
    RequireXvfb();
    if (IsSkipped()) return;
    HudWindow w(false, kWidth, kHeight, /*withCourse=*/true);
    CheckHud(w, Artefact("demo-course-and-hud-xvfb.png"), /*skyInTheMiddle=*/false);
}

TEST_F(UiScreen, WideWindowKeepsThePortraitLayoutWhole) {
    HudWindow w(true, 1280, 720);
    Pixels px;
    Runner runner(*w.world, *w.platform);
    runner.afterRender = [&](int64_t frame) {
        if (frame != 3) return;
        px.rgba = ReadScreenPixels(px.width, px.height);
        SaveScreenshot(Artefact("ui-hud-wide-offscreen.png"));
    };
    RunOptions opts;
    opts.frames = 4;
    runner.Run(opts);
    ASSERT_EQ(px.width, 1280);
    // The whole button and the title are on screen, the button in the middle.
    Rect button = w.hud.button->worldRect();
    EXPECT_GE(button.yMin(), 0);
    EXPECT_NEAR(button.center().x, 640, 1);
    EXPECT_LE(w.hud.title->worldRect().yMax(), 720);
    // The share is lower than in CheckHud because the whole rectangle counts here, label and
    // corners included.
    EXPECT_GT(px.Count(button, Green), int(button.width * button.height * 0.3f));
    // The coin counter follows the window's right edge.
    EXPECT_GT(w.hud.coins->worldRect().xMax(), 1260);
}

// The clicks come from xdotool on its own thread, because this thread must keep running frames for
// the window to receive them. Both counts are read only after the loop has ended.
TEST_F(UiScreen, RealClickReachesTheButtonAndMissesReachTheLayer) {
    RequireXvfb();
    if (IsSkipped()) return;
    if (!OnPath("xdotool")) GTEST_SKIP() << "xdotool is not installed";
    HudWindow w(false);
    Rect b = w.hud.button->worldRect();
    // Window coordinates count down from the top, so the canvas y is flipped.
    int bx = int(b.center().x), by = int(kHeight - b.center().y);
    int ox = 100, oy = 640;  // empty sky between the banner and the hint
    ASSERT_FALSE(b.Contains({float(ox), float(kHeight - oy)}));

    // Written by the clicker thread and read in the frame callback, hence atomic.
    std::atomic<bool> clicked{false};
    std::thread clicker([&] {
        auto click = [&](int x, int y) {
            // The search waits for the window to appear, and %1 stands for the first match. The
            // short sleeps let focus and the pointer move take effect before the click.
            return RunProgram({"xdotool", "search", "--sync", "--name", std::string("^") + kTitle + "$", "windowfocus", "%1",
                               "sleep", "0.2", "mousemove", "--window", "%1", std::to_string(x), std::to_string(y), "sleep",
                               "0.2", "click", "1"});
        };
        click(bx, by);
        std::this_thread::sleep_for(400ms);
        click(ox, oy);
        clicked = true;
    });
    Runner runner(*w.world, *w.platform);
    auto deadline = std::chrono::steady_clock::now() + 30s;
    auto* button = w.hud.buttonHandler;
    auto* layer = w.hud.layerCounter;
    int settle = 0;
    runner.afterRender = [&](int64_t) {
        std::this_thread::sleep_for(5ms);
        // Counting starts once both clicks are sent and quits on the 21st frame after that, at
        // least 105 ms later given the 5 ms sleep.
        if (clicked && ++settle > 20) runner.Quit();  // a few frames for the last events
        if (std::chrono::steady_clock::now() > deadline) runner.Quit();
    };
    runner.Run(RunOptions{});
    // The thread uses locals by reference, and destroying a joinable std::thread ends the program,
    // so it is joined before anything else can return.
    clicker.join();
    SaveScreenshot(Artefact("ui-click-xvfb.png"));

    EXPECT_EQ(button->clicks, 1) << "the click on the button did not reach it";
    EXPECT_EQ(layer->clicks, 1) << "the click outside the button did not reach the full-screen layer";
    // Exactly one press here also shows that the button's press did not fall through to the layer.
    EXPECT_EQ(layer->downs, 1);
    EXPECT_EQ(w.hud.button->GetComponent<Image>()->overrideSprite, nullptr) << "released button still pressed";
}

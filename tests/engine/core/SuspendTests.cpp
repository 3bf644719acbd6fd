// A window that loses its focus or is minimised suspends the game: the world hears of it
// once, then no frame runs and no time passes until the window is back, and the game goes
// on where it stopped. Driven by an input script's window lines through the real loop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/InputScript.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/platform/Runner.hpp"

using namespace engine;

namespace {

struct Watcher : Behaviour {
    int updates = 0;
    std::vector<std::string> changes;
    std::vector<int> changeAtUpdate;
    void Update() override { ++updates; }
    void OnApplicationFocus(bool f) override { Note(f ? "focus" : "unfocus"); }
    void OnApplicationPause(bool p) override { Note(p ? "pause" : "resume"); }
    void Note(const char* what) {
        changes.push_back(what);
        changeAtUpdate.push_back(updates);
    }
};

TEST(Suspend, FocusLossAndMinimisingStopTheFramesUntilBothAreBack) {
    Time::Reset();
    World world;
    auto& w = world.CreateObject("watcher").AddComponent<Watcher>();
    auto platform = CreateHeadlessPlatform();
    Runner runner(world, *platform);
    InputScript script = InputScript::Parse(
        "10 focus lost\n"
        "40 focus gained\n"
        "50 window minimised\n"
        "55 focus lost\n"  // both at once: the game stays suspended until both are back
        "60 window restored\n"
        "70 focus gained\n"
        "71 focus gained\n",  // a repeat is not news
        "suspend");
    RunOptions o;
    o.frames = 100;
    o.script = &script;
    int64_t frames = runner.Run(o);
    EXPECT_EQ(frames, 100 - 30 - 20) << "no frame runs while suspended";
    EXPECT_EQ(w.updates, frames);
    EXPECT_EQ(w.changes, (std::vector<std::string>{"unfocus", "focus", "pause", "unfocus", "resume", "focus"}));
    // Frames stop right at the change and go on from there.
    EXPECT_EQ(w.changeAtUpdate, (std::vector<int>{10, 10, 20, 20, 20, 20}));
    EXPECT_NEAR(Time::time(), float(frames) / 60.0f, 1e-3f) << "the suspended time does not count";
}

TEST(Suspend, BadWindowLinesNameTheirLine) {
    EXPECT_THROW(InputScript::Parse("5 focus away\n", "s"), InputScriptError);
    EXPECT_THROW(InputScript::Parse("5 window\n", "s"), InputScriptError);
    try {
        InputScript::Parse("1 focus lost\n2 window shut\n", "script.txt");
        FAIL();
    } catch (const InputScriptError& e) {
        EXPECT_NE(std::string(e.what()).find("script.txt:2"), std::string::npos) << e.what();
    }
}

}  // namespace

// The loop presents a drawn frame after the next frame's logic (so a software
// rasteriser fills it meanwhile), right before that frame is drawn, and the last frame
// when the loop ends: every frame reaches the screen once, in order, after its own
// render and never before the next frame's update.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Module.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/InputScript.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/platform/Runner.hpp"

using namespace engine;

namespace {

std::vector<std::string> events;

struct LoggingPlatform final : Platform {
    bool PollEvents() override { return true; }
    void Present() override { events.push_back("present"); }
    double Now() const override { return 0; }
    bool headless() const override { return true; }
    int width() const override { return 540; }
    int height() const override { return 960; }
};

struct Logger : Behaviour {
    void Update() override { events.push_back("update"); }
};

struct RenderLog final : Module {
    void OnRender() override { events.push_back("render"); }
};

TEST(PresentOrder, EachFrameIsPresentedOnceAfterTheNextFramesLogicAndTheLastAtTheEnd) {
    events.clear();
    World world;
    RenderLog render;
    world.AddModule(render);
    world.CreateObject("logger").AddComponent<Logger>();
    LoggingPlatform platform;
    Runner runner(world, platform);
    std::vector<int64_t> presented;
    runner.afterRender = [](int64_t) { events.push_back("drawn"); };
    runner.afterPresent = [&](int64_t frame) { presented.push_back(frame); };
    RunOptions o;
    o.frames = 3;
    EXPECT_EQ(runner.Run(o), 3);
    world.RemoveModule(render);
    EXPECT_EQ(events, (std::vector<std::string>{"update", "render", "drawn",             //
                                                "update", "present", "render", "drawn",  //
                                                "update", "present", "render", "drawn",  //
                                                "present"}));
    EXPECT_EQ(presented, (std::vector<int64_t>{0, 1, 2}));
}

TEST(PresentOrder, ASuspendedGameShowsTheFrameItStoppedOn) {
    events.clear();
    World world;
    world.CreateObject("logger").AddComponent<Logger>();
    LoggingPlatform platform;
    Runner runner(world, platform);
    InputScript script = InputScript::Parse("2 window minimised\n", "suspend");
    RunOptions o;
    o.frames = 4;
    o.script = &script;
    EXPECT_EQ(runner.Run(o), 2);
    EXPECT_EQ(events, (std::vector<std::string>{"update", "update", "present", "present"}));
}

}  // namespace

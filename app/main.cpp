// leapline: parses the command line, opens the window (or runs headless) and drives
// the frame loop over the game.
#include <chrono>
#include <cstdio>
#include <exception>

#include "app/CommandLine.hpp"
#include "app/DemoScene.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/InputScript.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/platform/Runner.hpp"
#include "framework/events/EventTrace.hpp"
#include "game/Startup.hpp"

namespace leapline {
uint64_t AllocationCount();
}

int main(int argc, char** argv) {
    using namespace engine;
    leapline::CommandLine cl;
    auto parsed = leapline::ParseCommandLine(argc, argv, cl);
    if (parsed.kind == leapline::ParseResult::Kind::Help) {
        std::fputs(parsed.message.c_str(), stdout);
        return 0;
    }
    if (parsed.kind == leapline::ParseResult::Kind::Error) {
        std::fprintf(stderr, "%s\n", parsed.message.c_str());
        return parsed.exitCode;
    }

    try {
        uint64_t seed = cl.seedGiven ? cl.seed
                                     : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
        Random::Global().Seed(seed);

        std::optional<InputScript> script;
        if (!cl.inputScript.empty()) script = InputScript::Load(cl.inputScript);

        std::unique_ptr<Platform> platform;
        if (cl.headless) {
            platform = CreateHeadlessPlatform(cl.windowWidth, cl.windowHeight);
        } else {
            WindowOptions wo;
            wo.width = cl.windowWidth;
            wo.height = cl.windowHeight;
            wo.fullscreen = cl.fullscreen;
            platform = CreateSdlPlatform(wo);
        }

        std::unique_ptr<vantor::framework::EventTrace> trace;
        if (!cl.trace.empty()) trace = std::make_unique<vantor::framework::EventTrace>(cl.trace);

        World world;
        vantor::application::Startup::Run(world);
        leapline::DemoScene demo(world);
        Runner runner(world, *platform);
        RunOptions ro;
        ro.frames = cl.frames;
        ro.script = script ? &*script : nullptr;

        uint64_t allocBefore = 0;
        int64_t warmup = 0;
        std::chrono::steady_clock::time_point t0;
        if (cl.bench) {
            // The first frames load and warm pools; measure the steady state after them.
            warmup = std::min<int64_t>(60, cl.frames > 0 ? cl.frames / 4 : 60);
            runner.afterRender = [&](int64_t frame) {
                if (frame + 1 == warmup) {
                    allocBefore = leapline::AllocationCount();
                    t0 = std::chrono::steady_clock::now();
                }
            };
        }
        int64_t frames = runner.Run(ro);
        if (cl.bench) {
            double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            int64_t measured = frames - warmup;
            double fps = measured > 0 && secs > 0 ? measured / secs : 0.0;
            double allocs = measured > 0 ? double(leapline::AllocationCount() - allocBefore) / double(measured) : 0.0;
            std::printf("bench: %lld frames measured, %.0f frames per second of game logic, %.2f heap allocations per frame\n",
                        static_cast<long long>(measured), fps, allocs);
        }
        return 0;
    } catch (const PlatformError& e) {
        std::fprintf(stderr, "leapline: %s\n", e.what());
        return 1;
    } catch (const InputScriptError& e) {
        std::fprintf(stderr, "leapline: --input: %s\n", e.what());
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "leapline: %s\n", e.what());
        return 1;
    }
}

// leapline: parses the command line, builds the session (window or headless), starts
// the game and drives the frame loop.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <exception>
#include <optional>

#include "app/BenchMeter.hpp"
#include "app/CommandLine.hpp"
#include "app/Session.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/io/LayerSettings.hpp"
#include "engine/io/Preferences.hpp"
#include "engine/io/Resources.hpp"
#include "engine/platform/InputScript.hpp"
#include "engine/platform/Runner.hpp"
#include "engine/render/RenderSystem.hpp"
#include "framework/events/EventTrace.hpp"
#include "framework/managers/PerformanceManager.hpp"
#include "framework/services/Ad.hpp"
#include "game/Startup.hpp"
#include "game/entities/camera/FramingMeter.hpp"
#include "game/entities/characters/AutoPlayer.hpp"
#include "game/entities/ui/ScreensAutoPlayer.hpp"
#include "game/managers/CounterManager.hpp"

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
        if (!cl.assetsDir.empty()) Resources::SetAssetsFolder(cl.assetsDir);
        if (!cl.dataDir.empty()) Preferences::SetDataFolder(cl.dataDir);
        // Layers first: templates resolve layer names when they are parsed.
        LayerSettings::Load();

        std::optional<InputScript> script;
        if (!cl.inputScript.empty()) script = InputScript::Load(cl.inputScript);
        std::unique_ptr<vantor::framework::EventTrace> trace;
        if (!cl.trace.empty()) trace = std::make_unique<vantor::framework::EventTrace>(cl.trace);

        leapline::SessionOptions so;
        so.headless = cl.headless;
        so.pictures = cl.headless && !cl.screenshot.empty();
        so.fullscreen = cl.fullscreen;
        so.width = cl.windowWidth;
        so.height = cl.windowHeight;
        leapline::Session session(so);
        World& world = session.world();

        vantor::application::entities::AutoPlayer::enabled = cl.autoplay || cl.autoplayRace;
        vantor::application::entities::ScreensAutoPlayer::enabled = !cl.autoplayRace;
        vantor::application::entities::AutoPlayer::releaseJitter = float(cl.autoplayJitterMs) / 1000.0f;
        vantor::application::entities::AutoPlayer::missShare = cl.autoplayMiss;
        if (cl.level > 0) vantor::application::managers::CounterManager::OverrideStoredLevel(cl.level);
        // Kept like the player's own choice; read when the game loads.
        if (!cl.ads.empty()) vantor::framework::services::Ad::StoreState(cl.ads == "on" ? vantor::framework::services::Ad::State::Enabled
                                                                                        : vantor::framework::services::Ad::State::Disabled);
        vantor::application::Startup::Run(world);
        if (!cl.quality.empty()) {
            using vantor::framework::PerformanceManager;
            int preset = PerformanceManager::FindPipeline(cl.quality);
            if (preset < 0) throw std::runtime_error("--quality: no preset '" + cl.quality + "' in Pipelines");
            PerformanceManager::StopAnalysis();
            PerformanceManager::ChangePipeline(preset);
        }

        Runner runner(world, session.platform());
        RunOptions ro;
        ro.frames = cl.frames;
        ro.script = script ? &*script : nullptr;
        ro.frameCap = session.platform().refreshRate();

        // Start-up builds the first level a second in; measure the frames after that.
        int64_t warmup = cl.bench ? (cl.frames > 0 ? std::min<int64_t>(300, cl.frames / 4) : 300) : -1;
        leapline::BenchMeter meter(!cl.headless);
        bool shotTaken = false;
        int64_t shotAt = cl.screenshotAt >= 0 ? cl.screenshotAt : (cl.frames > 0 ? cl.frames - 1 : -1);
        engine::RenderSystem* render = session.render();
        runner.afterRender = [&](int64_t frame) {
            if (cl.bench) {
                meter.FrameDrawn(frame, render ? render->stats().drawCalls : 0);
                if (frame + 1 == warmup) meter.StartMeasuring(leapline::AllocationCount());
                vantor::application::entities::FramingMeter::Sample();
            }
            if (!cl.screenshot.empty() && frame == shotAt) shotTaken = SaveScreenshot(cl.screenshot);
        };
        if (cl.bench) {
            engine::Platform& platform = session.platform();
            runner.afterPresent = [&meter, &runner, &platform](int64_t frame) {
                meter.FramePresented(frame, platform.Now() - runner.frameStartedAt());
            };
        }
        runner.Run(ro);
        if (cl.bench) {
            using vantor::framework::PerformanceManager;
            int preset = PerformanceManager::GetCurrentPipeline();
            const auto& presets = PerformanceManager::assets();
            std::string name = preset >= 0 && size_t(preset) < presets.size() ? presets[size_t(preset)].name : "none";
            std::printf("%s\n", meter.Report(leapline::AllocationCount(), name).c_str());
            std::printf("%s\n", vantor::application::entities::FramingMeter::Report().c_str());
        }
        if (!cl.screenshot.empty() && !shotTaken) {
            std::fprintf(stderr, "leapline: --screenshot: frame %lld was not reached or could not be saved to '%s'\n",
                         static_cast<long long>(shotAt), cl.screenshot.c_str());
            return 1;
        }
        return 0;
    } catch (const PlatformError& e) {
        std::fprintf(stderr, "leapline: %s\n", e.what());
        return 1;
    } catch (const InputScriptError& e) {
        std::fprintf(stderr, "leapline: --input: %s\n", e.what());
        return 2;
    } catch (const std::exception& e) {
        // Configuration errors carry bold markup around the name for in-game display; the
        // terminal gets plain text.
        std::string m = e.what();
        for (const char* tag : {"<b>", "</b>"})
            for (size_t at; (at = m.find(tag)) != std::string::npos;) m.erase(at, std::strlen(tag));
        std::fprintf(stderr, "leapline: %s\n", m.c_str());
        return 1;
    }
}

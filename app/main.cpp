// leapline: parses the command line, builds the session (window or headless), starts
// the game and drives the frame loop.
#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <exception>
#include <optional>

#include "app/BenchMeter.hpp"
#include "app/allocations/AllocationCounter.hpp"
#include "app/CommandLine.hpp"
#include "app/FrameRecorder.hpp"
#include "app/Session.hpp"
#include "app/StartupSteps.hpp"
#include "engine/audio/AudioRecorder.hpp"
#include "app/WindowMemory.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/io/LayerSettings.hpp"
#include "engine/io/Preferences.hpp"
#include "engine/io/Prefetch.hpp"
#include "engine/io/Resources.hpp"
#include "engine/platform/CrashHandler.hpp"
#include "engine/platform/GameControllers.hpp"
#include "engine/platform/InputRecorder.hpp"
#include "engine/platform/InputScript.hpp"
#include "engine/platform/Runner.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/Texture.hpp"
#include "framework/events/EventTrace.hpp"
#include "framework/managers/PerformanceManager.hpp"
#include "framework/managers/BuildInfo.hpp"
#include "framework/services/Ad.hpp"
#include "framework/services/ErrorReports.hpp"
#include "framework/services/publisher/LocalPublisher.hpp"
#include "game/Startup.hpp"
#include "game/entities/camera/FramingMeter.hpp"
#include "game/entities/characters/AutoPlayer.hpp"
#include "game/entities/ui/ScreensAutoPlayer.hpp"
#include "game/managers/CounterManager.hpp"
#include "game/managers/StatesManager.hpp"

int main(int argc, char** argv) {
    using namespace engine;
    leapline::StartupSteps::Mark("main");
    // Large buffers (decoded pictures and sounds, file contents) get pages of their own and
    // give them back when freed; left to itself the allocator raises that bar after the
    // first big free and keeps later ones resident for the whole run.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
    // One arena for every thread: the start-up workers, the driver's and the sound
    // device's threads each kept an arena of their own with its freed pages resident
    // (about 10 MB in a window), and none of them allocates often enough to contend.
    mallopt(M_ARENA_MAX, 1);
    leapline::CommandLine cl;
    auto parsed = leapline::ParseCommandLine(argc, argv, cl);
    if (parsed.kind == leapline::ParseResult::Kind::Help) {
        std::fputs(parsed.message.c_str(), stdout);
        return 0;
    }
    if (parsed.kind == leapline::ParseResult::Kind::Version) {
        using vantor::framework::Build;
        if (!cl.assetsDir.empty()) engine::Resources::SetAssetsFolder(cl.assetsDir);
        if (!Build::HasInfo()) {
            std::printf("leapline %s (no build information)\n", LEAPLINE_VERSION);
            return 0;
        }
        const Build::Info& b = Build::GetInfo();
        std::printf("leapline %s (build %d, commit %.10s, branch %s)\n", b.version.c_str(), b.number, b.commit.c_str(),
                    b.branch.c_str());
        return 0;
    }
    if (parsed.kind == leapline::ParseResult::Kind::Error) {
        std::fprintf(stderr, "%s\n", parsed.message.c_str());
        return parsed.exitCode;
    }

    // However start-up ends, the reading workers stop before main returns: left to the
    // exit handlers they would still be parsing while yaml-cpp's own statics are torn down.
    struct PrefetchStop {
        ~PrefetchStop() { Prefetch::Finish(); }
    } prefetchStop;
    try {
        std::optional<InputScript> script;
        bool replayingAutoplay = false;
        if (!cl.inputScript.empty()) script = InputScript::Load(cl.inputScript);
        // A recording carries its seed, level and view size; the command line still wins.
        if (script) {
            const InputScript::Header& h = script->header();
            if (!cl.seedGiven && h.hasSeed) {
                cl.seed = h.seed;
                cl.seedGiven = true;
            } else if (cl.seedGiven && h.hasSeed && h.seed != cl.seed) {
                Log::Warning("--seed " + std::to_string(cl.seed) + " differs from the recording's seed " +
                             std::to_string(h.seed) + ": the run will not repeat it");
            }
            if (cl.level == 0 && h.level > 0) cl.level = h.level;
            replayingAutoplay = !h.autoplay.empty() && !cl.autoplay && !cl.autoplayRace;
            if (!cl.windowGiven && h.width > 0) {
                cl.windowWidth = h.width;
                cl.windowHeight = h.height;
                cl.windowGiven = true;
            }
        }
        uint64_t seed = cl.seedGiven ? cl.seed
                                     : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
        Random::Global().Seed(seed);
        if (!cl.assetsDir.empty()) Resources::SetAssetsFolder(cl.assetsDir);
        if (!cl.dataDir.empty()) Preferences::SetDataFolder(cl.dataDir);
        // From here a crash leaves a report, sent at the next start.
        vantor::framework::services::ErrorReports::InstallCrashHandler();
        // Layers first: templates resolve layer names when they are parsed.
        LayerSettings::Load();
        // The sprite atlas and the authored data are read on a worker while the window
        // and the sound device open; the loaders below take what it has parsed. A window
        // first shows the loading screen's picture, so that is decoded first.
        std::optional<Resources::Entry> launchPicture;
        if (!cl.headless && (launchPicture = Resources::Find("Sprites", "launch", ".png")))
            Texture::PrefetchPng(launchPicture->path.string());
        if (auto atlas = Resources::Find("Sprites", "atlas", ".json"))
            Texture::PrefetchPng((atlas->path.parent_path() / "atlas.png").string());
        Prefetch::AddYamlFolders({"Settings", "Pipelines", "Templates", "GenerationData", "Locations", "ColorSchemes"});
        Prefetch::AddYamlFolders({"Models"}, /*labelledByPath=*/true);

        std::unique_ptr<vantor::framework::EventTrace> trace;
        if (!cl.trace.empty()) trace = std::make_unique<vantor::framework::EventTrace>(cl.trace);

        leapline::SessionOptions so;
        so.headless = cl.headless;
        so.pictures = cl.headless && (!cl.screenshot.empty() || !cl.recordFrames.empty());
        so.fullscreen = cl.fullscreen;
        so.width = cl.windowWidth;
        so.height = cl.windowHeight;
        if (launchPicture) so.launchPicture = launchPicture->path.string();
        // A window comes back where the player left it; flags given now win.
        if (!cl.headless) leapline::WindowMemory::Apply(Preferences::Shared(), cl.windowGiven, cl.fullscreenGiven, so);
        std::unique_ptr<leapline::FrameRecorder> frameRecorder;
        if (!cl.recordFrames.empty())
            frameRecorder = std::make_unique<leapline::FrameRecorder>(cl.recordFrames, cl.recordFrom, cl.recordTo);
        leapline::Session session(so);
        World& world = session.world();
        std::optional<AudioRecorder> audioRecorder;
        if (!cl.recordAudio.empty()) audioRecorder.emplace(session.audio());
        // A software pad for demos and screen tests where none is plugged in.
        if (const char* pad = std::getenv("LEAPLINE_VIRTUAL_CONTROLLER"); pad && *pad && std::string(pad) != "0")
            engine::GameControllers::AttachVirtual();

        vantor::application::entities::AutoPlayer::enabled = cl.autoplay || cl.autoplayRace;
        // Nobody answers a privacy question in a headless, scripted or self-playing run.
        vantor::framework::services::LocalPublisher::askConsentAtStart =
            !cl.headless && !script && !cl.autoplay && !cl.autoplayRace;
        vantor::application::entities::ScreensAutoPlayer::enabled = !cl.autoplayRace;
        vantor::application::entities::AutoPlayer::releaseJitter = float(cl.autoplayJitterMs) / 1000.0f;
        vantor::application::entities::AutoPlayer::missShare = cl.autoplayMiss;
        if (replayingAutoplay) {
            // The built-in player thinks along (its random draws are part of the run) while
            // the recording does the pressing, its screen taps included.
            const InputScript::Header& h = script->header();
            vantor::application::entities::AutoPlayer::enabled = true;
            vantor::application::entities::AutoPlayer::pushesInput = false;
            vantor::application::entities::ScreensAutoPlayer::enabled = false;
            vantor::application::entities::AutoPlayer::releaseJitter = float(h.autoplayJitterMs) / 1000.0f;
            vantor::application::entities::AutoPlayer::missShare = h.autoplayMiss;
        }
        if (cl.level > 0) vantor::application::managers::CounterManager::OverrideStoredLevel(cl.level);
        // Kept like the player's own choice; read when the game loads.
        if (!cl.ads.empty()) vantor::framework::services::Ad::StoreState(cl.ads == "on" ? vantor::framework::services::Ad::State::Enabled
                                                                                        : vantor::framework::services::Ad::State::Disabled);
        vantor::application::Startup::Run(world);
        leapline::StartupSteps::Mark("managers");
        Prefetch::Finish();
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
        std::unique_ptr<InputRecorder> recorder;
        if (!cl.record.empty()) {
            InputScript::Header h;
            h.seed = seed;
            h.hasSeed = true;
            h.level = vantor::application::managers::CounterManager::GetStoredLevel();
            h.width = session.platform().width();
            h.height = session.platform().height();
            if (cl.autoplay || cl.autoplayRace) {
                h.autoplay = cl.autoplay ? "all" : "race";
                h.autoplayJitterMs = cl.autoplayJitterMs;
                h.autoplayMiss = cl.autoplayMiss;
            } else if (replayingAutoplay) {
                const InputScript::Header& played = script->header();
                h.autoplay = played.autoplay;
                h.autoplayJitterMs = played.autoplayJitterMs;
                h.autoplayMiss = played.autoplayMiss;
            }
            recorder = std::make_unique<InputRecorder>(cl.record, h);
            ro.recorder = recorder.get();
        }
        ro.frameCap = session.platform().refreshRate();

        // Start-up builds the first level a second in; measure the frames after that.
        int64_t warmup = cl.bench ? (cl.frames > 0 ? std::min<int64_t>(300, cl.frames / 4) : 300) : -1;
        leapline::BenchMeter meter(!cl.headless);
        if (session.launchPictureShownAt() >= 0) meter.FirstFramePresentedAt(session.launchPictureShownAt());
        bool shotTaken = false;
        int64_t shotAt = cl.screenshotAt >= 0 ? cl.screenshotAt : (cl.frames > 0 ? cl.frames - 1 : -1);
        engine::RenderSystem* render = session.render();
        // A headless picture run draws only the frames it keeps: the rest is game logic.
        auto wanted = [&](int64_t frame) {
            if (!cl.screenshot.empty() && frame == shotAt) return true;
            return !cl.recordFrames.empty() && frame >= cl.recordFrom && (cl.recordTo < 0 || frame <= cl.recordTo);
        };
        const bool drawKeptOnly = so.pictures && !cl.bench;
        if (drawKeptOnly && render) render->drawScreen = wanted(0);
        runner.afterRender = [&](int64_t frame) {
            if (drawKeptOnly && render) render->drawScreen = wanted(frame + 1);
            if (cl.bench) {
                meter.FrameDrawn(frame, render ? render->stats().drawCalls : 0);
                using vantor::application::managers::StatesManager;
                if (StatesManager::currentState != StatesManager::State::None &&
                    StatesManager::currentState != StatesManager::State::Preload)
                    meter.PreloadEnded();
                if (frame + 1 == warmup) {
                    meter.StartMeasuring(leapline::AllocationCount());
                    if (const char* stacks = std::getenv("LEAPLINE_ALLOCATION_STACKS"); stacks && *stacks)
                        leapline::TraceAllocations(true);
                }
                vantor::application::entities::FramingMeter::Sample();
            }
            if (!cl.screenshot.empty() && frame == shotAt) shotTaken = SaveScreenshot(cl.screenshot);
            if (!cl.debugCrash.empty() && frame == 2) CrashHandler::Crash(cl.debugCrash);
            if (frameRecorder) frameRecorder->AfterRender(frame);
        };
        leapline::WindowMemory windowMemory;
        if (!cl.headless)
            runner.afterEvents = [&windowMemory, &session] {
                windowMemory.Watch(Preferences::Shared(), session.platform(), session.platform().Now());
            };
        if (cl.bench) {
            engine::Platform& platform = session.platform();
            runner.afterPresent = [&meter, &runner, &platform](int64_t frame) {
                if (frame == 0) leapline::StartupSteps::Mark("frame 0");
                meter.FramePresented(frame, platform.Now() - runner.frameStartedAt());
            };
        }
        runner.Run(ro);
        leapline::TraceAllocations(false);
        if (audioRecorder) audioRecorder->Save(cl.recordAudio);
        if (!cl.headless) leapline::WindowMemory::Remember(Preferences::Shared(), session.platform());
        if (cl.bench) {
            using vantor::framework::PerformanceManager;
            int preset = PerformanceManager::GetCurrentPipeline();
            const auto& presets = PerformanceManager::assets();
            std::string name = preset >= 0 && size_t(preset) < presets.size() ? presets[size_t(preset)].name : "none";
            std::printf("%s\n", meter.Report(leapline::AllocationCount(), name).c_str());
            std::printf("%s\n", vantor::application::entities::FramingMeter::Report().c_str());
            if (!cl.headless) std::printf("bench start-up: %s\n", leapline::StartupSteps::Report().c_str());
        }
        if (frameRecorder && !frameRecorder->Finish()) return 1;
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
        std::fprintf(stderr, "leapline: %s: %s\n", cl.record.empty() || std::strstr(e.what(), "cannot write") == nullptr ? "--input" : "--record", e.what());
        return 2;
    } catch (const std::exception& e) {
        // Configuration errors carry bold markup around the name for in-game display; the
        // terminal gets plain text.
        std::string m = e.what();
        for (const char* tag : {"<b>", "</b>"})
            for (size_t at; (at = m.find(tag)) != std::string::npos;) m.erase(at, std::strlen(tag));
        std::fprintf(stderr, "leapline: %s\n", m.c_str());
        vantor::framework::services::ErrorReports::KeepFatal(m);
        return 1;
    }
}

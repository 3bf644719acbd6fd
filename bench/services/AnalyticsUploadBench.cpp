// What the analytics sink costs a frame, with no endpoint, a live one, one that hangs
// (takes the connection and never answers) and one that refuses: the worst and the
// 99th percentile frame of a run of 60 fps frames, each recording a few events and
// updating the sink as the game does. A frame that waited on the network would show
// here as a worst frame near the request's timeout.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "framework/services/publisher/AnalyticsSink.hpp"
#include "tests/framework/services/LoopbackServer.hpp"

using testing_support::LoopbackServer;
using vantor::framework::services::AnalyticsSink;

namespace {

enum Endpoint { None = 0,
                Live = 1,
                Hanging = 2,
                Refusing = 3 };

void BM_FramesWithAnalytics(benchmark::State& state) {
    const auto kind = static_cast<Endpoint>(state.range(0));
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("leapline-upload-bench-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    LoopbackServer server(kind == Hanging ? LoopbackServer::Mode::Hold : LoopbackServer::Mode::Answer, 100000,
                          std::chrono::seconds(120));
    AnalyticsSink::Options o;
    o.file = dir / "analytics.jsonl";
    o.batchSize = 20;
    o.flushInterval = 0.5f;
    o.connectTimeout = 3.0f;
    o.totalTimeout = 8.0f;
    if (kind == Live || kind == Hanging) o.endpoint = server.url();
    if (kind == Refusing) {
        LoopbackServer gone;
        o.endpoint = gone.url();
    }
    constexpr int frames = 1200;
    std::vector<double> times;
    times.reserve(frames);
    for (auto _ : state) {
        AnalyticsSink sink(o);
        sink.SetConsent(AnalyticsSink::Consent::Accepted);
        times.clear();
        for (int f = 0; f < frames; ++f) {
            auto t0 = std::chrono::steady_clock::now();
            for (int e = 0; e < 3; ++e)
                sink.Record("level_started", {{"level", AnalyticsSink::Number(f)}, {"stage", AnalyticsSink::Number(e)}});
            sink.Update(float(f) / 60.0f);
            times.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
            // The rest of a frame: the worker gets its time as it would in the game.
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        state.PauseTiming();
        server.Release();
        state.ResumeTiming();
    }
    std::sort(times.begin(), times.end());
    state.counters["worst_frame_us"] = times.back();
    state.counters["p99_frame_us"] = times[size_t(double(times.size()) * 0.99)];
    state.counters["median_frame_us"] = times[times.size() / 2];
    state.SetLabel(kind == None ? "no endpoint" : kind == Live  ? "live endpoint"
                                              : kind == Hanging ? "endpoint hangs"
                                                                : "endpoint refuses");
    fs::remove_all(dir);
}
BENCHMARK(BM_FramesWithAnalytics)->Arg(None)->Arg(Live)->Arg(Hanging)->Arg(Refusing)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

// How often the player's racer dies in a race: seeded headless races of the built game
// on levels 1-10, by the built-in player (its releases aimed in or near the perfect
// window) and by a sloppy one (the same presses, releases up to 80 ms early or late, as
// a human's are). Prints the mean and the worst number of deaths per race and the races
// that did not finish; asserts nothing.
//
// Environment: RACE_DEATHS_SEEDS (races per level and player, default 6), RACE_DEATHS_JOBS
// (races run at once, default half the cores), RACE_DEATHS_ASSETS (a resource root to race
// on instead of the built-in assets, for trying out tunings).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr int firstLevel = 1, lastLevel = 10;
constexpr int sloppyJitterMs = 80;

int EnvInt(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::max(1, std::atoi(v)) : fallback;
}

struct Race {
    int level = 0, seed = 0, jitterMs = 0;
    int deaths = 0;
    bool finished = false;
};

void RunRace(Race& race, const fs::path& work) {
    const std::string tag =
        "l" + std::to_string(race.level) + ".s" + std::to_string(race.seed) + ".j" + std::to_string(race.jitterMs);
    const fs::path data = work / tag, trace = work / (tag + ".trace.jsonl");
    fs::remove_all(data);
    fs::create_directories(data);
    std::string cmd = std::string(LEAPLINE_BINARY) + " --headless --autoplay --frames 9000 --level " +
                      std::to_string(race.level) + " --seed " + std::to_string(race.seed) + " --data-dir '" +
                      data.string() + "' --trace '" + trace.string() + "'";
    if (race.jitterMs > 0) cmd += " --autoplay-jitter " + std::to_string(race.jitterMs);
    if (const char* assets = std::getenv("RACE_DEATHS_ASSETS"); assets && *assets)
        cmd += std::string(" --assets '") + assets + "'";
    cmd += " >/dev/null 2>&1";
    if (std::system(cmd.c_str()) == 0) {
        std::ifstream in(trace);
        for (std::string line; std::getline(in, line);) {
            if (line.find("\"LevelFinished\"") != std::string::npos) {
                race.finished = true;
                break;
            }
            if (line.find("\"CharacterDied\",\"args\":[\"player\"]") != std::string::npos) ++race.deaths;
        }
    }
    fs::remove(trace);
    fs::remove_all(data);
}

void BM_RaceDeaths(benchmark::State& state) {
    const int seeds = EnvInt("RACE_DEATHS_SEEDS", 6);
    const int jobs = EnvInt("RACE_DEATHS_JOBS", std::max(1u, std::thread::hardware_concurrency() / 2));
    const fs::path work = fs::temp_directory_path() / ("leapline-race-deaths-" + std::to_string(::getpid()));
    for (auto _ : state) {
        std::vector<Race> races;
        for (int level = firstLevel; level <= lastLevel; ++level)
            for (int s = 1; s <= seeds; ++s)
                for (int jitter : {0, sloppyJitterMs}) races.push_back({level, 1000 * level + s, jitter});
        std::atomic<size_t> next{0};
        std::vector<std::thread> pool;
        for (int t = 0; t < jobs; ++t)
            pool.emplace_back([&] {
                for (size_t i; (i = next.fetch_add(1)) < races.size();) RunRace(races[i], work);
            });
        for (auto& t : pool) t.join();
        fs::remove_all(work);

        std::printf("\nPlayer's deaths per race, %d seeds a level and player:\n", seeds);
        std::printf("%-6s | %-20s | %-20s | %s\n", "level", "built-in (mean, max)", "sloppy ±80 ms (mean, max)",
                    "unfinished");
        for (int level = firstLevel; level <= lastLevel; ++level) {
            double sum[2] = {0, 0};
            int worst[2] = {0, 0}, count[2] = {0, 0}, unfinished = 0;
            for (const Race& r : races) {
                if (r.level != level) continue;
                const int k = r.jitterMs > 0;
                sum[k] += r.deaths;
                worst[k] = std::max(worst[k], r.deaths);
                ++count[k];
                unfinished += !r.finished;
            }
            std::printf("%-6d | %8.1f %5d       | %8.1f %5d        | %d\n", level, count[0] ? sum[0] / count[0] : 0.0,
                        worst[0], count[1] ? sum[1] / count[1] : 0.0, worst[1], unfinished);
        }
        std::fflush(stdout);
    }
}
BENCHMARK(BM_RaceDeaths)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

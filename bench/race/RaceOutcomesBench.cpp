// How the race ends for the built-in player against the three bots, at the lowest, the
// starting and the highest difficulty: seeded headless races of the built game on the
// first five levels, each started from a save whose stored difficulty factor is forced
// to the value under test. Prints the distribution of the player's finishing places (and
// the races that did not finish in time) per difficulty and per level; asserts nothing.
//
// Environment: RACE_OUTCOMES_SEEDS (races per level and difficulty, default 10, so 50
// races per difficulty), RACE_OUTCOMES_FRAMES (frame limit of a race, default 9000),
// RACE_OUTCOMES_JOBS (races run at once, default half the cores), RACE_OUTCOMES_ASSETS
// (a resource root to race on instead of the built-in assets, for trying out tunings).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/io/Resources.hpp"
#include "framework/managers/SettingsManager.hpp"
#include "game/managers/DifficultyManager.hpp"
#include "game/managers/SettingsManager.hpp"
#include "game/settings/Application.hpp"
#include "game/settings/Store.hpp"
#include "game/settings/Music.hpp"
#include "game/settings/Sound.hpp"

using namespace vantor::application;
namespace fs = std::filesystem;

namespace {

constexpr int firstLevel = 1;
constexpr int lastLevel = 5;

int EnvInt(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::max(1, std::atoi(v)) : fallback;
}

struct Race {
    float difficulty = 0;
    int level = 0;
    int seed = 0;
    int place = 0;  // 0: the player had not finished when the frame limit came
    int finishFrame = -1;
};

// One race of the built game; the place comes from the level's verdict in the trace.
void RunRace(Race& race, const fs::path& work, int frames) {
    std::string tag = "d" + std::to_string(int(race.difficulty * 1000)) + ".l" + std::to_string(race.level) + ".s" +
                      std::to_string(race.seed);
    fs::path data = work / tag;
    fs::remove_all(data);
    fs::create_directories(data);
    {
        nlohmann::json prefs = {{"format", "leapline preferences"},
                                {"version", 1},
                                {"ints", nlohmann::json::object()},
                                {"floats", {{std::string(managers::DifficultyManager::difficultyFactorKey), race.difficulty}}},
                                {"strings", nlohmann::json::object()}};
        std::ofstream(data / "preferences.json") << prefs.dump(2);
    }
    fs::path trace = work / (tag + ".trace.jsonl");
    std::string cmd = std::string(LEAPLINE_BINARY) + " --headless --autoplay --level " + std::to_string(race.level) +
                      " --seed " + std::to_string(race.seed) + " --frames " + std::to_string(frames) + " --data-dir '" +
                      data.string() + "' --trace '" + trace.string() + "'";
    if (const char* assets = std::getenv("RACE_OUTCOMES_ASSETS"); assets && *assets)
        cmd += std::string(" --assets '") + assets + "'";
    cmd += " >/dev/null 2>&1";
    if (std::system(cmd.c_str()) != 0) return;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) {
        // Cheap filter first: the trace holds every frame's events.
        if (line.find("\"LevelSucceed\"") == std::string::npos && line.find("\"LevelFailed\"") == std::string::npos)
            continue;
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_discarded() || !j["args"].is_array() || j["args"].size() < 2) continue;
        race.place = j["args"][1].get<int>();
        race.finishFrame = j["frame"].get<int>();
        break;
    }
    fs::remove(trace);
    fs::remove_all(data);
}

struct Row {
    std::array<int, 5> places{};  // [0] unfinished, [1..4] places
    int finishFrames = 0;
    int count = 0;
    void Add(const Race& r) {
        places[std::clamp(r.place, 0, 4)]++;
        if (r.place > 0) finishFrames += r.finishFrame;
        ++count;
    }
    int finished() const { return count - places[0]; }
};

void PrintRow(const char* label, const Row& row, int placeToWin) {
    int wins = 0;
    double sum = 0;
    for (int p = 1; p <= 4; ++p) {
        if (p <= placeToWin) wins += row.places[p];
        sum += p * row.places[p];
    }
    int f = row.finished();
    std::printf("%-22s %4d %4d %4d %4d %6d | %5.1f%% %5.1f%% | %5.2f | %6.1f s\n", label, row.places[1], row.places[2],
                row.places[3], row.places[4], row.places[0], f ? 100.0 * row.places[1] / f : 0.0,
                f ? 100.0 * wins / f : 0.0, f ? sum / f : 0.0, f ? row.finishFrames / 60.0 / f : 0.0);
}

void BM_RaceOutcomes(benchmark::State& state) {
    engine::Resources::SetRoots({LEAPLINE_TEST_ASSETS_DIR, LEAPLINE_TEST_GENERATED_DIR});
    vantor::framework::SettingsManager::RegisterType<settings::Application>(settings::Application::className);
    vantor::framework::SettingsManager::RegisterType<settings::Store>(settings::Store::className);
    vantor::framework::SettingsManager::RegisterType<settings::Sound>(settings::Sound::className);
    vantor::framework::SettingsManager::RegisterType<settings::Music>(settings::Music::className);
    vantor::framework::SettingsManager::Initialise();
    const int seeds = EnvInt("RACE_OUTCOMES_SEEDS", 10);
    const int frames = EnvInt("RACE_OUTCOMES_FRAMES", 9000);
    const int jobs = EnvInt("RACE_OUTCOMES_JOBS", std::max(1u, std::thread::hardware_concurrency() / 2));
    const std::array<float, 3> difficulties = {managers::DifficultyManager::minDifficulty(),
                                               managers::DifficultyManager::difficultyStart(),
                                               managers::DifficultyManager::maxDifficulty()};
    const int placeToWin = managers::SettingsManager::application().placeToWinMin;
    fs::path work = fs::temp_directory_path() / ("leapline-race-outcomes-" + std::to_string(::getpid()));

    for (auto _ : state) {
        std::vector<Race> races;
        for (float d : difficulties)
            for (int level = firstLevel; level <= lastLevel; ++level)
                for (int s = 1; s <= seeds; ++s) races.push_back({d, level, 1000 * level + s});
        std::atomic<size_t> next{0};
        std::vector<std::thread> pool;
        for (int t = 0; t < jobs; ++t)
            pool.emplace_back([&] {
                for (size_t i; (i = next.fetch_add(1)) < races.size();) RunRace(races[i], work, frames);
            });
        for (auto& t : pool) t.join();
        fs::remove_all(work);

        std::printf("\nPlayer's place against the three bots, levels %d-%d, %d seeds a level (frame limit %d):\n",
                    firstLevel, lastLevel, seeds, frames);
        std::printf("%-22s %4s %4s %4s %4s %6s | %6s %6s | %5s | %s\n", "difficulty", "1st", "2nd", "3rd", "4th",
                    "unfin.", "first", "win", "mean", "finish");
        const char* names[] = {"lowest", "start", "highest"};
        for (size_t di = 0; di < difficulties.size(); ++di) {
            Row all;
            std::vector<Row> byLevel(lastLevel + 1);
            for (const Race& r : races)
                if (r.difficulty == difficulties[di]) {
                    all.Add(r);
                    byLevel[r.level].Add(r);
                }
            char label[64];
            std::snprintf(label, sizeof label, "%s %.2f", names[di], difficulties[di]);
            PrintRow(label, all, placeToWin);
            for (int level = firstLevel; level <= lastLevel; ++level) {
                std::snprintf(label, sizeof label, "  level %d", level);
                PrintRow(label, byLevel[level], placeToWin);
            }
            state.counters[std::string("first_share_") + names[di]] =
                all.finished() ? double(all.places[1]) / all.finished() : 0.0;
            state.counters[std::string("unfinished_") + names[di]] = all.places[0];
        }
        std::printf(
            "(first/win: share of finished races in first place / in a winning place <= %d; mean: mean place;"
            " finish: mean race time)\n",
            placeToWin);
        std::fflush(stdout);
    }
}
BENCHMARK(BM_RaceOutcomes)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

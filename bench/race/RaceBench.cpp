// The bots' share of a race's game logic: bots running their full state machines over
// a flat course with a row of walls ahead, their rubber band and look-ahead, and the
// race order, at the race's three bots and at a crowd of 100 (the benchmark-only bot
// count). The loop is the game's: the world's frame advances engine::Time, and the
// game's frame event (raised first, as the director does) steps the time manager's
// movement factor and the race order. Prints frames of game logic per second and the
// physics world's ray casts and sweeps per frame. The course generator and the player
// are not part of this measurement.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "bench/support/AllocationCounter.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Layers.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/World.hpp"
#include "engine/io/Resources.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/tween/TweenManager.hpp"
#include "framework/managers/SettingsManager.hpp"
#include "game/entities/bots/Bot.hpp"
#include "engine/core/Behaviour.hpp"
#include "game/managers/CharactersManager.hpp"
#include "game/managers/DifficultyManager.hpp"
#include "game/managers/StatesManager.hpp"
#include "game/managers/TimeManager.hpp"
#include "game/settings/Application.hpp"
#include "game/settings/Store.hpp"
#include "game/settings/Music.hpp"
#include "game/settings/Sound.hpp"

using namespace vantor::application;

namespace {

void Setup() {
    static bool done = false;
    if (done) return;
    engine::Resources::SetRoots({LEAPLINE_TEST_ASSETS_DIR});
    vantor::framework::SettingsManager::RegisterType<settings::Application>(settings::Application::className);
    vantor::framework::SettingsManager::RegisterType<settings::Store>(settings::Store::className);
    vantor::framework::SettingsManager::RegisterType<settings::Sound>(settings::Sound::className);
    vantor::framework::SettingsManager::RegisterType<settings::Music>(settings::Music::className);
    vantor::framework::SettingsManager::Initialise();
    done = true;
}

// What the director and the game's frame event do in the real loop, in the same order:
// created before the racers, so it updates before them.
class FrameEvent : public engine::Behaviour {
public:
    void Update() override {
        managers::TimeManager::FrameStep();
        managers::CharactersManager::OnUpdate();
    }
};

void BM_BotsRace(benchmark::State& state) {
    Setup();
    const int count = static_cast<int>(state.range(0));
    engine::Random::Global().Seed(7);
    engine::World world;
    engine::TweenManager::Instance().Clear();
    world.AddModule(engine::TweenManager::Instance());
    engine::PhysicsWorld physics(world);
    managers::TimeManager::smoothDeltaTime = 0.0f;
    managers::TimeManager::lastDeltaTime = 0.0f;
    managers::DifficultyManager::difficultyFactor = managers::DifficultyManager::difficultyStart();
    world.CreateObject("director").AddComponent<FrameEvent>();
    // A long flat platform, reaching behind the start for the rows of a crowd, and a
    // wall every 40 units on the interactable layer.
    auto& ground = world.CreateObject("ground");
    ground.SetLayer(engine::Layers::NameToLayer("Ground"));
    ground.transform().SetLocalPosition(engine::Vector3(0, -0.5f, 4900));
    ground.AddComponent<engine::BoxCollider>().SetSize(engine::Vector3(40, 1, 10200));
    for (int i = 1; i < 250; ++i) {
        auto& wall = world.CreateObject("wall");
        wall.SetLayer(engine::Layers::NameToLayer("Interactable"));
        wall.transform().SetLocalPosition(engine::Vector3(0, 0.5f, 40.0f * float(i)));
        wall.AddComponent<engine::BoxCollider>().SetSize(engine::Vector3(40, 1, 0.5f));
    }
    managers::CharactersManager::characters.clear();
    std::vector<entities::Bot*> bots;
    for (int i = 0; i < count; ++i) {
        auto& go = world.CreateObject("bot");
        go.SetLayer(engine::Layers::NameToLayer("Character"));
        auto& b = go.AddComponent<entities::Bot>();
        b.Create(true);
        b.index = (2 * i + i / 3) % entities::Bot::probeFrames;
        b.SetStartPosition(engine::Vector3(3.0f * float(i % 3) - 4.5f, 0, -2.0f * float(i / 3)));
        b.SetState<entities::Character::Idle>();
        managers::CharactersManager::characters.push_back(&b);
        bots.push_back(&b);
    }
    managers::StatesManager::currentState = managers::StatesManager::State::Game;
    for (auto* b : bots) b->OnGameState();
    // One second: every bot is past its start delay and up to speed.
    for (int i = 0; i < 60; ++i) world.Frame(1.0f / 60.0f);
    uint64_t probes0 = entities::Bot::probeCount;
    uint64_t queries0 = physics.queryCount();
    int64_t frames = 0;
    auto before = bench::AllocationCount();
    for (auto _ : state) {
        world.Frame(1.0f / 60.0f);
        ++frames;
    }
    LEAPLINE_COUNT_ALLOCATIONS(state, before);
    double probes = double(entities::Bot::probeCount - probes0) / double(frames);
    state.counters["frames_per_second"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
    state.counters["lookahead_sweeps_per_frame"] = probes;
    state.counters["rays_and_sweeps_per_frame"] = double(physics.queryCount() - queries0) / double(frames);
    int running = 0;
    float lead = 0;
    for (auto* b : bots) {
        running += dynamic_cast<entities::Bot::Run*>(b->currentState()) != nullptr;
        lead = std::max(lead, b->transform().position().z);
    }
    state.counters["bots_running_at_end"] = running;
    state.counters["leader_z"] = lead;
    managers::StatesManager::ResetForTests();
    managers::CharactersManager::characters.clear();
    engine::TweenManager::Instance().Clear();
}
// A race of 30 s of play: long enough for every bot to meet a dozen walls.
BENCHMARK(BM_BotsRace)->Arg(3)->Arg(100)->Iterations(1800)->Unit(benchmark::kMicrosecond);

}  // namespace

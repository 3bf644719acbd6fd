// Updating 500 running tweens: the steady state of a busy screen. Reports time per
// update and heap allocations per update (the goal is zero).
#include <benchmark/benchmark.h>

#include "bench/support/AllocationCounter.hpp"
#include "engine/core/World.hpp"
#include "engine/tween/Tween.hpp"
#include "engine/tween/TweenManager.hpp"

using namespace engine;

// The endless loops keep the same set of tweens running, so each timed update does the same kind
// of work however many iterations are run.
static void BM_Update500Tweens(benchmark::State& state) {
    World world;
    auto& mgr = TweenManager::Instance();
    mgr.Clear();
    // Room is reserved up front, so the pools need not grow inside the timed loop.
    mgr.SetCapacity(600, 100);
    // The tweens keep raw pointers to these elements, so the vector must not be resized while they
    // run. Slots 0-149 serve the plain values, 150-199 the sequences.
    std::vector<float> values(200);
    std::vector<GameObject*> objects;
    for (int i = 0; i < 300; ++i) objects.push_back(&world.CreateObject("o"));
    // A mix like the game's: transform moves and rotations, float values, sequences.
    for (int i = 0; i < 150; ++i)
        Tweens::LocalMove(objects[i]->transform(), {1, 2, 3}, 2.0f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::InOutSine);
    for (int i = 150; i < 300; ++i)
        Tweens::LocalRotateBy(objects[i]->transform(), {0, 360, 0}, 1.5f).SetLoops(-1, LoopType::Incremental);
    for (int i = 0; i < 150; ++i) {
        float* v = &values[i];
        Tweens::Value(0, 1, 1.0f, [v](float x) { *v = x; }).SetLoops(-1, LoopType::Restart).SetEase(Ease::OutBack);
    }
    for (int i = 150; i < 200; ++i) {
        float* v = &values[i];
        Tween s = Tweens::Sequence();
        // One cycle is 0.5 s of tween and 0.25 s of pause, 45 updates at 1/60 s, and then the
        // callback sets the value back to zero.
        s.Append(Tweens::Value(0, 1, 0.5f, [v](float x) { *v = x; }))
            .AppendInterval(0.25f)
            .AppendCallback([v] { *v = 0; })
            .SetLoops(-1);
    }
    // 500 running: 150 + 150 + 150 + 50 sequences.
    for (int i = 0; i < 10; ++i) mgr.Update(1.0f / 60.0f, 1.0f / 60.0f);
    uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        mgr.Update(1.0f / 60.0f, 1.0f / 60.0f);
        benchmark::DoNotOptimize(values.data());
    }
    LEAPLINE_COUNT_ALLOCATIONS(state, before);
    // Read before Clear, which would empty the manager.
    state.counters["running"] = static_cast<double>(mgr.activeCount());
    // The manager outlives this function, while its tweens point at local values and transforms.
    mgr.Clear();
}
BENCHMARK(BM_Update500Tweens);

// Making and finishing short tweens once the pools are warm.
static void BM_CreateAndCompleteTween(benchmark::State& state) {
    World world;
    auto& mgr = TweenManager::Instance();
    mgr.Clear();
    auto& go = world.CreateObject("o");
    for (int i = 0; i < 100; ++i) Tweens::LocalMove(go.transform(), {1, 0, 0}, 0.01f);
    // A step of 0.02 s is longer than the 0.01 s tweens, so they finish here and the timed loop
    // starts with used pools.
    for (int i = 0; i < 5; ++i) mgr.Update(0.02f, 0.02f);
    uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        // Each tween ends in the update that follows it, so the number running does not grow with
        // the iterations.
        Tweens::LocalMove(go.transform(), {1, 0, 0}, 0.01f).SetEase(Ease::OutQuad);
        mgr.Update(0.02f, 0.02f);
    }
    LEAPLINE_COUNT_ALLOCATIONS(state, before);
    mgr.Clear();
}
BENCHMARK(BM_CreateAndCompleteTween);

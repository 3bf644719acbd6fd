// A 1,000-object transform hierarchy: moving roots and reading world positions of
// every object, as renderers and physics do each frame.
#include <benchmark/benchmark.h>

#include "bench/support/AllocationCounter.hpp"
#include "engine/core/World.hpp"

using namespace engine;

static void BM_Hierarchy1000(benchmark::State& state) {
    World world;
    std::vector<GameObject*> all;
    // 10 roots, each a tree of 99 below it: 10 chains of 3 levels with fan-out.
    for (int r = 0; r < 10; ++r) {
        GameObject& root = world.CreateObject("root");
        all.push_back(&root);
        for (int a = 0; a < 9; ++a) {
            GameObject& mid = world.CreateObject("mid", &root.transform());
            mid.transform().SetLocalPosition({float(a), 0, 1});
            all.push_back(&mid);
            for (int b = 0; b < 10; ++b) {
                GameObject& leaf = world.CreateObject("leaf", &mid.transform());
                leaf.transform().SetLocalPosition({0, float(b), 0});
                leaf.transform().SetLocalEulerAngles({0, float(b * 10), 0});
                all.push_back(&leaf);
            }
        }
    }
    float t = 0;
    for (int i = 0; i < 3; ++i) all[0]->transform().SetLocalPosition({t, 0, 0});
    uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        t += 0.016f;
        for (int r = 0; r < 10; ++r) all[static_cast<size_t>(r) * 100]->transform().SetLocalPosition({t, 0, float(r)});
        Vector3 sum(0.0f);
        for (GameObject* go : all) sum += go->transform().position();
        benchmark::DoNotOptimize(sum);
    }
    LEAPLINE_COUNT_ALLOCATIONS(state, before);
    state.counters["objects"] = static_cast<double>(all.size());
}
BENCHMARK(BM_Hierarchy1000);

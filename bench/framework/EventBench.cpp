// Raising an event with ten subscribers: the cost every Update and LateUpdate pays.
#include <benchmark/benchmark.h>

#include "bench/support/AllocationCounter.hpp"
#include "framework/events/Event.hpp"

using namespace vantor::framework;

namespace {
struct Counter {
    int hits = 0;
    void On(int v) { hits += v; }
};
}  // namespace

static void BM_RaiseWithTenSubscribers(benchmark::State& state) {
    Event<int> e{"BenchEvent"};
    Counter counters[10];
    for (auto& c : counters) e += Method<&Counter::On>(&c);
    e.Call(1);
    uint64_t before = bench::AllocationCount();
    for (auto _ : state) e.Call(1);
    LEAPLINE_COUNT_ALLOCATIONS(state, before);
    benchmark::DoNotOptimize(counters[9].hits);
}
BENCHMARK(BM_RaiseWithTenSubscribers);

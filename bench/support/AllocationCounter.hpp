#pragma once
// Allocations per iteration next to the benchmarks' times, from the game's own counter.
#include "app/allocations/AllocationCounter.hpp"

namespace bench {
using leapline::AllocationCount;
}  // namespace bench

// Reports allocations per iteration as a benchmark counter for the running state.
#define LEAPLINE_COUNT_ALLOCATIONS(state, before)         \
    (state).counters["allocs/iter"] = benchmark::Counter( \
        static_cast<double>(bench::AllocationCount() - (before)), benchmark::Counter::kAvgIterations)

#pragma once
// Counts heap allocations made through global operator new, so benchmarks can print
// allocations per iteration next to their times.
#include <cstdint>

namespace bench {
uint64_t AllocationCount();
}  // namespace bench

// Reports allocations per iteration as a benchmark counter for the running state.
#define LEAPLINE_COUNT_ALLOCATIONS(state, before)         \
    (state).counters["allocs/iter"] = benchmark::Counter( \
        static_cast<double>(bench::AllocationCount() - (before)), benchmark::Counter::kAvgIterations)

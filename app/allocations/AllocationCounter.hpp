#pragma once
// Counts heap allocations made through the global operator new, for the figures the game's
// --bench and the benchmarks print. Linking leapline_allocation_counter (whole archive)
// replaces the global new and delete of the program that links it.
#include <cstdint>

namespace leapline {
// Allocations since the program started; read it twice and subtract.
uint64_t AllocationCount();
// While on, every allocation also writes its call stack to standard error (a bench run
// with LEAPLINE_ALLOCATION_STACKS set, to find the allocations of steady frames).
void TraceAllocations(bool on);
}  // namespace leapline

#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <thread>

#include "app/allocations/AllocationCounter.hpp"

namespace {
// Keeps the compiler from folding a new and its delete away.
template <class T>
T* Kept(T* p) {
    asm volatile(""
                 :
                 : "g"(p)
                 : "memory");
    return p;
}
}  // namespace

// The game's --bench and the benchmarks read this count as allocations per frame or per
// iteration: every form of new counts once, freeing counts nothing, and other threads'
// allocations count too (audio and HTTP workers allocate beside the frame).
TEST(AllocationCounter, CountsEveryFormOfNewOnceAndNoFree) {
    uint64_t before = leapline::AllocationCount();
    auto* one = Kept(new int(1));
    auto* many = Kept(new int[8]);
    auto* quiet = Kept(new (std::nothrow) int(2));
    auto* quietMany = Kept(new (std::nothrow) int[8]);
    EXPECT_EQ(leapline::AllocationCount() - before, 4u);
    before = leapline::AllocationCount();
    delete one;
    delete[] many;
    delete quiet;
    delete[] quietMany;
    EXPECT_EQ(leapline::AllocationCount() - before, 0u);
}

TEST(AllocationCounter, CountsAllocationsOfOtherThreads) {
    std::unique_ptr<int> fromWorker;
    uint64_t before = leapline::AllocationCount();
    std::thread worker([&] { fromWorker = std::make_unique<int>(3); });
    worker.join();
    // The thread's own start-up may allocate too; the worker's one allocation is in.
    EXPECT_GE(leapline::AllocationCount() - before, 1u);
}

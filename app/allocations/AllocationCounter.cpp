#include "app/allocations/AllocationCounter.hpp"

// A relaxed atomic increment per allocation costs nothing measurable, and counts the
// allocations of every thread alike.
#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {
std::atomic<uint64_t> g_allocationCount{0};
std::atomic<bool> g_traceAllocations{false};
thread_local bool t_inTrace = false;

// Kept out of line so the stack always starts with it and operator new, the two frames skipped.
[[gnu::noinline]] void Counted(std::size_t n) {
    g_allocationCount.fetch_add(1, std::memory_order_relaxed);
    if (!g_traceAllocations.load(std::memory_order_relaxed) || t_inTrace) return;
    t_inTrace = true;
    // Deep enough to reach our draw call from inside the driver's shader compiler.
    void* frames[64];
    int depth = backtrace(frames, 64);
    char head[64];
    int len = std::snprintf(head, sizeof head, "allocation of %zu bytes\n", n);
    if (len > 0) (void)!write(STDERR_FILENO, head, static_cast<size_t>(len));
    // Skips this function and operator new.
    if (depth > 2) backtrace_symbols_fd(frames + 2, depth - 2, STDERR_FILENO);
    t_inTrace = false;
}
}  // namespace

namespace leapline {
uint64_t AllocationCount() { return g_allocationCount.load(std::memory_order_relaxed); }

void TraceAllocations(bool on) {
    if (on) {
        // The first backtrace loads the unwinder, which allocates: do it before tracing.
        void* warm[2];
        backtrace(warm, 2);
    }
    g_traceAllocations.store(on, std::memory_order_relaxed);
}
}  // namespace leapline

void* operator new(std::size_t n) {
    Counted(n);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    Counted(n);
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

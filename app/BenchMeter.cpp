/*
 * Gathers timings and counts during a run and turns them into the benchmark text. FrameDrawn and
 * FramePresented add to running totals only once StartMeasuring has taken the wall-clock,
 * processor-time and allocation baselines; Report then divides the differences from those
 * baselines by the frame counts. The presented-frame figures appear only for a windowed meter, the
 * memory line in both cases.
 */
#include "app/BenchMeter.hpp"

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace leapline {
namespace {

double Monotonic() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// Processor time of every thread of the process (the rasteriser's too), which a busy
// shared machine disturbs far less than the wall clock.
double CpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

}  // namespace

double BenchMeter::SecondsSinceProcessStart() {
    // Field 22 of /proc/self/stat is the start time in clock ticks since boot; the
    // command name (field 2) may hold spaces, so count from its closing parenthesis.
    char buf[1024] = {};
    FILE* f = std::fopen("/proc/self/stat", "r");
    if (!f) return -1;
    size_t n = std::fread(buf, 1, sizeof buf - 1, f);
    std::fclose(f);
    buf[n] = 0;
    const char* p = std::strrchr(buf, ')');
    if (!p) return -1;
    unsigned long long startTicks = 0;
    // Each space starts the next field: the one right after the parenthesis leads to field 3, so
    // the twentieth leads to field 22.
    int field = 2;
    for (const char* c = p + 1; *c; ++c) {
        if (*c != ' ') continue;
        if (++field == 22) {
            startTicks = std::strtoull(c + 1, nullptr, 10);
            break;
        }
    }
    // Start ticks count from boot with time asleep included, so they are subtracted from the boot
    // clock; the monotonic clock stands still in suspend. At 100 ticks a second, 5000 ticks are 50
    // s, and 52.5 s after boot the result is 2.5 s.
    timespec boot{};
    clock_gettime(CLOCK_BOOTTIME, &boot);
    double now = double(boot.tv_sec) + double(boot.tv_nsec) * 1e-9;
    return now - double(startTicks) / double(sysconf(_SC_CLK_TCK));
}

void BenchMeter::ResidentMemory(double& nowMb, double& peakMb) {
    nowMb = peakMb = 0;
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return;
    char line[256];
    while (std::fgets(line, sizeof line, f)) {
        long kb = 0;
        if (std::sscanf(line, "VmRSS: %ld kB", &kb) == 1) nowMb = double(kb) / 1024.0;
        if (std::sscanf(line, "VmHWM: %ld kB", &kb) == 1) peakMb = double(kb) / 1024.0;
    }
    std::fclose(f);
}

void BenchMeter::FrameDrawn(int64_t frame, int drawCalls) {
    (void)frame;
    if (measuring_) {
        ++measured_;
        drawCalls_ += drawCalls;
    }
}

void BenchMeter::FramePresented(int64_t frame, double busySeconds) {
    // A launch picture reported through FirstFramePresentedAt has already set firstFrame_, and
    // frame 0 must not replace that earlier time.
    if (frame == 0 && firstFrame_ < 0) firstFrame_ = SecondsSinceProcessStart();
    double now = Monotonic();
    if (measuring_) {
        ++presented_;
        busy_ += busySeconds;
        if (lastPresent_ >= 0) worstFrame_ = std::max(worstFrame_, now - lastPresent_);
    }
    // Updated before measuring starts too, so the first measured present already has a gap to
    // compare.
    lastPresent_ = now;
}

void BenchMeter::StartMeasuring(uint64_t allocations) {
    measuring_ = true;
    allocationsAtStart_ = allocations;
    start_ = Monotonic();
    cpuStart_ = CpuSeconds();
}

std::string BenchMeter::Report(uint64_t allocations, const std::string& preset) const {
    double secs = measuring_ ? Monotonic() - start_ : 0.0;
    // 6000 frames measured in 2 s give 3000 frames per second, 333.3 us a frame and, against 60 a
    // second, 50x real time. With no measured frames the rates stay 0 instead of dividing by zero.
    double fps = measured_ > 0 && secs > 0 ? double(measured_) / secs : 0.0;
    double allocs = measured_ > 0 ? double(allocations - allocationsAtStart_) / double(measured_) : 0.0;
    double usPerFrame = fps > 0 ? 1e6 / fps : 0.0;
    char out[512];
    int n = std::snprintf(out, sizeof out,
                          "bench: %lld frames measured, %.0f frames per second of game logic (%.1f us a frame, %.0fx real "
                          "time), %.2f heap allocations per frame",
                          static_cast<long long>(measured_), fps, usPerFrame, fps / 60.0, allocs);
    std::string s(out, static_cast<size_t>(std::max(n, 0)));
    double rss = 0, peak = 0;
    ResidentMemory(rss, peak);
    if (windowed_) {
        double presentedFps = presented_ > 0 && secs > 0 ? double(presented_) / secs : 0.0;
        double calls = measured_ > 0 ? double(drawCalls_) / double(measured_) : 0.0;
        // Busy time leaves out the wait for the frame cap: 1.2 s over 300 presents is 4 ms a
        // frame, or 250 fps uncapped.
        double busyMs = presented_ > 0 ? busy_ / double(presented_) * 1000.0 : 0.0;
        // Sums all threads, so it can exceed the busy time of the same frame.
        double cpuMs = measured_ > 0 ? (CpuSeconds() - cpuStart_) / double(measured_) * 1000.0 : 0.0;
        n = std::snprintf(out, sizeof out,
                          "\nbench window: %.1f frames per second presented, worst frame %.1f ms, %.1f draw calls per "
                          "frame, %.1f ms of work a frame (%.0f fps uncapped), %.1f ms of processor time a frame, "
                          "preset %s, first frame %.2f s after start, preload bar ended %.2f s after start",
                          presentedFps, worstFrame_ * 1000.0, calls, busyMs, busyMs > 0 ? 1000.0 / busyMs : 0.0, cpuMs,
                          preset.c_str(), firstFrame_, preloadEnded_);
        s.append(out, static_cast<size_t>(std::max(n, 0)));
    }
    n = std::snprintf(out, sizeof out, "\nbench memory: %.0f MB resident, %.0f MB at the peak", rss, peak);
    s.append(out, static_cast<size_t>(std::max(n, 0)));
    return s;
}

}  // namespace leapline

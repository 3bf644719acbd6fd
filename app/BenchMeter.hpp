#pragma once
// What `--bench` prints: game logic speed and heap allocations per frame over the
// measured frames, and for a window also frames presented per second, the worst frame,
// draw calls, the quality preset in use, resident memory and the time to the first
// frame on screen. Nothing here allocates while frames are measured.
#include <cstdint>
#include <string>

namespace leapline {

class BenchMeter {
public:
    explicit BenchMeter(bool windowed) : windowed_(windowed) {}
    // Frame `frame` was drawn (before present); `drawCalls` of that frame.
    void FrameDrawn(int64_t frame, int drawCalls);
    // Frame `frame` is on screen; its work (input, logic, drawing, present, without the
    // wait for the frame cap) took `busySeconds`.
    void FramePresented(int64_t frame, double busySeconds);
    // A picture went on screen before frame 0 (the launch picture), `secondsSinceStart`
    // after the start of the process: that is the first frame.
    void FirstFramePresentedAt(double secondsSinceStart) { firstFrame_ = secondsSinceStart; }
    // The preload bar has ended (the flow left the preload screen).
    void PreloadEnded() {
        if (preloadEnded_ < 0) preloadEnded_ = SecondsSinceProcessStart();
    }
    // Starts measuring after the frame just drawn.
    void StartMeasuring(uint64_t allocations);
    // The report, with `preset` the name of the quality preset in use at the end.
    std::string Report(uint64_t allocations, const std::string& preset) const;

    // Seconds from the start of the process (as the kernel recorded it) to now.
    static double SecondsSinceProcessStart();
    // Resident memory now and at its peak, in megabytes (0 where unknown).
    static void ResidentMemory(double& nowMb, double& peakMb);

private:
    bool windowed_;
    bool measuring_ = false;
    int64_t measured_ = 0;
    uint64_t allocationsAtStart_ = 0;
    double start_ = 0, lastPresent_ = -1, worstFrame_ = 0, firstFrame_ = -1, preloadEnded_ = -1;
    double busy_ = 0, cpuStart_ = 0;
    int64_t drawCalls_ = 0, presented_ = 0;
};

}  // namespace leapline

#pragma once
// Loading that is left for the first frames, so the window shows the preload screen at
// once: each piece of work is a number of units (one pool copy, one clip) done a few a
// frame on Update. Every piece is spread over `spreadFrames` frames whatever the
// machine, so a run repeats frame for frame, and it is all done well inside the
// shortest preload bar. The preload bar shows the share done and waits for the rest.
#include <functional>
#include <string>

namespace vantor::framework {

class LoadingManager {
public:
    static constexpr int spreadFrames = 30;

    static void Initialise();
    // Queues `units` calls of `step(i)`, i from 0, run in the order they were queued.
    static void Add(std::string name, int units, std::function<void(int)> step);
    // Runs the next `units` units (all that is left with a negative count).
    static void Step(int units);
    // Everything that is left, at once (tools and tests that run no frames).
    static void Complete() { Step(-1); }
    // Units done over units queued since the last Clear; 1 with nothing queued.
    static float Progress();
    static bool IsDone();
    // Runs `callback` once everything queued is done: now, or on the frame that finishes it.
    static void WhenDone(std::function<void()> callback);
    // Forgets the queue without running it.
    static void Clear();

private:
    static void OnUpdate();
};

}  // namespace vantor::framework

/*
 * Runs queued loading work in small slices, first in, first out. Add appends a piece and
 * recomputes the slice size, OnUpdate passes that size to Step, and the Step that empties the
 * queue also releases the waiting callbacks. All state is file-wide and unlocked, so calls belong
 * on one thread.
 */
#include "framework/managers/LoadingManager.hpp"

#include <deque>
#include <utility>
#include <vector>

#include "engine/core/Memory.hpp"
#include "framework/events/Events.hpp"

namespace vantor::framework {
namespace {

struct Piece {
    std::string name;
    int units = 0;
    // Doubles as the index passed to the next step call.
    int done = 0;
    std::function<void(int)> step;
};

std::deque<Piece> g_queue;
// The totals run on when the queue empties; only Clear resets them.
int g_total = 0, g_done = 0, g_perFrame = 1;
std::vector<std::function<void()>> g_whenDone;

void RunWhenDone() {
    if (!g_queue.empty()) return;
    // The list is moved out first, so a callback may call WhenDone without disturbing this loop.
    auto callbacks = std::move(g_whenDone);
    g_whenDone.clear();
    for (auto& c : callbacks) c();
}

}  // namespace

void LoadingManager::Initialise() {
    Clear();
    // Removing before adding keeps a single subscription when Initialise runs again.
    Events::Update -= Function<&LoadingManager::OnUpdate>();
    Events::Update += Function<&LoadingManager::OnUpdate>();
}

void LoadingManager::Add(std::string name, int units, std::function<void(int)> step) {
    if (units <= 0) return;
    g_queue.push_back({std::move(name), units, 0, std::move(step)});
    g_total += units;
    // Rounded up: 100 fresh units give (100 + 29) / 30 = 4 a frame, finishing in 25 frames.
    g_perFrame = (g_total - g_done + spreadFrames - 1) / spreadFrames;
}

void LoadingManager::Step(int units) {
    bool pending = !g_queue.empty();
    while (!g_queue.empty() && units != 0) {
        Piece& p = g_queue.front();
        // The unit counts before it runs: a step that throws is not tried again.
        int i = p.done++;
        ++g_done;
        if (p.done == p.units) {
            // The last step is moved out and its piece popped first, so the queue already looks
            // finished while that step runs.
            auto step = std::move(p.step);
            g_queue.pop_front();
            step(i);
        } else {
            p.step(i);
        }
        // A negative count is left alone, so the loop ends only when the queue is empty.
        if (units > 0) --units;
    }
    // The pieces leave their scratch (parsed copies, icon drawing) behind in the heap.
    if (pending && g_queue.empty()) engine::Memory::ReturnFreePages();
    RunWhenDone();
}

float LoadingManager::Progress() { return g_total > 0 ? float(g_done) / float(g_total) : 1.0f; }
bool LoadingManager::IsDone() { return g_queue.empty(); }

void LoadingManager::WhenDone(std::function<void()> callback) {
    g_whenDone.push_back(std::move(callback));
    RunWhenDone();
}

void LoadingManager::Clear() {
    g_queue.clear();
    g_whenDone.clear();
    g_total = g_done = 0;
    g_perFrame = 1;
}

void LoadingManager::OnUpdate() {
    if (!g_queue.empty()) Step(g_perFrame);
}

}  // namespace vantor::framework

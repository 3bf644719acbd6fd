#include "engine/io/Prefetch.hpp"

#include <sched.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "engine/core/Memory.hpp"
#include "engine/io/DataDocument.hpp"
#include "engine/io/Resources.hpp"

namespace engine {
namespace {

struct State {
    std::mutex mutex;
    std::condition_variable work, done;
    std::deque<std::pair<std::string, Prefetch::Job>> queue;
    std::map<std::string, std::shared_ptr<void>, std::less<>> results;
    std::set<std::string, std::less<>> running;
    std::vector<std::thread> workers;
    bool active = false, stopping = false;

    ~State() { Stop(); }
    void Stop() {
        {
            std::lock_guard lock(mutex);
            queue.clear();
            stopping = true;
        }
        work.notify_all();
        for (std::thread& t : workers) t.join();
        workers.clear();
        std::lock_guard lock(mutex);
        stopping = false;
    }
    bool Pending(std::string_view key) const {
        if (running.count(key)) return true;
        return std::any_of(queue.begin(), queue.end(), [&](const auto& q) { return q.first == key; });
    }
};

State& S() {
    static State s;
    return s;
}

void Work() {
    State& s = S();
    std::unique_lock lock(s.mutex);
    for (;;) {
        s.work.wait(lock, [&] { return s.stopping || !s.queue.empty(); });
        if (s.stopping) return;
        auto [key, job] = std::move(s.queue.front());
        s.queue.pop_front();
        s.running.insert(key);
        lock.unlock();
        std::shared_ptr<void> result;
        try {
            result = job();
        } catch (...) {
            // The caller meets the same fault when it does the work itself.
        }
        lock.lock();
        if (result) s.results[key] = std::move(result);
        s.running.erase(key);
        s.done.notify_all();
    }
}

// The processors this process may run on (a pinned run gets fewer than the machine has).
size_t WorkerCount() {
    cpu_set_t set;
    CPU_ZERO(&set);
    int cpus = sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 2;
    // One processor stays with the main thread (it opens the window meanwhile); a few
    // workers at most: the files are small.
    return size_t(std::clamp(cpus - 1, 1, 3));
}

}  // namespace

void Prefetch::Add(std::string key, Job job) {
    State& s = S();
    {
        std::lock_guard lock(s.mutex);
        s.active = true;
        s.queue.emplace_back(std::move(key), std::move(job));
        if (s.workers.empty())
            for (size_t i = WorkerCount(); i > 0; --i) s.workers.emplace_back(Work);
    }
    s.work.notify_one();
}

std::shared_ptr<void> Prefetch::Take(std::string_view key) {
    State& s = S();
    std::unique_lock lock(s.mutex);
    if (!s.active) return nullptr;
    s.done.wait(lock, [&] { return !s.Pending(key); });
    auto it = s.results.find(key);
    if (it == s.results.end()) return nullptr;
    std::shared_ptr<void> out = std::move(it->second);
    s.results.erase(it);
    return out;
}

void Prefetch::Finish() {
    State& s = S();
    s.Stop();
    std::lock_guard lock(s.mutex);
    s.results.clear();
    s.active = false;
    // The workers' allocator arenas hold the freed parse trees and pixels: hand the
    // pages back rather than keep them resident for the whole run.
    Memory::ReturnFreePages();
}

bool Prefetch::active() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    return s.active;
}

std::string Prefetch::YamlKey(const std::filesystem::path& file, std::string_view label) {
    return "yaml:" + file.string() + "|" + std::string(label);
}

void Prefetch::AddYamlFolders(const std::vector<std::string>& folders, bool labelledByPath) {
    for (const std::string& folder : folders)
        for (const Resources::Entry& e : Resources::List(folder, ".yaml", true)) {
            std::filesystem::path path = e.path;
            std::string label = labelledByPath ? path.string() : e.label;
            Add(YamlKey(path, label), [path, label] {
                return std::make_shared<DataDocument>(DataDocument::ParseYamlFile(path, label));
            });
        }
}

}  // namespace engine

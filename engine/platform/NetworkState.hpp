#pragma once
// Internet reachability from the system's own view of its network: a default route
// through an interface that is up with a carrier. Nothing is sent anywhere. The
// monitor reads it on a thread of its own every few seconds, so the frame thread only
// ever reads the last answer.
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

namespace engine {

enum class Reachability : int {
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2,
};

struct NetworkPaths {
    std::filesystem::path interfaces = "/sys/class/net";
    std::filesystem::path ipv4Routes = "/proc/net/route";
    std::filesystem::path ipv6Routes = "/proc/net/ipv6_route";
};

// One reading of the network state under `paths` (a fixture folder in tests). A local
// network route wins over a mobile data one; missing or unreadable files count as no
// route.
Reachability ReadReachability(const NetworkPaths& paths = {});

class NetworkMonitor {
public:
    // The process's monitor; it starts reading on first use.
    static NetworkMonitor& Shared();

    explicit NetworkMonitor(NetworkPaths paths = {}, double intervalSeconds = 5.0);
    ~NetworkMonitor();
    NetworkMonitor(const NetworkMonitor&) = delete;
    NetworkMonitor& operator=(const NetworkMonitor&) = delete;

    // The last reading (NotReachable until the first one is in).
    Reachability current() const { return current_.load(); }
    // True once the first reading is in.
    bool ready() const { return ready_.load(); }
    // Waits up to `seconds` for the first reading.
    bool WaitReady(double seconds);
    // A fixed answer instead of the system's (headless runs stay the same on every machine).
    void Pin(Reachability value);
    void Stop();

private:
    void Run();
    NetworkPaths paths_;
    double interval_;
    std::atomic<Reachability> current_{Reachability::NotReachable};
    std::atomic<bool> ready_{false};
    std::atomic<bool> pinned_{false};
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace engine

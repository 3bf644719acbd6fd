#include "engine/platform/NetworkState.hpp"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace engine {
namespace {

constexpr unsigned routeUp = 0x0001;      // RTF_UP
constexpr unsigned routeReject = 0x0200;  // RTF_REJECT: an "unreachable" default
constexpr int interfaceTypePpp = 512;     // ARPHRD_PPP
constexpr int interfaceTypeRawIp = 519;   // ARPHRD_RAWIP (mobile modems)

std::string ReadFirstLine(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string line;
    if (!in || !std::getline(in, line)) return {};
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    return line;
}

bool ParseHex(const std::string& text, unsigned& value) {
    if (text.empty() || text.size() > 8) return false;
    try {
        size_t used = 0;
        value = static_cast<unsigned>(std::stoul(text, &used, 16));
        return used == text.size();
    } catch (...) {
        return false;
    }
}

// Interfaces that carry a default route. IPv4: "Iface Destination Gateway Flags ... Mask".
void DefaultRoutesV4(const std::filesystem::path& file, std::set<std::string>& out) {
    std::ifstream in(file);
    std::string line;
    if (!std::getline(in, line)) return;  // the header
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::vector<std::string> f;
        for (std::string s; fields >> s;) f.push_back(s);
        if (f.size() < 8) continue;
        unsigned flags = 0;
        if (!ParseHex(f[3], flags)) continue;
        if (f[1] == "00000000" && f[7] == "00000000" && (flags & routeUp) && !(flags & routeReject)) out.insert(f[0]);
    }
}

// IPv6: "dest prefix src srcprefix nexthop metric refcount use flags iface", no header.
void DefaultRoutesV6(const std::filesystem::path& file, std::set<std::string>& out) {
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::vector<std::string> f;
        for (std::string s; fields >> s;) f.push_back(s);
        if (f.size() < 10) continue;
        unsigned flags = 0;
        if (!ParseHex(f[8], flags)) continue;
        bool anyDestination = f[0] == std::string(32, '0') && f[1] == "00";
        if (anyDestination && (flags & routeUp) && !(flags & routeReject) && f[9] != "lo") out.insert(f[9]);
    }
}

bool IsUp(const std::filesystem::path& dir) {
    std::string state = ReadFirstLine(dir / "operstate");
    std::string carrier = ReadFirstLine(dir / "carrier");
    // Tunnels and modems often say "unknown"; then the carrier decides.
    if (state == "up") return carrier.empty() || carrier == "1";
    if (state == "unknown") return carrier == "1";
    return false;
}

bool IsMobileData(const std::string& name, const std::filesystem::path& dir) {
    std::ifstream uevent(dir / "uevent");
    for (std::string line; std::getline(uevent, line);)
        if (line == "DEVTYPE=wwan") return true;
    int type = 0;
    try {
        type = std::stoi(ReadFirstLine(dir / "type"));
    } catch (...) {
        type = 0;
    }
    if (type == interfaceTypePpp || type == interfaceTypeRawIp) return true;
    return name.rfind("wwan", 0) == 0 || name.rfind("rmnet", 0) == 0;
}

}  // namespace

Reachability ReadReachability(const NetworkPaths& paths) {
    std::set<std::string> routed;
    DefaultRoutesV4(paths.ipv4Routes, routed);
    DefaultRoutesV6(paths.ipv6Routes, routed);
    Reachability best = Reachability::NotReachable;
    for (const std::string& name : routed) {
        // A name from the route table must not walk out of the interfaces folder.
        if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos || name == "lo") continue;
        std::filesystem::path dir = paths.interfaces / name;
        if (!IsUp(dir)) continue;
        if (!IsMobileData(name, dir)) return Reachability::ReachableViaLocalAreaNetwork;
        best = Reachability::ReachableViaCarrierDataNetwork;
    }
    return best;
}

NetworkMonitor& NetworkMonitor::Shared() {
    static NetworkMonitor monitor;
    return monitor;
}

NetworkMonitor::NetworkMonitor(NetworkPaths paths, double intervalSeconds)
    : paths_(std::move(paths)), interval_(std::max(0.05, intervalSeconds)), thread_([this] { Run(); }) {}

NetworkMonitor::~NetworkMonitor() { Stop(); }

void NetworkMonitor::Stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

bool NetworkMonitor::WaitReady(double seconds) {
    std::unique_lock<std::mutex> lock(mutex_);
    return wake_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return ready_.load(); });
}

void NetworkMonitor::Pin(Reachability value) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        pinned_ = true;
        current_ = value;
        ready_ = true;
    }
    wake_.notify_all();
}

void NetworkMonitor::Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stop_) {
        if (!pinned_) {
            lock.unlock();
            Reachability r = ReadReachability(paths_);
            lock.lock();
            if (!pinned_) current_ = r;
            ready_ = true;
            wake_.notify_all();
        }
        wake_.wait_for(lock, std::chrono::duration<double>(interval_), [this] { return stop_; });
    }
}

}  // namespace engine

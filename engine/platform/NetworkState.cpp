#include "engine/platform/NetworkState.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdio>
#include <string_view>

namespace engine {
namespace {

constexpr unsigned routeUp = 0x0001;      // RTF_UP
constexpr unsigned routeReject = 0x0200;  // RTF_REJECT: an "unreachable" default
constexpr int interfaceTypePpp = 512;     // ARPHRD_PPP
constexpr int interfaceTypeRawIp = 519;   // ARPHRD_RAWIP (mobile modems)
constexpr size_t nameRoom = 16;           // IFNAMSIZ, the terminating zero included
constexpr size_t maxRouted = 32;

// The reading runs every few seconds for the whole game, so it takes nothing from the
// heap: files are read through a fixed buffer, lines and names live in fixed arrays.
class LineReader {
public:
    explicit LineReader(const char* path) : fd_(::open(path, O_RDONLY | O_CLOEXEC)) {}
    ~LineReader() {
        if (fd_ >= 0) ::close(fd_);
    }
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    // The next line without its end; a line longer than the room is cut (and then
    // fails to parse). False at the end of the file or on a read error.
    bool Next(std::string_view& line) {
        size_t used = 0;
        bool any = false;
        for (;;) {
            if (pos_ == end_) {
                if (fd_ < 0) return false;
                ssize_t n = ::read(fd_, chunk_, sizeof chunk_);
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0) {
                    ::close(fd_);
                    fd_ = -1;
                    if (!any) return false;
                    break;
                }
                pos_ = 0;
                end_ = static_cast<size_t>(n);
            }
            any = true;
            char c = chunk_[pos_++];
            if (c == '\n') break;
            if (used < sizeof line_) line_[used++] = c;
        }
        while (used > 0 && (line_[used - 1] == '\r' || line_[used - 1] == ' ')) --used;
        line = std::string_view(line_, used);
        return true;
    }

private:
    int fd_;
    char chunk_[4096];
    char line_[512];
    size_t pos_ = 0;
    size_t end_ = 0;
};

// Splits on spaces and tabs into at most `room` fields; returns how many there were
// (more than `room` counts, the rest are dropped).
size_t Fields(std::string_view line, std::string_view* out, size_t room) {
    size_t n = 0, i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i == line.size()) break;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        if (n < room) out[n] = line.substr(start, i - start);
        ++n;
    }
    return n;
}

bool ParseHex(std::string_view text, unsigned& value) {
    if (text.empty() || text.size() > 8) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    return ec == std::errc() && end == text.data() + text.size();
}

bool AllZeros(std::string_view text) {
    return !text.empty() && text.find_first_not_of('0') == std::string_view::npos;
}

struct RoutedNames {
    char names[maxRouted][nameRoom];
    size_t count = 0;

    void Add(std::string_view name) {
        if (name.empty() || name.size() >= nameRoom || count == maxRouted) return;
        for (size_t i = 0; i < count; ++i)
            if (name == names[i]) return;
        name.copy(names[count], name.size());
        names[count][name.size()] = '\0';
        ++count;
    }
};

// Interfaces that carry a default route. IPv4: "Iface Destination Gateway Flags ... Mask".
void DefaultRoutesV4(const std::filesystem::path& file, RoutedNames& out) {
    LineReader in(file.c_str());
    std::string_view line;
    if (!in.Next(line)) return;  // the header
    std::string_view f[8];
    while (in.Next(line)) {
        if (Fields(line, f, 8) < 8) continue;
        unsigned flags = 0;
        if (!ParseHex(f[3], flags)) continue;
        if (f[1] == "00000000" && f[7] == "00000000" && (flags & routeUp) && !(flags & routeReject)) out.Add(f[0]);
    }
}

// IPv6: "dest prefix src srcprefix nexthop metric refcount use flags iface", no header.
void DefaultRoutesV6(const std::filesystem::path& file, RoutedNames& out) {
    LineReader in(file.c_str());
    std::string_view line;
    std::string_view f[10];
    while (in.Next(line)) {
        if (Fields(line, f, 10) < 10) continue;
        unsigned flags = 0;
        if (!ParseHex(f[8], flags)) continue;
        bool anyDestination = f[0].size() == 32 && AllZeros(f[0]) && f[1] == "00";
        if (anyDestination && (flags & routeUp) && !(flags & routeReject) && f[9] != "lo") out.Add(f[9]);
    }
}

// "<interfaces>/<name>/<file>" into `out`; false when it does not fit.
bool InterfaceFile(char (&out)[PATH_MAX], const char* interfaces, const char* name, const char* file) {
    int n = std::snprintf(out, sizeof out, "%s/%s/%s", interfaces, name, file);
    return n > 0 && static_cast<size_t>(n) < sizeof out;
}

// The first line of one of the interface's files, empty when it is missing.
std::string_view FirstLine(const char* interfaces, const char* name, const char* file, char (&room)[64]) {
    char path[PATH_MAX];
    if (!InterfaceFile(path, interfaces, name, file)) return {};
    LineReader in(path);
    std::string_view line;
    if (!in.Next(line)) return {};
    size_t n = std::min(line.size(), sizeof room);
    line.copy(room, n);
    return std::string_view(room, n);
}

bool IsUp(const char* interfaces, const char* name) {
    char stateRoom[64], carrierRoom[64];
    std::string_view state = FirstLine(interfaces, name, "operstate", stateRoom);
    std::string_view carrier = FirstLine(interfaces, name, "carrier", carrierRoom);
    // Tunnels and modems often say "unknown"; then the carrier decides.
    if (state == "up") return carrier.empty() || carrier == "1";
    if (state == "unknown") return carrier == "1";
    return false;
}

bool IsMobileData(const char* interfaces, const char* name) {
    char path[PATH_MAX];
    if (InterfaceFile(path, interfaces, name, "uevent")) {
        LineReader uevent(path);
        for (std::string_view line; uevent.Next(line);)
            if (line == "DEVTYPE=wwan") return true;
    }
    char typeRoom[64];
    std::string_view typeText = FirstLine(interfaces, name, "type", typeRoom);
    int type = 0;
    auto [end, ec] = std::from_chars(typeText.data(), typeText.data() + typeText.size(), type);
    if (ec != std::errc()) type = 0;
    (void)end;
    if (type == interfaceTypePpp || type == interfaceTypeRawIp) return true;
    std::string_view n(name);
    return n.rfind("wwan", 0) == 0 || n.rfind("rmnet", 0) == 0;
}

}  // namespace

Reachability ReadReachability(const NetworkPaths& paths) {
    RoutedNames routed;
    DefaultRoutesV4(paths.ipv4Routes, routed);
    DefaultRoutesV6(paths.ipv6Routes, routed);
    const char* interfaces = paths.interfaces.c_str();
    Reachability best = Reachability::NotReachable;
    for (size_t i = 0; i < routed.count; ++i) {
        const char* name = routed.names[i];
        std::string_view n(name);
        // A name from the route table must not walk out of the interfaces folder.
        if (n == "." || n == ".." || n.find('/') != std::string_view::npos || n == "lo") continue;
        if (!IsUp(interfaces, name)) continue;
        if (!IsMobileData(interfaces, name)) return Reachability::ReachableViaLocalAreaNetwork;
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

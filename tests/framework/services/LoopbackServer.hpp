/*
 * Runs one background thread that takes connections one after another, reads a whole request,
 * records it and then answers, holds or drops it by mode. The constructor binds the socket and
 * starts the thread; the destructor raises a flag, joins and only then closes the socket, which
 * the thread may be polling until then. Test threads talk to it through atomics and through copies
 * made under a mutex. The two functions at the end turn a recorded request target back into names
 * and values.
 */
#pragma once
// A tiny HTTP server for tests and benchmarks: bound to 127.0.0.1 on a free port,
// answering each request (or holding it open, or closing it unanswered) and keeping
// the bodies it received. It serves at most `maxRequests` and stops by itself at its
// deadline, so a broken test never leaves it running.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace testing_support {

// Check ok() first: after a failed bind there is no thread and the port stays 0. Requests are
// served one at a time, so a held one keeps the next waiting.
class LoopbackServer {
public:
    // Hold and Drop also read and record the request first; they differ from Answer only in what
    // follows.
    enum class Mode { Answer,
                      Hold,
                      Drop };

    explicit LoopbackServer(Mode mode = Mode::Answer, int maxRequests = 64,
                            std::chrono::milliseconds lifetime = std::chrono::seconds(20))
        : mode_(mode), maxRequests_(maxRequests), deadline_(std::chrono::steady_clock::now() + lifetime) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = 0;
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd_, 8) != 0) {
            ::close(fd_);
            fd_ = -1;
            return;
        }
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    ~LoopbackServer() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        if (fd_ >= 0) ::close(fd_);
    }

    bool ok() const { return fd_ >= 0; }
    int port() const { return port_; }
    std::string url(const std::string& path = "/collect") const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    // Ends held requests (unanswered).
    void Release() { released_ = true; }
    // Counts the requests that have ever been held and does not fall on release.
    int held() const { return held_; }
    std::vector<std::string> bodies() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return bodies_;
    }
    // Answer body for GET requests.
    void SetAnswer(std::string body) {
        std::lock_guard<std::mutex> lock(mutex_);
        answer_ = std::move(body);
    }
    // Status line of the answers ("200 OK" unless set).
    void SetStatus(std::string status) {
        std::lock_guard<std::mutex> lock(mutex_);
        status_ = std::move(status);
    }
    // The request target ("/path?query") of every request received, answered or not.
    std::vector<std::string> targets() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return targets_;
    }

private:
    bool Running() const { return !stop_ && std::chrono::steady_clock::now() < deadline_; }

    void Serve() {
        int served = 0;
        while (Running() && served < maxRequests_) {
            pollfd p{fd_, POLLIN, 0};
            // Waits at most 50 ms, so stop_ and the deadline are noticed even when nobody
            // connects; accept alone would block.
            if (::poll(&p, 1, 50) <= 0) continue;
            int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) continue;
            ++served;
            Handle(c);
            ::close(c);
        }
    }

    void Handle(int c) {
        std::string in;
        size_t headerEnd = std::string::npos, length = 0;
        char buf[4096];
        while (Running()) {
            pollfd p{c, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) continue;
            ssize_t n = ::recv(c, buf, sizeof buf, 0);
            if (n <= 0) return;
            in.append(buf, size_t(n));
            if (headerEnd == std::string::npos && (headerEnd = in.find("\r\n\r\n")) != std::string::npos) {
                auto at = in.find("Content-Length:");
                if (at == std::string::npos) at = in.find("content-length:");
                // The header name with its colon is 15 characters long, and stoul skips the space
                // after it. The check against headerEnd ignores a match inside the body.
                if (at != std::string::npos && at < headerEnd) length = std::stoul(in.substr(at + 15));
            }
            // TCP may deliver a request in pieces. With headerEnd at 100 and a length of 20,
            // reading goes on until 100 + 4 + 20 = 124 bytes are in.
            if (headerEnd != std::string::npos && in.size() >= headerEnd + 4 + length) break;
        }
        if (headerEnd == std::string::npos) return;
        std::string answer, status;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            size_t sp = in.find(' ');
            // Takes the text between the first two spaces: GET /a?b=1 HTTP/1.1 has them at 3 and
            // 10, which gives the 6 characters /a?b=1.
            if (sp != std::string::npos) targets_.push_back(in.substr(sp + 1, in.find(' ', sp + 1) - sp - 1));
            status = status_;
            if (in.rfind("POST", 0) == 0) bodies_.push_back(in.substr(headerEnd + 4, length));
            answer = in.rfind("GET", 0) == 0 ? answer_ : std::string();
        }
        if (mode_ == Mode::Drop) return;
        if (mode_ == Mode::Hold) {
            // Raised after the request was recorded, so a test that sees held() rise can already
            // read the body and target.
            ++held_;
            while (Running() && !released_) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            return;
        }
        std::string reply = "HTTP/1.1 " + status + "\r\nContent-Type: application/json\r\nContent-Length: " +
                            std::to_string(answer.size()) + "\r\nConnection: close\r\n\r\n" + answer;
        ::send(c, reply.data(), reply.size(), MSG_NOSIGNAL);
    }

    Mode mode_;
    int maxRequests_;
    std::chrono::steady_clock::time_point deadline_;
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<bool> released_{false};
    std::atomic<int> held_{0};
    mutable std::mutex mutex_;
    std::vector<std::string> bodies_;
    std::vector<std::string> targets_;
    std::string status_ = "200 OK";
    std::string answer_;
    std::thread thread_;
};

// The decoded "name=value" pairs of a request target's query, in order.
inline std::string PercentDecode(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        // A percent sign without two characters after it is copied as it stands; %20 becomes a
        // space.
        if (s[i] == '%' && i + 2 < s.size()) {
            out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

inline std::vector<std::pair<std::string, std::string>> QueryPairs(const std::string& target) {
    std::vector<std::pair<std::string, std::string>> out;
    size_t q = target.find('?');
    if (q == std::string::npos) return out;
    std::string rest = target.substr(q + 1);
    // The comparison allows at to equal the size, so an empty query or a trailing & yields one
    // empty pair.
    for (size_t at = 0; at <= rest.size();) {
        size_t amp = rest.find('&', at);
        if (amp == std::string::npos) amp = rest.size();
        std::string pair = rest.substr(at, amp - at);
        size_t eq = pair.find('=');
        // Decoded only after splitting, so an encoded & or = stays part of its name or value.
        // a=1&b gives (a, 1) and (b, empty).
        out.emplace_back(PercentDecode(pair.substr(0, eq)), eq == std::string::npos ? "" : PercentDecode(pair.substr(eq + 1)));
        at = amp + 1;
    }
    return out;
}

}  // namespace testing_support

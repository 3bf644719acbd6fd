#pragma once
// Starts a private Xvfb for a screen test and stops it again. The display is the one
// in LEAPLINE_TEST_DISPLAY when set (":43"), else the first free one Xvfb finds.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace leapline::test {

class XvfbServer {
public:
    explicit XvfbServer(const char* screen = "1280x1024x24") {
        int fds[2];
        if (pipe(fds) != 0) return;
        std::string fixed = std::getenv("LEAPLINE_TEST_DISPLAY") ? std::getenv("LEAPLINE_TEST_DISPLAY") : "";
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            int devnull = open("/dev/null", O_WRONLY);
            if (devnull >= 0) {
                dup2(devnull, 1);
                dup2(devnull, 2);
            }
            std::string fd = std::to_string(fds[1]);
            if (!fixed.empty())
                execlp("Xvfb", "Xvfb", fixed.c_str(), "-screen", "0", screen, "-nolisten", "tcp", "-displayfd",
                       fd.c_str(), static_cast<char*>(nullptr));
            else
                execlp("Xvfb", "Xvfb", "-screen", "0", screen, "-nolisten", "tcp", "-displayfd", fd.c_str(),
                       static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        if (pid_ < 0) {
            close(fds[0]);
            return;
        }
        // Xvfb writes the display number once it accepts connections.
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        while (poll(&p, 1, 10000) > 0) {
            char c;
            if (read(fds[0], &c, 1) != 1 || c == '\n') break;
            number.push_back(c);
        }
        close(fds[0]);
        if (number.empty()) {
            Stop();
            return;
        }
        display_ = ":" + number;
        setenv("DISPLAY", display_.c_str(), 1);
        // A bare X server has no session bus, and without an address the D-Bus library
        // forks a launcher to start one from inside the game's window set up, while its
        // loading workers allocate: under the sanitizer such a child can stop on the
        // allocator's lock for good. An address nobody answers fails at once instead.
        setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/leapline-test-bus", 0);
    }
    ~XvfbServer() { Stop(); }
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    bool running() const { return !display_.empty(); }
    const std::string& display() const { return display_; }

private:
    void Stop() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            int status = 0;
            waitpid(pid_, &status, 0);
            pid_ = -1;
        }
    }
    pid_t pid_ = -1;
    std::string display_;
};

}  // namespace leapline::test

/*
 * Hands a link to an external opener program after checking it. Open runs the address through
 * Check, starts the command directly without a shell, and leaves a detached thread to collect the
 * child's exit status. A mutex guards the command during changes and launches and also the count
 * of running openers, which WaitForOpeners watches through a condition variable. Switching opening
 * off stops links after the check, so a bad address is still reported as refused.
 */
#include "engine/platform/UrlOpener.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/Log.hpp"

extern char** environ;

namespace engine {
namespace {

constexpr size_t maxUrlLength = 2048;
// Harmless without a shell, but no link of ours needs them, and refusing them keeps an
// address that was meant for a shell from reaching any program at all.
constexpr std::string_view shellCharacters = ";|&$`\\\"'<>(){}*!";

std::string g_command = "xdg-open";
std::atomic<bool> g_enabled{true};
std::mutex g_openersMutex;
std::condition_variable g_openerExited;
int g_runningOpeners = 0;

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

}  // namespace

// Returns an empty string for an address that may be opened, otherwise the reason for refusing it.
// The characters are checked first, so the scheme tests below see printable ASCII only.
std::string UrlOpener::Check(std::string_view url) {
    if (url.empty()) return "the address is empty";
    if (url.size() > maxUrlLength) return "the address is longer than 2048 characters";
    for (char ch : url) {
        // Where char is signed, bytes from 0x80 up are negative and would be reported as control
        // characters without this cast.
        auto c = static_cast<unsigned char>(ch);
        if (c <= 0x20 || c == 0x7f) return "the address holds a space or a control character";
        if (c >= 0x80) return "the address holds characters outside ASCII (they must be percent-encoded)";
        if (shellCharacters.find(ch) != std::string_view::npos)
            return std::string("the address holds the character '") + ch + "'";
    }
    if (StartsWithNoCase(url, "http://") || StartsWithNoCase(url, "https://")) {
        std::string_view rest = url.substr(url.find("//") + 2);
        // The host ends at the first of these characters. With none present the result is npos and
        // substr takes everything that is left.
        size_t hostEnd = rest.find_first_of("/?#");
        std::string_view host = rest.substr(0, hostEnd);
        if (host.empty() || host.front() == '.' || host.front() == '-' || host.front() == ':')
            return "the web address has no host";
        return {};
    }
    if (StartsWithNoCase(url, "mailto:")) {
        std::string_view address = url.substr(7);
        size_t at = address.find('@');
        // An @ in first or last place means that one side of it is empty.
        if (at == std::string_view::npos || at == 0 || at + 1 >= address.size() || address.front() == '-')
            return "the mail address has no recipient";
        return {};
    }
    size_t colon = url.find(':');
    if (colon == std::string_view::npos) return "the address has no scheme (only http, https and mailto open)";
    // At most 16 characters of the scheme are quoted, which keeps the log message short.
    return "the scheme '" + std::string(url.substr(0, std::min<size_t>(colon, 16))) +
           "' is not opened (only http, https and mailto)";
}

// True means that the opener was started, not that it managed to show the page.
bool UrlOpener::Open(const std::string& url) {
    std::string why = Check(url);
    if (!why.empty()) {
        Log::Warning("Link refused: " + why + ".");
        return false;
    }
    if (!g_enabled) {
        Log::Info("Link not opened (opening links is off in this run).");
        return false;
    }
    std::string command;
    {
        std::lock_guard<std::mutex> lock(g_openersMutex);
        // Copied under the lock, so a SetCommand from another thread cannot change the text while
        // the process is being started.
        command = g_command;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The opener gets no input from the game's terminal.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // Its own process group: a Ctrl+C meant for the game does not reach the browser.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);

    // argv takes pointers to writable, null-terminated text, hence the copies. The address is a
    // single argument of its own.
    std::vector<char> program(command.begin(), command.end());
    program.push_back('\0');
    std::vector<char> address(url.begin(), url.end());
    address.push_back('\0');
    char* argv[] = {program.data(), address.data(), nullptr};
    pid_t pid = 0;
    // Looks the program up in PATH and returns the error number itself instead of setting errno.
    int error = posix_spawnp(&pid, program.data(), &actions, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        Log::Warning("Cannot open links: '" + command + "' cannot be started (" + std::strerror(error) + ").");
        return false;
    }
    // Reaped off the frame thread, so no opener is left behind as a zombie. Detached: a
    // browser that stays in the opener's process must not hold up quitting.
    {
        std::lock_guard<std::mutex> lock(g_openersMutex);
        // Counted before the thread starts, so a WaitForOpeners called right after Open cannot
        // miss this one.
        ++g_runningOpeners;
    }
    std::thread([pid] {
        int status = 0;
        // A signal can interrupt the wait, in which case it is simply taken up again.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        std::lock_guard<std::mutex> lock(g_openersMutex);
        --g_runningOpeners;
        g_openerExited.notify_all();
    }).detach();
    return true;
}

void UrlOpener::SetCommand(std::string command) {
    std::lock_guard<std::mutex> lock(g_openersMutex);
    g_command = std::move(command);
}

const std::string& UrlOpener::command() { return g_command; }
void UrlOpener::SetEnabled(bool enabled) { g_enabled = enabled; }
bool UrlOpener::enabled() { return g_enabled; }

// Returns at once when no opener is running. The condition is tested again after each wake-up, so
// one exit among several does not end the wait.
void UrlOpener::WaitForOpeners() {
    std::unique_lock<std::mutex> lock(g_openersMutex);
    g_openerExited.wait(lock, [] { return g_runningOpeners == 0; });
}

}  // namespace engine

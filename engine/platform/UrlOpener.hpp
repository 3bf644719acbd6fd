#pragma once
// Opening web and mail links with the desktop's opener (xdg-open). The address goes to
// the opener as its one argument, started directly (no shell), and only addresses that
// are plainly a web page or a mail address are let through: anything else a settings
// file or a remote text might carry (file:, javascript:, spaces, control or shell
// characters) is refused and logged.
#include <string>
#include <string_view>

namespace engine {

class UrlOpener {
public:
    // Empty when `url` may be opened, else why not (for the log; without the address).
    static std::string Check(std::string_view url);
    static bool IsAllowed(std::string_view url) { return Check(url).empty(); }

    // Starts the opener with `url` and returns at once; false when the address is
    // refused, opening is off or the opener cannot be started (each logged).
    static bool Open(const std::string& url);

    // The program started for a link ("xdg-open", looked up on PATH).
    static void SetCommand(std::string command);
    static const std::string& command();
    // Headless runs and tests keep the desktop alone: a link is checked and logged only.
    static void SetEnabled(bool enabled);
    static bool enabled();
    // Blocks until every opener started so far has exited (tests).
    static void WaitForOpeners();
};

}  // namespace engine

#pragma once
// Error reports kept on disk, and the handler that writes one when the process dies.
//
// A report is a small text file, one per fault, named "report-<unix time>-<pid>-<n>.txt"
// so that names sort oldest first:
//
//     error report 1
//     build: 10203
//     time: 1766656200
//     condition: SIGSEGV (invalid memory access) at 0x0
//     trace:
//     leapline(_ZN6engine5World6UpdateEv+0x2a) [0x55d0c1a2b3c4]
//     ...
//
// The first line names the format and its version. "key: value" lines follow (build
// and condition required; a value's newlines and backslashes are written as \n and \\);
// everything after the line "trace:" is the stack trace as captured, one frame a line,
// symbol names still mangled (the handler cannot afford to demangle; `ReadableTrace`
// does it when the report is sent).
//
// The fatal-signal handler (SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL) writes with
// async-signal-safe calls only, into a name and header prepared at installation, on
// its own stack (a stack overflow still gets its report); then the signal takes its
// default course, so the process ends with it (and a core file where enabled). An
// uncaught exception (std::terminate) writes a report with the exception's type and
// text and the stack of the throw, then aborts.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct ErrorReport {
    int build = 0;
    int64_t time = 0;  // unix seconds
    std::string condition;
    std::string trace;
};

// A report file that cannot be read: the message names the file and what is wrong.
class ErrorReportError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ErrorReportFolder {
public:
    static constexpr const char* extension = ".txt";
    // Where unreadable reports are moved, inside the folder.
    static constexpr const char* asideFolder = "broken";

    explicit ErrorReportFolder(std::filesystem::path folder) : folder_(std::move(folder)) {}
    const std::filesystem::path& path() const { return folder_; }

    // Writes a new report file (through a temporary name, so a reader never sees half of
    // one); the path written, or nothing when the folder cannot be written.
    std::optional<std::filesystem::path> Write(const ErrorReport& report) const;
    // The waiting reports, oldest first.
    std::vector<std::filesystem::path> List() const;
    // Removes the oldest reports beyond `keep` (in the folder and among those moved
    // aside); how many went.
    size_t Prune(size_t keep) const;
    // Moves a report into the "broken" folder; false when that failed too (then the
    // file is removed so it cannot fail every start).
    bool MoveAside(const std::filesystem::path& file) const;

    static std::string Format(const ErrorReport& report);
    // Throws ErrorReportError naming `label`.
    static ErrorReport Parse(std::string_view text, const std::string& label);
    static ErrorReport Read(const std::filesystem::path& file);

private:
    std::filesystem::path folder_;
};

class CrashHandler {
public:
    // Installs the handlers; reports go to `folder` with this build number. Installing
    // again moves them to the new folder.
    static void Install(const std::filesystem::path& folder, int build);
    // Puts the previous handlers back (tests).
    static void Uninstall();
    static bool Installed();

    // The calling thread's stack now, one frame a line, mangled, from the caller of this.
    static std::string CurrentTrace();
    // A trace as people read it: symbol names demangled and the program's folder dropped
    // ("/opt/game/leapline(_ZN6engine5World6UpdateEv+0x2a) [0x5]" ->
    // "leapline(engine::World::Update()+0x2a) [0x5]").
    static std::string ReadableTrace(std::string_view trace);

    // Ends the process the way a real fault would, for testing the handlers:
    // "segv", "abort", "bus", "fpe", "ill" or "throw". False for an unknown kind.
    static bool Crash(std::string_view kind);
    static const std::vector<std::string>& CrashKinds();
};

}  // namespace engine

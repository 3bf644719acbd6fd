/*
 * Turns a fatal signal or an uncaught exception into a report file, and reads, lists and trims
 * such files. Install prepares ahead what the signal path needs, because that path keeps to fixed
 * buffers and low-level calls; the terminate path is ordinary code and goes through
 * ErrorReportFolder. Both write the layout that Parse accepts, first to a .part file that is
 * renamed once complete. Afterwards both let the process die by the signal's default action.
 */
#include "engine/platform/CrashHandler.hpp"

#include <cxxabi.h>
#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <typeinfo>

namespace engine {

namespace fs = std::filesystem;

namespace {

// First line of each report. Both writers put it there and Parse demands an exact match, so
// changing it makes existing reports unreadable.
constexpr const char* formatLine = "error report 1";
constexpr const char* traceLine = "trace:";
// 1 MiB. Read refuses a larger file before loading any of it.
constexpr size_t reportSizeLimit = 1 << 20;
constexpr int fatalSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
constexpr size_t signalCount = sizeof fatalSignals / sizeof fatalSignals[0];
constexpr int traceDepth = 64;

// ---- state prepared at installation, read by the handlers ----

struct sigaction g_previous[signalCount];
// Put back by Uninstall, along with the saved signal actions.
std::terminate_handler g_previousTerminate = nullptr;
bool g_installed = false;
// The folder as a C string and the build as text: the signal handler may not allocate.
char g_folder[4096] = {0};
char g_build[16] = "0";
int g_buildNumber = 0;
// The terminate handler's copy of the folder. It runs outside a signal handler, so it may use a
// std::string.
std::string g_folderPath;
// Stack for the signal handler. A fault caused by running out of stack leaves no room to run the
// handler on the normal one.
void* g_altStack = nullptr;
size_t g_altStackSize = 0;
// Set once a report has begun, so a different fatal signal raised while writing it goes straight
// to the default action.
volatile sig_atomic_t g_inHandler = 0;
// Last part of the names made by Write; it tells apart reports written by one process within the
// same second.
std::atomic<unsigned> g_sequence{0};

// ---- async-signal-safe text ----

struct SafeText {
    // Larger than g_folder, so the longest accepted folder still leaves room for the file name.
    char data[4608];
    size_t size = 0;
    void Put(const char* s) {
        while (*s && size + 1 < sizeof data) data[size++] = *s++;
        // The loop stops one byte short of the end, which leaves room for this terminator. Longer
        // text is cut, not overrun.
        data[size] = 0;
    }
    void PutUnsigned(uint64_t v, int base = 10) {
        char digits[24];
        int n = 0;
        // Digits come out lowest first and are copied back in reverse: 255 in base 16 yields f, f.
        // The body runs once before the test, so 0 prints as "0". A 64-bit value needs at most 20
        // decimal digits, which fits the buffer.
        do {
            unsigned d = static_cast<unsigned>(v % static_cast<uint64_t>(base));
            digits[n++] = static_cast<char>(d < 10 ? '0' + d : 'a' + (d - 10));
            v /= static_cast<uint64_t>(base);
        } while (v && n < 24);
        while (n > 0 && size + 1 < sizeof data) data[size++] = digits[--n];
        data[size] = 0;
    }
};

void WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        // A write interrupted by a signal is retried and a short one continues from where it
        // stopped. Other failures end the loop quietly, as the handler has nowhere to report them.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        data += n;
        size -= static_cast<size_t>(n);
    }
}

const char* SignalText(int sig) {
    switch (sig) {
        case SIGSEGV: return "SIGSEGV (invalid memory access)";
        case SIGABRT: return "SIGABRT (aborted)";
        case SIGBUS: return "SIGBUS (bus error)";
        case SIGFPE: return "SIGFPE (arithmetic error)";
        case SIGILL: return "SIGILL (illegal instruction)";
        default: return "fatal signal";
    }
}

// Unique per process: "report-<time>-<pid>-crash".
void PutCrashName(SafeText& t, uint64_t now) {
    t.Put(g_folder);
    t.Put("/report-");
    t.PutUnsigned(now);
    t.Put("-");
    t.PutUnsigned(static_cast<uint64_t>(::getpid()));
    t.Put("-crash");
}

void WriteSignalReport(int sig, const siginfo_t* info) {
    // Empty when Install has not run or the folder's path was too long for the buffer.
    if (!g_folder[0]) return;
    uint64_t now = static_cast<uint64_t>(::time(nullptr));
    // Two names for one file: the trace goes to the .part name, and the final rename gives it the
    // extension that List looks for.
    SafeText part, whole;
    PutCrashName(part, now);
    part.Put(".part");
    PutCrashName(whole, now);
    whole.Put(ErrorReportFolder::extension);

    int fd = ::open(part.data, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return;
    SafeText head;
    // Must stay in step with Format, which writes the same lines for the terminate path.
    // SignalText has no line breaks or backslashes, so no escaping is needed here.
    head.Put(formatLine);
    head.Put("\nbuild: ");
    head.Put(g_build);
    head.Put("\ntime: ");
    head.PutUnsigned(now);
    head.Put("\ncondition: ");
    head.Put(SignalText(sig));
    bool addressed = sig == SIGSEGV || sig == SIGBUS || sig == SIGFPE || sig == SIGILL;
    // A positive si_code means the kernel raised the signal for a real fault, so si_addr is
    // meaningful. A signal sent by raise or kill has a code of 0 or less and no address to print.
    if (info && addressed && info->si_code > 0) {
        head.Put(" at 0x");
        head.PutUnsigned(reinterpret_cast<uintptr_t>(info->si_addr), 16);
    }
    head.Put("\n");
    head.Put(traceLine);
    head.Put("\n");
    // The header is written before the stack walk, so it is already in the file if the walk itself
    // faults.
    WriteAll(fd, head.data, head.size);
    void* frames[traceDepth];
    // The frames are then written straight to the descriptor by backtrace_symbols_fd, which does
    // not call malloc as backtrace_symbols does; the heap may be what broke.
    int n = ::backtrace(frames, traceDepth);
    ::backtrace_symbols_fd(frames, n, fd);
    ::close(fd);
    ::rename(part.data, whole.data);
}

void OnFatalSignal(int sig, siginfo_t* info, void*) {
    if (!g_inHandler) {
        // Set before any work, so a fault inside the report finds it already set.
        g_inHandler = 1;
        WriteSignalReport(sig, info);
        SafeText msg;
        msg.Put("fatal error: ");
        msg.Put(SignalText(sig));
        msg.Put("; an error report was written to the errors folder of the data folder\n");
        WriteAll(STDERR_FILENO, msg.data, msg.size);
    }
    // The default action from here: the signal, raised again, ends the process when
    // this returns (a real fault would also recur at the faulting instruction).
    struct sigaction dfl {};
    // The signal is blocked while its own handler runs, so the raise below stays pending and takes
    // effect on return, now with the default action.
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    ::sigaction(sig, &dfl, nullptr);
    ::raise(sig);
}

std::string Demangled(const char* name) {
    int status = 0;
    // The result is allocated with malloc, hence the free below, which accepts null. A name that
    // cannot be demangled is returned as it came.
    char* d = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    std::string out = status == 0 && d ? d : name;
    std::free(d);
    return out;
}

std::string CurrentExceptionText() {
    // Null when std::terminate was reached without an exception in flight, for instance by
    // destroying a joinable thread.
    std::exception_ptr e = std::current_exception();
    if (!e) return "std::terminate called without an active exception";
    try {
        // Throwing it again is the way to learn its type: the first handler gets the message of a
        // standard exception, the second only the type's name.
        std::rethrow_exception(e);
    } catch (const std::exception& x) {
        return "uncaught exception " + Demangled(typeid(x).name()) + ": " + x.what();
    } catch (...) {
        const std::type_info* t = abi::__cxa_current_exception_type();
        return std::string("uncaught exception ") + (t ? Demangled(t->name()) : "of unknown type");
    }
}

[[noreturn]] void OnTerminate() {
    static std::atomic<bool> once{false};
    // The exchange lets one call write the report; another call goes straight to the abort.
    if (!once.exchange(true) && !g_folderPath.empty()) {
        ErrorReport r;
        r.build = g_buildNumber;
        r.time = static_cast<int64_t>(std::time(nullptr));
        r.trace = CrashHandler::CurrentTrace();
        // Has to run while the exception is still current, which it is inside a terminate handler.
        r.condition = CurrentExceptionText();
        ErrorReportFolder(g_folderPath).Write(r);
        std::fprintf(stderr, "fatal error: %s; an error report was written to the errors folder of the data folder\n",
                     r.condition.c_str());
    }
    // The report is written: the abort that follows must not write a second one.
    std::signal(SIGABRT, SIG_DFL);
    std::abort();
}

// Keeps the condition on one line, since Parse reads the header line by line. Backslashes are
// doubled so that Unescape can tell an escaped line break from a backslash followed by the letter
// n.
std::string Escape(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        if (c == '\\') out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    return out;
}

std::string Unescape(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        // A lone backslash at the very end has nothing to escape and is kept as it is.
        if (s[i] != '\\' || i + 1 == s.size()) {
            out += s[i];
            continue;
        }
        char c = s[++i];
        // Any other escaped character stands for itself, which is also how a doubled backslash
        // becomes one.
        out += c == 'n' ? '\n' : c == 'r' ? '\r'
                                          : c;
    }
    return out;
}

template <typename T>
bool ParseNumber(std::string_view s, T& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // The whole text must be consumed: "12" parses, while "12x", an empty value and a number too
    // large for T all fail.
    return ec == std::errc() && end == s.data() + s.size() && !s.empty();
}

}  // namespace

// ---- the report folder ----

std::string ErrorReportFolder::Format(const ErrorReport& r) {
    std::string out = formatLine;
    out += "\nbuild: " + std::to_string(r.build);
    out += "\ntime: " + std::to_string(r.time);
    out += "\ncondition: " + Escape(r.condition);
    out += "\n";
    out += traceLine;
    out += "\n";
    // The trace goes last and unescaped: Parse takes everything after the trace line as it stands,
    // line breaks included.
    out += r.trace;
    if (!r.trace.empty() && r.trace.back() != '\n') out += '\n';
    return out;
}

ErrorReport ErrorReportFolder::Parse(std::string_view text, const std::string& label) {
    auto fail = [&](const std::string& why) { return ErrorReportError(label + ": " + why); };
    // Returns the line at the given position and moves past its line break, or to the end of the
    // text when there is none. A trailing carriage return is dropped, so files with Windows line
    // ends parse too.
    auto nextLine = [&](size_t& at) {
        size_t end = text.find('\n', at);
        std::string_view line = text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
        at = end == std::string_view::npos ? text.size() : end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        return line;
    };
    size_t at = 0;
    if (nextLine(at) != formatLine) throw fail("not an error report (the first line must be \"" + std::string(formatLine) + "\")");
    ErrorReport r;
    bool build = false, condition = false, trace = false;
    while (at < text.size()) {
        std::string_view line = nextLine(at);
        if (line == traceLine) {
            trace = true;
            break;
        }
        // Splits at the first ": ", so the value may contain more of them: "condition: a: b" gives
        // the value "a: b". A blank line in the header has no separator and is rejected.
        size_t colon = line.find(": ");
        if (colon == std::string_view::npos) throw fail("line \"" + std::string(line.substr(0, 60)) + "\" is not \"key: value\"");
        std::string_view key = line.substr(0, colon), value = line.substr(colon + 2);
        if (key == "build") {
            if (!ParseNumber(value, r.build)) throw fail("build \"" + std::string(value.substr(0, 20)) + "\" is not a whole number");
            build = true;
        } else if (key == "time") {
            if (!ParseNumber(value, r.time)) throw fail("time \"" + std::string(value.substr(0, 20)) + "\" is not a whole number");
        } else if (key == "condition") {
            r.condition = Unescape(value);
            // An empty condition counts as missing. If a key is repeated, the last one decides.
            condition = !r.condition.empty();
        }
        // Other keys are for later versions of the format.
    }
    // Build, condition and the trace line are required; the time may be absent and then keeps its
    // default. The trace itself may be empty.
    if (!build) throw fail("no build");
    if (!condition) throw fail("no condition");
    if (!trace) throw fail("no \"trace:\" line (the file ends early)");
    r.trace = std::string(text.substr(at));
    return r;
}

ErrorReport ErrorReportFolder::Read(const fs::path& file) {
    const std::string label = file.filename().string();
    std::error_code ec;
    auto size = fs::file_size(file, ec);
    if (ec) throw ErrorReportError(label + ": cannot be read");
    // Checked on the size alone, so an oversized file is never loaded into memory.
    if (size > reportSizeLimit) throw ErrorReportError(label + ": larger than an error report can be");
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in && !in.eof()) throw ErrorReportError(label + ": cannot be read");
    return Parse(text.str(), label);
}

std::optional<fs::path> ErrorReportFolder::Write(const ErrorReport& r) const {
    std::error_code ec;
    fs::create_directories(folder_, ec);
    const std::string stem = "report-" + std::to_string(r.time) + "-" + std::to_string(::getpid()) + "-";
    fs::path file;
    for (;;) {
        file = folder_ / (stem + std::to_string(g_sequence++) + extension);
        // The sequence starts at 0 in each process, so a reused process id could meet an existing
        // name; the loop goes on to the next number.
        if (!fs::exists(file, ec)) break;
    }
    fs::path part = file;
    part += ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out << Format(r);
        // Closed before the check so that an error in the final flush, such as a full disk, is
        // seen too.
        out.close();
        if (!out) {
            fs::remove(part, ec);
            return std::nullopt;
        }
    }
    // List goes by extension, so it does not show the report until this rename gives the complete
    // file its real name.
    fs::rename(part, file, ec);
    if (ec) {
        fs::remove(part, ec);
        return std::nullopt;
    }
    return file;
}

std::vector<fs::path> ErrorReportFolder::List() const {
    std::vector<fs::path> out;
    std::error_code ec;
    // The error code forms do not throw: a missing or unreadable folder yields an empty list.
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        const fs::path& p = it->path();
        if (p.extension() == extension) out.push_back(p);
    }
    // Names begin with the time in seconds, so sorting them as text puts older reports first as
    // long as the times have equally many digits. Prune relies on this order.
    std::sort(out.begin(), out.end(), [](const fs::path& a, const fs::path& b) { return a.filename() < b.filename(); });
    return out;
}

size_t ErrorReportFolder::Prune(size_t keep) const {
    std::error_code ec;
    // A report cut short by a second fault stays "<name>.part": it goes aside.
    std::vector<fs::path> parts;
    // Collected first and moved afterwards, because changing a folder while iterating over it may
    // or may not affect the entries still to come.
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".part") parts.push_back(it->path());
    for (const fs::path& p : parts) MoveAside(p);
    size_t removed = 0;
    // The limit holds for each folder separately, so up to twice `keep` reports can remain. The
    // .part files have been moved by now and count in the second folder.
    for (const fs::path& folder : {folder_, folder_ / asideFolder}) {
        std::vector<fs::path> files = ErrorReportFolder(folder).List();
        // Removes from the oldest end: with 5 files and keep 3, i = 0 and 1 pass and 2 + 3 < 5
        // stops it. Adding to i instead of subtracting from the size avoids an unsigned wrap when
        // there are fewer files than `keep`.
        for (size_t i = 0; i + keep < files.size(); ++i)
            if (fs::remove(files[i], ec)) ++removed;
    }
    return removed;
}

bool ErrorReportFolder::MoveAside(const fs::path& file) const {
    std::error_code ec;
    fs::path aside = folder_ / asideFolder;
    fs::create_directories(aside, ec);
    fs::path target = aside / file.filename();
    // A .part file gets the report extension appended, so List finds it in the other folder and
    // Prune can trim it there.
    if (target.extension() != extension) target += extension;
    fs::rename(file, target, ec);
    if (!ec) return true;
    // A report that cannot be moved is deleted, so it does not turn up again in this folder. False
    // tells the caller that it was not kept.
    fs::remove(file, ec);
    return false;
}

// ---- the handlers ----

void CrashHandler::Install(const fs::path& folder, int build) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    // The folder and build are taken on every call, so a second Install redirects later reports
    // while the handlers stay as they are.
    g_folderPath = folder.string();
    std::snprintf(g_folder, sizeof g_folder, "%s", g_folderPath.c_str());
    if (g_folderPath.size() >= sizeof g_folder) g_folder[0] = 0;  // too long to use safely: no file
    g_buildNumber = build;
    std::snprintf(g_build, sizeof g_build, "%d", build);
    if (g_installed) return;

    // The first backtrace loads the unwinder; in the handler it must already be there.
    void* warm[4];
    ::backtrace(warm, 4);

    // At least 64 KiB, as the handler holds several SafeText buffers of over 4 KiB and the frame
    // array, and walks the stack as well. sigaltstack sets it for the calling thread.
    g_altStackSize = std::max<size_t>(static_cast<size_t>(SIGSTKSZ) * 4, 64 * 1024);
    g_altStack = std::malloc(g_altStackSize);
    if (g_altStack) {
        stack_t ss{};
        ss.ss_sp = g_altStack;
        ss.ss_size = g_altStackSize;
        ::sigaltstack(&ss, nullptr);
    }
    struct sigaction sa {};
    sa.sa_sigaction = &OnFatalSignal;
    sa.sa_flags = SA_SIGINFO | SA_ONSTACK;
    // Only the signal being handled is blocked, so a different fatal signal can still interrupt
    // the handler and meet the g_inHandler check.
    sigemptyset(&sa.sa_mask);
    for (size_t i = 0; i < signalCount; ++i) ::sigaction(fatalSignals[i], &sa, &g_previous[i]);
    g_previousTerminate = std::set_terminate(&OnTerminate);
    g_installed = true;
}

void CrashHandler::Uninstall() {
    if (!g_installed) return;
    // The old actions come back before the alternate stack is disabled and freed; in the other
    // order a signal could run the handler on freed memory.
    for (size_t i = 0; i < signalCount; ++i) ::sigaction(fatalSignals[i], &g_previous[i], nullptr);
    std::set_terminate(g_previousTerminate);
    if (g_altStack) {
        stack_t ss{};
        ss.ss_flags = SS_DISABLE;
        ::sigaltstack(&ss, nullptr);
        std::free(g_altStack);
        g_altStack = nullptr;
    }
    g_installed = false;
}

bool CrashHandler::Installed() { return g_installed; }

std::string CrashHandler::CurrentTrace() {
    void* frames[traceDepth];
    int n = ::backtrace(frames, traceDepth);
    // One malloc block holds the array and its strings, so a single free releases both. It is null
    // when memory runs out, and the bare addresses are used instead.
    char** names = ::backtrace_symbols(frames, n);
    std::string out;
    // Starts at 1 to leave out the frame of this function.
    for (int i = 1; i < n; ++i) {
        if (names) out += names[i];
        else {
            char hex[32];
            std::snprintf(hex, sizeof hex, "[%p]", frames[i]);
            out += hex;
        }
        out += '\n';
    }
    std::free(names);
    return out;
}

std::string CrashHandler::ReadableTrace(std::string_view trace) {
    std::string out;
    size_t at = 0;
    while (at < trace.size()) {
        size_t end = trace.find('\n', at);
        if (end == std::string_view::npos) end = trace.size();
        std::string line(trace.substr(at, end - at));
        at = end + 1;
        // "<file>(<symbol>+<offset>) [<address>]": the file without its folder, the
        // symbol demangled.
        size_t open = line.find('(');
        // Only a slash before the parenthesis belongs to the path; one further on must not cut the
        // line.
        size_t limit = open == std::string::npos ? line.size() : open;
        size_t slash = line.rfind('/', limit);
        if (slash != std::string::npos && slash < limit) {
            line.erase(0, slash + 1);
            // The erase moved everything left, so the parenthesis is found that much earlier. For
            // "/opt/app(_Z3foov+0x1c) [0x40]" the slash is at 4 and open goes from 8 to 3; the
            // finished line reads "app(foo()+0x1c) [0x40]".
            if (open != std::string::npos) open -= slash + 1;
        }
        if (open != std::string::npos) {
            size_t stop = line.find_first_of("+)", open + 1);
            // A frame without a symbol name, such as "app(+0x1c)", has nothing between the
            // parenthesis and the plus and is left alone.
            if (stop != std::string::npos && stop > open + 1) {
                std::string symbol = line.substr(open + 1, stop - open - 1);
                std::string readable = Demangled(symbol.c_str());
                if (readable != symbol) line.replace(open + 1, symbol.size(), readable);
            }
        }
        out += line;
        out += '\n';
    }
    return out;
}

const std::vector<std::string>& CrashHandler::CrashKinds() {
    // The names Crash accepts; a kind added to one has to be added to the other.
    static const std::vector<std::string> kinds{"segv", "abort", "bus", "fpe", "ill", "throw"};
    return kinds;
}

bool CrashHandler::Crash(std::string_view kind) {
    if (kind == "segv") {
        // A store into a page that allows no access: a real fault, and one the
        // sanitizers' own checks (null, alignment) let through to the handler.
        void* page = ::mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        // False also stands for a crash that could not be set up, not just for an unknown kind.
        if (page == MAP_FAILED) return false;
        *static_cast<volatile int*>(page) = 1;
        return true;
    }
    if (kind == "abort") std::abort();
    // Reached by raise and not by a fault, so the report carries no address. With the handler
    // installed the process ends inside this call; it returns true only if the signal was
    // survived.
    if (kind == "bus") return ::raise(SIGBUS) == 0;
    if (kind == "fpe") return ::raise(SIGFPE) == 0;
    if (kind == "ill") return ::raise(SIGILL) == 0;
    if (kind == "throw") {
        // Nothing catches an exception leaving a thread's function: std::terminate.
        std::thread([] { throw std::runtime_error("deliberate crash: an exception nothing catches"); }).join();
        return true;
    }
    return false;
}

}  // namespace engine

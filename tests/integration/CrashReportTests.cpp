// A game that crashes leaves an error report; the next start sends it and removes it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/framework/services/LoopbackServer.hpp"
#include "tests/integration/RunGame.hpp"

// Starts the game binary as a child process, makes it crash or plants report files by hand, then
// checks what lies in the data folder's errors folder and what a loopback server received. The
// data folder carries the state between starts, so a test hands the same folder to the crashing
// start and to the one after it. FreshDataDir must come first, and PointAt, where a server is
// used, before the start that should read api.yaml. RunChild blocks until the child ends, so the
// files can be read as soon as it returns.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using testing_support::LoopbackServer;

// Goes into api.yaml through PointAt; the segfault test then searches the game's output for it, to
// show that it is not printed.
constexpr const char* token = "Z9y8X7w6V5u4T3s2R1q0P";

// Read signalled before code, since the same number means different things in each case. A start
// that never happened keeps the defaults, not signalled with code -1, so it passes neither for a
// crash nor for a normal exit with 0.
struct Child {
    bool signalled = false;
    int code = -1;  // exit code, or the signal
    std::string output;
    double seconds = 0;
};

// Runs the game with `args` (and the data folder), without a shell, so a death by
// signal shows as that signal.
Child RunChild(std::vector<std::string> args, const fs::path& dataDir, const std::string& tag) {
    args.insert(args.begin(), LEAPLINE_BINARY);
    args.push_back("--data-dir");
    args.push_back(dataDir.string());
    // These pointers refer to the strings inside args, so args must be complete by now: a later
    // insertion could move the strings and leave argv dangling. The closing null marks the end of
    // the list for posix_spawn.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string out = testing_support::TempPath(tag + ".out");
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    // The order matters: stdout is redirected to the file first, then stderr is made a copy of it.
    // The other way round, stderr would still go to the parent's stdout and miss the captured
    // output.
    posix_spawn_file_actions_addopen(&fa, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&fa, STDOUT_FILENO, STDERR_FILENO);
    Child c;
    auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    // posix_spawn returns an error number instead of -1, so anything but zero is a failure.
    if (posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ) != 0) {
        posix_spawn_file_actions_destroy(&fa);
        return c;
    }
    posix_spawn_file_actions_destroy(&fa);
    int status = 0;
    waitpid(pid, &status, 0);
    c.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    c.signalled = WIFSIGNALED(status);
    // WEXITSTATUS has a meaning only for a normal exit, so the signal case is decided first.
    c.code = c.signalled ? WTERMSIG(status) : WEXITSTATUS(status);
    std::ifstream in(out);
    std::stringstream text;
    text << in.rdbuf();
    c.output = text.str();
    return c;
}

// Reports left by an earlier run would be counted or sent again, so the folder is emptied as well
// as created.
fs::path FreshDataDir(const std::string& tag) {
    fs::path d = testing_support::TempPath(tag + ".data");
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
}

// Replaces the whole api.yaml, so extra settings must be appended after this call. The temporary
// stream closes at the end of the statement, which puts the text on disk before a child starts.
void PointAt(const fs::path& dataDir, const LoopbackServer& server) {
    std::ofstream(dataDir / "api.yaml") << "basement: " << server.url("") << "\ntoken: " << token << "\n";
}

// A missing errors folder sets ec and gives an empty list instead of throwing. The walk does not
// enter subfolders, so a file moved to errors/broken no longer counts. The order is whatever the
// file system gives.
std::vector<fs::path> Reports(const fs::path& dataDir) {
    std::vector<fs::path> out;
    std::error_code ec;
    for (fs::directory_iterator it(dataDir / "errors", ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".txt") out.push_back(it->path());
    return out;
}

// Tells how this test program was built, not what the game did, so callers also look for the
// sanitizer's name in the child's output. The __has_feature check is nested because a compiler
// without it could not parse the call in the same condition.
bool UnderAddressSanitizer() {
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return true;
#endif
#endif
    return false;
}

}  // namespace

TEST(CrashReports, ASegfaultLeavesAReportThatTheNextStartSendsAndRemoves) {
    // Under the sanitizers on a loaded machine the crashed start alone can take longer
    // than the server's usual 20 seconds.
    LoopbackServer server(LoopbackServer::Mode::Answer, 64, std::chrono::minutes(5));
    ASSERT_TRUE(server.ok());
    server.SetAnswer(R"({"result":"created"})");
    fs::path data = FreshDataDir("crash-segv");
    PointAt(data, server);

    Child crashed = RunChild({"--headless", "--frames", "60", "--debug-crash", "segv"}, data, "crash-segv-1");
    if (UnderAddressSanitizer() && crashed.output.find("AddressSanitizer") != std::string::npos)
        GTEST_SKIP() << "the sanitizer kept the fault to itself:\n"
                     << crashed.output;
    ASSERT_TRUE(crashed.signalled) << "exit " << crashed.code << "\n"
                                   << crashed.output;
    EXPECT_EQ(crashed.code, SIGSEGV);
    EXPECT_NE(crashed.output.find("fatal error: SIGSEGV"), std::string::npos) << crashed.output;
    auto reports = Reports(data);
    ASSERT_EQ(reports.size(), 1u);
    std::stringstream report;
    report << std::ifstream(reports[0]).rdbuf();
    EXPECT_NE(report.str().find("condition: SIGSEGV (invalid memory access) at 0x"), std::string::npos) << report.str();
    // The stored report holds mangled names, where 5 is the length of "Crash". The readable form
    // is expected only in the request, checked further down.
    EXPECT_NE(report.str().find("CrashHandler5Crash"), std::string::npos) << "symbol names:\n"
                                                                          << report.str();
    EXPECT_TRUE(server.targets().empty()) << "nothing was waiting at the crashed run's start";

    // Quitting never waits for an answer, so on a loaded machine under the sanitizers a
    // start may end before its request went out; the report then waits for the next one.
    // A few starts in a row must get it through and remove it.
    Child next;
    // Stops as soon as the folder holds no report, and each start must itself exit with 0.
    for (int start = 0; start < 5 && !Reports(data).empty(); ++start) {
        next = RunChild({"--headless", "--frames", "600"}, data, "crash-segv-2");
        ASSERT_FALSE(next.signalled) << next.output;
        ASSERT_EQ(next.code, 0) << next.output;
    }
    auto targets = server.targets();
    ASSERT_FALSE(targets.empty()) << next.output;
    const std::string& t = targets.back();
    // rfind with position 0 can match only at the start, so a result of 0 means the target has
    // this prefix.
    EXPECT_EQ(t.rfind("/exceptions.create/?build=", 0), 0u) << t;
    std::vector<std::string> names;
    std::string condition, trace;
    for (const auto& [name, value] : testing_support::QueryPairs(t)) {
        names.push_back(name);
        if (name == "condition") condition = value;
        if (name == "trace") trace = value;
    }
    EXPECT_EQ(condition.rfind("SIGSEGV (invalid memory access) at 0x", 0), 0u) << condition;
    EXPECT_NE(trace.find("engine::CrashHandler::Crash("), std::string::npos) << "demangled:\n"
                                                                             << trace;
    EXPECT_EQ(trace.find('/'), std::string::npos) << "no folders of this machine:\n"
                                                  << trace;
    EXPECT_TRUE(Reports(data).empty()) << "removed once the server took it";
    EXPECT_EQ(next.output.find(token), std::string::npos) << next.output;
    EXPECT_EQ(next.output.find(std::to_string(server.port())), std::string::npos) << next.output;
}

TEST(CrashReports, AnUncaughtExceptionLeavesAReportWithItsText) {
    fs::path data = FreshDataDir("crash-throw");
    Child crashed = RunChild({"--headless", "--frames", "60", "--debug-crash", "throw"}, data, "crash-throw");
    if (UnderAddressSanitizer() && crashed.output.find("AddressSanitizer") != std::string::npos)
        GTEST_SKIP() << "the sanitizer kept the fault to itself:\n"
                     << crashed.output;
    // An uncaught exception ends in std::terminate, which aborts by default, hence SIGABRT rather
    // than an exit code.
    EXPECT_TRUE(crashed.signalled && crashed.code == SIGABRT) << crashed.code << "\n"
                                                              << crashed.output;
    auto reports = Reports(data);
    ASSERT_EQ(reports.size(), 1u) << "one report, not a second one for the abort that follows";
    std::stringstream report;
    report << std::ifstream(reports[0]).rdbuf();
    EXPECT_NE(report.str().find("condition: uncaught exception std::runtime_error: deliberate crash"), std::string::npos)
        << report.str();

    // No server set: the next start keeps it and says so, without failing.
    Child next = RunChild({"--headless", "--frames", "30"}, data, "crash-throw-2");
    EXPECT_EQ(next.code, 0) << next.output;
    EXPECT_NE(next.output.find("1 error report waits in the data folder's errors folder (no report server is set)"),
              std::string::npos)
        << next.output;
    EXPECT_EQ(Reports(data).size(), 1u);
}

// A server that takes the request and never answers: the game plays its frames and
// quits on time, and the report waits for a later start.
TEST(CrashReports, AStalledServerNeitherHoldsTheGameNorLosesTheReport) {
    LoopbackServer server(LoopbackServer::Mode::Hold, 4, std::chrono::seconds(30));
    ASSERT_TRUE(server.ok());
    fs::path data = FreshDataDir("crash-stall");
    PointAt(data, server);
    fs::create_directories(data / "errors");
    // One well-formed report and one unreadable file: the first should be sent and kept, the
    // second set aside in errors/broken.
    std::ofstream(data / "errors" / "report-1766656200-42-crash.txt")
        << "error report 1\nbuild: 100\ntime: 1766656200\ncondition: SIGBUS (bus error)\ntrace:\nleapline(main+0x1)[0x1]\n";
    std::ofstream(data / "errors" / "report-1766656300-43-0.txt") << "garbage\n";
    // Longer than the 20 seconds allowed below, so a game that waited out its timeout would fail
    // the time check.
    std::ofstream(data / "api.yaml", std::ios::app) << "totalTimeout: 25\n";

    const std::string traceFile = testing_support::TempPath("crash-stall.trace.jsonl");
    Child run = RunChild({"--headless", "--frames", "300", "--trace", traceFile}, data, "crash-stall");
    EXPECT_EQ(run.code, 0) << run.output;
    EXPECT_EQ(server.held(), 1) << "the report went out and the server sat on it";
    // Every frame ran, and quitting did not wait out the 25-second timeout.
    int64_t lastFrame = -1;
    std::ifstream in(traceFile);
    // Keeps the highest frame number in the trace; an empty trace leaves -1, which fails the check
    // below.
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lastFrame = std::max<int64_t>(lastFrame, nlohmann::json::parse(line)["frame"].get<int64_t>());
    // 300 frames were asked for; the margin of ten allows for a last traced event a little before
    // the end.
    EXPECT_GE(lastFrame, 290);
    EXPECT_LT(run.seconds, 20.0) << "the game waited for the server";
    EXPECT_EQ(Reports(data).size(), 1u) << "unanswered: kept";
    EXPECT_TRUE(fs::exists(data / "errors" / "broken" / "report-1766656300-43-0.txt"));
    EXPECT_NE(run.output.find("report-1766656300-43-0.txt: not an error report"), std::string::npos) << run.output;
}

#pragma once
// Runs the built game as a child process and collects its trace and output.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace testing_support {

struct GameRun {
    int exitCode = -1;
    std::string output;                 // stdout and stderr
    std::vector<nlohmann::json> trace;  // one object a line
    std::vector<std::string> EventNames() const {
        std::vector<std::string> n;
        for (auto& j : trace) n.push_back(j["event"].get<std::string>());
        return n;
    }
};

inline std::string TempPath(const std::string& name) {
    std::string dir = LEAPLINE_TEST_OUTPUT_DIR;
    std::string cmd = "mkdir -p '" + dir + "'";
    if (std::system(cmd.c_str()) != 0) return "/tmp/" + name;
    return dir + "/" + name;
}

// `args` are appended to the binary; a trace file is added when `withTrace`.
inline GameRun RunGame(const std::string& args, bool withTrace = true, const std::string& tag = "run",
                       const std::string& envPrefix = "") {
    GameRun r;
    std::string tracePath = TempPath(tag + ".trace.jsonl");
    std::string dataDir = TempPath(tag + ".data");
    std::string cmd = envPrefix + std::string(LEAPLINE_BINARY) + " " + args + " --data-dir '" + dataDir + "'";
    if (withTrace) cmd += " --trace '" + tracePath + "'";
    cmd += " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, p)) r.output.append(buf, n);
    int status = pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Under the sanitizer build a report from the game is a failure of its own, shown
    // whole, whatever the test goes on to check.
    for (const char* mark : {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:"})
        if (r.output.find(mark) != std::string::npos) {
            ADD_FAILURE() << "the game (" << args << ") reported a fault:\n"
                          << r.output;
            break;
        }
    if (withTrace) {
        std::ifstream in(tracePath);
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) r.trace.push_back(nlohmann::json::parse(line));
    }
    return r;
}

// Index of the first `event` (with `arg` as its first argument, when given) at or
// after `from`; -1 when there is none.
inline int Find(const GameRun& r, const std::string& event, size_t from = 0, const std::string& arg = "") {
    for (size_t i = from; i < r.trace.size(); ++i) {
        const auto& j = r.trace[i];
        if (j["event"] != event) continue;
        if (!arg.empty() && (j["args"].empty() || j["args"][0] != arg)) continue;
        return static_cast<int>(i);
    }
    return -1;
}
inline int64_t FrameAt(const GameRun& r, int i) { return r.trace[static_cast<size_t>(i)]["frame"].get<int64_t>(); }

// Writes an input script to the test output folder; returns its path.
inline std::string Script(const std::string& name, const std::string& lines) {
    std::string path = TempPath(name);
    std::ofstream(path) << lines;
    return path;
}

}  // namespace testing_support

#pragma once
// What screen tests that drive the real game window need besides the X server: a shell
// line's output (xdotool, import), the artefacts folder, and the game's trace read as it
// grows.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace leapline::test {

inline std::string Artefact(const std::string& name) {
    std::filesystem::create_directories(LEAPLINE_TEST_OUTPUT_DIR);
    return std::string(LEAPLINE_TEST_OUTPUT_DIR) + "/" + name;
}

inline std::string Shell(const std::string& cmd) {
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[256];
        while (fgets(buf, sizeof buf, p)) out += buf;
        pclose(p);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
}

// Reads the lines the game has written to its trace so far.
class TraceTail {
public:
    explicit TraceTail(std::string path) : path_(std::move(path)) {}
    std::vector<nlohmann::json> Poll() {
        std::vector<nlohmann::json> out;
        std::ifstream in(path_);
        if (!in) return out;
        in.seekg(offset_);
        std::string line;
        while (std::getline(in, line)) {
            if (in.eof()) break;  // a line still being written
            offset_ += std::streamoff(line.size() + 1);
            if (!line.empty()) out.push_back(nlohmann::json::parse(line));
        }
        return out;
    }

private:
    std::string path_;
    std::streamoff offset_ = 0;
};

}  // namespace leapline::test

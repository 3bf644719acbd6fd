#pragma once
// Where screen tests leave what they made (screenshots, traces) for a person to look at:
// the build's test-artefacts folder, made on first use.
#include <filesystem>
#include <string>

namespace leapline::test {

inline std::string Artefact(const std::string& name) {
    std::filesystem::create_directories(LEAPLINE_TEST_OUTPUT_DIR);
    return std::string(LEAPLINE_TEST_OUTPUT_DIR) + "/" + name;
}

}  // namespace leapline::test

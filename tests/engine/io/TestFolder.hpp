#pragma once
// A fresh folder per test under the build's test output folder, with a helper to write files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace iotest {

inline std::filesystem::path FreshFolder(const std::string& name) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::filesystem::path p =
        std::filesystem::path(LEAPLINE_TEST_OUTPUT_DIR) / "engine_io" /
        (std::string(info->test_suite_name()) + "." + info->name() + "." + name);
    std::filesystem::remove_all(p);
    std::filesystem::create_directories(p);
    return p;
}

inline void WriteFile(const std::filesystem::path& p, const std::string& text) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

inline std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace iotest

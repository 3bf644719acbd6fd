#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "tests/integration/RunGame.hpp"

namespace {

using testing_support::RunGame;

TEST(HelpAndVersion, HelpGroupsTheFlagsForPlayersFirstAndVersionNamesTheBuild) {
    auto help = RunGame("--help", false, "help");
    EXPECT_EQ(help.exitCode, 0);
    const size_t players = help.output.find("Playing:"), developers = help.output.find("Testing, replays and pictures:");
    ASSERT_NE(players, std::string::npos) << help.output;
    ASSERT_NE(developers, std::string::npos) << help.output;
    EXPECT_LT(players, developers);
    // Each flag in its group: what a player reaches for above, the test tools below.
    // Flags start their lines; the same names also occur inside descriptions.
    auto line = [&](const std::string& flag) { return help.output.find("\n  " + flag + " "); };
    for (const char* flag : {"--window", "--fullscreen", "--record", "--version"}) {
        const size_t at = line(flag);
        EXPECT_TRUE(at > players && at < developers) << flag;
    }
    for (const char* flag : {"--headless", "--input", "--record-frames", "--autoplay", "--trace"})
        EXPECT_TRUE(line(flag) != std::string::npos && line(flag) > developers) << flag;

    auto version = RunGame("--version", false, "version");
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_TRUE(std::regex_match(version.output, std::regex(R"(leapline \d+\.\d+\.\d+ \(build \d+, commit ([0-9a-f]{10}|unknown), branch \S+\)\n)")))
        << version.output;
}

}  // namespace

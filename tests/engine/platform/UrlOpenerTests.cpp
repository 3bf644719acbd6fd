/*
 * Checks which addresses the opener accepts and what happens when one is handed to an outside
 * program. A table drives the acceptance check by itself; the other tests put a small shell script
 * or a missing file in place of the real command and judge by the script's output file and the
 * captured log. The command and the on/off switch are static, so they outlast a test and the
 * fixture puts them back. A started script runs on its own, which is why its output is read after
 * WaitForOpeners.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/platform/UrlOpener.hpp"
#include "tests/engine/io/TestFolder.hpp"

using engine::UrlOpener;

namespace {

struct UrlCase {
    const char* url;
    bool allowed;
};

class UrlOpenerTest : public ::testing::Test {
protected:
    // Runs even when an ASSERT ends a test early, so a script path or a switched-off opener can't
    // leak into the next test.
    void TearDown() override {
        UrlOpener::SetCommand("xdg-open");
        UrlOpener::SetEnabled(true);
    }
};

}  // namespace

TEST_F(UrlOpenerTest, OnlyPlainWebAndMailAddressesPass) {
    // The scheme is matched in either case. A raw '&' is refused, so an address with two query
    // parameters doesn't pass, while '?' and '=' do.
    const UrlCase cases[] = {
        {"https://play.google.com/store/apps/details?id=com.vantor.leapline", true},
        {"http://example.org/", true},
        {"HTTPS://Example.org/Page#top", true},
        {"https://www.youtube.com/channel/UC7mQ2vXkP4nR9dLw3sTa8Jg", true},
        {"https://example.org/a%20b%3Bc", true},  // encoded space and ';' are fine
        {"mailto:support@vantor.games", true},
        {"mailto:support@vantor.games?subject=Leapline", true},
        {"", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"JavaScript:alert(1)", false},
        {"data:text/html,hi", false},
        {"ftp://example.org/", false},
        {"example.org", false},
        {"--help", false},
        {"https://", false},
        {"https:///path", false},
        {"http:example.org", false},
        {"https://-oProxyCommand=x/", false},
        {"mailto:", false},
        {"mailto:-f@x", false},
        {"https://example.org/a b", false},
        {"https://example.org/\tb", false},
        {"https://example.org/\nb", false},
        {"https://example.org/\x7f", false},
        {"https://example.org/;rm -rf ~", false},
        {"https://example.org/$(id)", false},
        {"https://example.org/`id`", false},
        {"https://example.org/?a=1&b=2", false},
        {"https://example.org/|x", false},
        {"https://example.org/'x'", false},
        {"https://example.org/\"x\"", false},
        {"https://example.org/<x>", false},
        {"https://example.org/\\x", false},
        {"https://ex\xc3\xa4mple.org/", false},
    };
    for (const UrlCase& c : cases) EXPECT_EQ(UrlOpener::IsAllowed(c.url), c.allowed) << "'" << c.url << "'";
    // 20 + 2100 = 2120 characters, each of them allowed, so the length alone can be the reason for
    // refusing.
    EXPECT_FALSE(UrlOpener::IsAllowed("https://example.org/" + std::string(2100, 'a')));
}

TEST_F(UrlOpenerTest, RefusedAddressesAreLoggedWithoutStartingAnything) {
    auto folder = iotest::FreshFolder("refused");
    auto marker = folder / "started";
    auto opener = folder / "opener.sh";
    iotest::WriteFile(opener, "#!/bin/sh\ntouch '" + marker.string() + "'\n");
    // The script has to be executable, or it couldn't start anyway and a missing marker would
    // prove nothing.
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    UrlOpener::SetCommand(opener.string());

    for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "https://x.org/;id"}) {
        // A new capture for each address, so a message about the one before can't satisfy the
        // check.
        engine::LogCapture log;
        EXPECT_FALSE(UrlOpener::Open(url));
        EXPECT_TRUE(log.Contains("Link refused")) << url;
        EXPECT_FALSE(log.Contains(url)) << "the address stays out of the log";
    }
    // Without the wait, a script that did start might not have touched the marker yet and the
    // check would pass too early.
    UrlOpener::WaitForOpeners();
    EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST_F(UrlOpenerTest, TheOpenerGetsTheAddressAsItsOneArgument) {
    auto folder = iotest::FreshFolder("args");
    auto out = folder / "args.txt";
    auto opener = folder / "opener.sh";
    // Writes how many arguments it got and each on its own line.
    iotest::WriteFile(opener, "#!/bin/sh\n{ echo \"$#\"; for a in \"$@\"; do echo \"$a\"; done; } > '" + out.string() + "'\n");
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    UrlOpener::SetCommand(opener.string());

    const std::string url = "https://example.org/path?x=1#frag";
    ASSERT_TRUE(UrlOpener::Open(url));
    UrlOpener::WaitForOpeners();
    EXPECT_EQ(iotest::ReadFile(out), "1\n" + url + "\n");
}

TEST_F(UrlOpenerTest, AMissingOpenerOrOpeningSwitchedOffIsReportedNotThrown) {
    UrlOpener::SetCommand("/nonexistent/leapline-opener");
    {
        engine::LogCapture log;
        EXPECT_FALSE(UrlOpener::Open("https://example.org/"));
        EXPECT_TRUE(log.Contains("cannot be started"));
    }
    UrlOpener::SetEnabled(false);
    // The command still names the missing file, so finding "off" shows that the switch is what
    // gets reported.
    engine::LogCapture log;
    EXPECT_FALSE(UrlOpener::Open("https://example.org/"));
    EXPECT_TRUE(log.Contains("off"));
}

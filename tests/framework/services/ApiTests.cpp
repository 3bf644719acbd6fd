// The web API client, its query strings, and the error reports kept and sent.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/Log.hpp"
#include "engine/io/Preferences.hpp"
#include "engine/platform/CrashHandler.hpp"
#include "framework/services/Api.hpp"
#include "framework/services/ErrorReports.hpp"
#include "tests/framework/services/LoopbackServer.hpp"

using namespace vantor::framework::services;
using testing_support::LoopbackServer;
using testing_support::QueryPairs;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// The same text stands in the api.yaml cases further down, where the log is searched for it.
// Change both together, or those checks look for a token that was not used.
constexpr const char* testToken = "a1B2c3D4e5F6g7H8i9J0k";

using Query = NameValueCollection_ToQueryString;

// A data folder of its own, and settings pointing at `basement` (none: no server).
struct ApiFixture : ::testing::Test {
    // Named after the running test and the process, so neither another test nor another run shares
    // the reports in it.
    fs::path dir;
    // Starts every test without a server; one that needs a server calls Use again with its
    // address.
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("leapline-api-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
               std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        engine::Preferences::SetDataFolder(dir);
        Use("");
    }
    // Requests still out are ended first, so that none is left running when the settings and the
    // folder are taken away.
    void TearDown() override {
        Api::Shutdown();
        ApiSettings::Reset();
        fs::remove_all(dir);
    }
    // The token is left empty along with the address, because an address without a token is a
    // different problem with a message of its own. Both timeouts are in seconds and shorter than a
    // stuck test run would be.
    static void Use(const std::string& basement, float totalTimeout = 10.0f) {
        ApiSettings s;
        s.basement = basement;
        s.token = basement.empty() ? "" : testToken;
        s.connectTimeout = 2.0f;
        s.totalTimeout = totalTimeout;
        ApiSettings::Override(s);
    }
    // Polls like frames do until `done` or a few seconds pass.
    template <typename F>
    static void Frames(F done, int bound = 600) {
        // The condition is asked before each poll, and 600 rounds of 5 ms give a request at least
        // 3 s. Running out of rounds is not reported here, so a test that goes on to use the
        // result asserts done() first where it matters.
        for (int i = 0; i < bound && !done(); ++i) {
            Api::Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    fs::path Errors() const { return dir / ErrorReports::folderName; }
    // Puts a file into the reports folder by hand, for contents that ErrorReports::Keep would not
    // write. The folder may not exist yet, and binary mode keeps the line breaks as given.
    void WriteFile(const std::string& name, const std::string& text) const {
        fs::create_directories(Errors());
        std::ofstream(Errors() / name, std::ios::binary) << text;
    }
};

// Keeps order and repeats, so one comparison checks which parameters came, how often and in what
// sequence.
std::vector<std::string> Names(const std::vector<std::pair<std::string, std::string>>& pairs) {
    std::vector<std::string> n;
    for (auto& p : pairs) n.push_back(p.first);
    return n;
}

}  // namespace

// ---- the query string ----

TEST(ApiQuery, ToQueryStringKeepsOrderRepeatsAndDelimitersAsData) {
    struct Case {
        const char* what;
        NameValueCollection in;
        std::string out;
    };
    // In "at f(a=1)&g()" the space becomes %20, = becomes %3D and & becomes %26, so the only plain
    // & and = left in a query are those between pairs and between name and value. Encoding works
    // on bytes: the two bytes C3 A9 of one UTF-8 letter come out as %C3%A9. Even an empty
    // collection gives the leading question mark.
    const Case cases[] = {
        {"empty collection", {}, "?"},
        {"insertion order", {{"b", "2"}, {"a", "1"}}, "?b=2&a=1"},
        {"a name twice: one pair per value, in order", {{"mode", "debug"}, {"x", "1"}, {"mode", "production"}}, "?mode=debug&x=1&mode=production"},
        {"& and = inside a stack trace", {{"trace", "at f(a=1)&g()"}}, "?trace=at%20f%28a%3D1%29%26g%28%29"},
        {"delimiters in a name", {{"a&b=c", "?#"}}, "?a%26b%3Dc=%3F%23"},
        {"line breaks, slashes, plus, percent", {{"t", "x\n/y+z%"}}, "?t=x%0A%2Fy%2Bz%25"},
        {"unreserved characters stay", {{"A-z_0.9~", "Ok-._~"}}, "?A-z_0.9~=Ok-._~"},
        {"UTF-8 bytes, upper-case hex", {{"n", "\xC3\xA9"}}, "?n=%C3%A9"},
        {"empty value", {{"less", ""}}, "?less="},
    };
    for (const Case& c : cases) EXPECT_EQ(Query::ToQueryString(c.in), c.out) << c.what;
}

TEST_F(ApiFixture, SetParametersAppendsTheFourFixedOnesEvenToAnExistingMode) {
    Use("https://reports.example.test");
    EXPECT_EQ(Query::ToQueryString(Api::SetParameters()),
              std::string("?mode=production&token=") + testToken + "&platform=linux&less=true")
        << "an empty collection still gets the four";
    NameValueCollection withMode{{"mode", "debug"}};
    // The caller's mode stays and the fixed one is added behind it, so the name then has two
    // values.
    NameValueCollection p = Api::SetParameters(withMode);
    EXPECT_EQ(p.GetValues("mode"), (std::vector<std::string>{"debug", "production"}));
    // Address adds the four fixed parameters itself. The same collection went through
    // SetParameters above, and production still appears only once here, so that call must leave
    // its argument unchanged.
    EXPECT_EQ(Api::Address("exceptions.create", withMode),
              std::string("https://reports.example.test/exceptions.create/?mode=debug&mode=production&token=") +
                  testToken + "&platform=linux&less=true");
}

// ---- the client against a server of the test ----

TEST_F(ApiFixture, AReportCarriesItsParametersInOrderAndTheTraceIntact) {
    LoopbackServer server;
    ASSERT_TRUE(server.ok());
    server.SetAnswer(R"({"ok":true})");
    Use(server.url(""));
    const std::string condition = "NullReference: value = null & more";
    // The ampersand, equals sign and line breaks are the point: left unescaped they would split
    // the trace into extra pairs, and the count of 7 below would not hold.
    const std::string trace = "at Game.Run(a=1&b=2)\nat Main()\n";
    std::string body;
    int calls = 0;
    // The callback writes to locals by reference, so the task has to finish, or be shut down,
    // before they go out of scope.
    Api::TaskPtr task = Api::Exceptions::Create(condition, trace, 10203, [&](const Api::Result& r) {
        body = r.body;
        ++calls;
    });
    // Api::Poll has not run since Create, so even a quick answer must not show on the task yet.
    EXPECT_FALSE(task->done()) << "the caller gets a pending result at once";
    Frames([&] { return task->done(); });
    ASSERT_TRUE(task->done());
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(task->result().succeeded());
    EXPECT_EQ(body, R"({"ok":true})");

    auto targets = server.targets();
    ASSERT_EQ(targets.size(), 1u);
    // Searching backwards from position 0 can match only there, so this asks whether the target
    // starts with the text.
    EXPECT_EQ(targets[0].rfind("/exceptions.create/?build=10203&condition=", 0), 0u) << targets[0];
    auto pairs = QueryPairs(targets[0]);
    EXPECT_EQ(Names(pairs), (std::vector<std::string>{"build", "condition", "trace", "mode", "token", "platform", "less"}));
    // Three parameters of the report and the four fixed ones. The assertion also guards the
    // indexing below.
    ASSERT_EQ(pairs.size(), 7u);
    EXPECT_EQ(pairs[1].second, condition);
    EXPECT_EQ(pairs[2].second, trace) << "one trace value, delimiters and line breaks as sent";
    EXPECT_EQ(pairs[4].second, testToken);
}

TEST_F(ApiFixture, TheBodyComesBackWhateverTheStatusAndFailuresNameNoAddressOrToken) {
    LoopbackServer server;
    ASSERT_TRUE(server.ok());
    server.SetStatus("500 Internal Server Error");
    server.SetAnswer(R"({"error":{"code":"500","message":"down"}})");
    Use(server.url(""));
    // Opened before the first request so that it collects what all three failures write; the loop
    // at the end searches that text.
    engine::LogCapture log;
    Api::TaskPtr answered = Api::Get("status.get");
    Frames([&] { return answered->done(); });
    EXPECT_EQ(answered->result().status, 500);
    EXPECT_EQ(answered->result().body, R"({"error":{"code":"500","message":"down"}})");
    // A status of 500 counts as answered, with its body passed on, yet not as succeeded. Code that
    // only looks for a body would take it for a success.
    EXPECT_FALSE(answered->result().succeeded());

    // A port nothing listens on any more.
    int port = 0;
    {
        LoopbackServer gone;
        port = gone.port();
    }
    Use("http://127.0.0.1:" + std::to_string(port));
    Api::TaskPtr refused = Api::Exceptions::Create("c", "t");
    Frames([&] { return refused->done(); });
    ASSERT_TRUE(refused->done());
    EXPECT_FALSE(refused->result().answered());
    // The port stands for the address: a network error often quotes the host and port it failed
    // on, and neither may reach the error text.
    EXPECT_EQ(refused->result().error.find(std::to_string(port)), std::string::npos) << refused->result().error;

    // Without a server the request still gives a task that finishes, with the settings problem as
    // its error, so callers need no separate path for it.
    Use("");
    Api::TaskPtr unset = Api::Get("status.get");
    Frames([&] { return unset->done(); });
    EXPECT_EQ(unset->result().error, "no report server is set");
    for (const std::string& secret : {std::string(testToken), std::to_string(port), std::to_string(server.port())})
        EXPECT_EQ(log.Text().find(secret), std::string::npos) << secret << " in the log:\n"
                                                              << log.Text();
}

// A server that takes the request and says nothing for the whole total timeout: the
// frames never wait for it, and the timeout ends it.
TEST_F(ApiFixture, AStalledServerNeverHoldsAFrame) {
    // The times are staggered on purpose: the request may take 10 s in total, the loop below gives
    // up at 13 s, and the server is given 14 s. A task that is done within the loop was therefore
    // ended by its own timeout and not by the server.
    LoopbackServer server(LoopbackServer::Mode::Hold, 4, std::chrono::seconds(14));
    ASSERT_TRUE(server.ok());
    Use(server.url(""), 10.0f);
    Api::TaskPtr task = Api::Exceptions::Create("stall", "trace");
    const auto start = Clock::now();
    auto longestPoll = Clock::duration::zero(), longestFrame = Clock::duration::zero();
    int frames = 0;
    auto last = start;
    while (!task->done() && Clock::now() - start < std::chrono::seconds(13)) {
        auto t = Clock::now();
        Api::Poll();
        auto after = Clock::now();
        // longestPoll covers the call alone, while longestFrame also contains the sleep and
        // whatever the scheduler adds. That is why only the first is held to a limit and the
        // second is just printed.
        longestPoll = std::max(longestPoll, after - t);
        longestFrame = std::max(longestFrame, after - last);
        last = after;
        ++frames;
        // A sixtieth of a second. Over 10 s that makes about 600 frames, so the 200 asked for
        // below leave room for a slow machine.
        std::this_thread::sleep_for(std::chrono::microseconds(16667));
    }
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
    std::printf("stalled server: %d frames in %.1f s, longest frame %.1f ms, longest poll %.3f ms\n", frames, seconds,
                ms(longestFrame), ms(longestPoll));
    EXPECT_EQ(server.held(), 1);
    ASSERT_TRUE(task->done()) << "the total timeout ends the request";
    EXPECT_FALSE(task->result().answered());
    // A second less than the total timeout allows for timing differences, yet it is far above the
    // connect timeout of 2 s, so a request that ended on that one would fail here.
    EXPECT_GE(seconds, 9.0) << "the stall lasted the timeout";
    // A frame every ~17 ms the whole time: hundreds of them, none held for long.
    EXPECT_GT(frames, 200);
    EXPECT_LT(ms(longestPoll), 250.0);
}

TEST_F(ApiFixture, ShutdownDoesNotWaitForAHeldRequest) {
    LoopbackServer server(LoopbackServer::Mode::Hold, 4, std::chrono::seconds(10));
    ASSERT_TRUE(server.ok());
    Use(server.url(""), 30.0f);
    Api::TaskPtr task = Api::Exceptions::Create("c", "t");
    // This waits without calling Api::Poll, so the request has to reach the server without help
    // from the calling thread.
    for (int i = 0; i < 400 && server.held() == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(server.held(), 1);
    auto t = Clock::now();
    Api::Shutdown();
    // Three seconds lie well below both the 10 s given to the server and the 30 s of the request,
    // so a Shutdown that waited for either would fail.
    EXPECT_LT(Clock::now() - t, std::chrono::seconds(3));
    // A request cut off by Shutdown leaves its task unfinished. Nobody may wait for done() after
    // that.
    EXPECT_FALSE(task->done());
}

// ---- settings ----

TEST_F(ApiFixture, TheDataFolderFileSetsTheServerAndBadSettingsAreRefusedWithoutShowingThem) {
    // Drops the override made in SetUp, so the next Get looks at the assets and the data folder
    // again. There is no api.yaml in the folder yet.
    ApiSettings::Reset();
    EXPECT_EQ(ApiSettings::Get().Problem(), "no report server is set") << "none is built in";

    struct Case {
        const char* file;
        std::string problem;  // empty: usable
        const char* logged;   // a part of the warning, or nullptr for none
    };
    const Case cases[] = {
        {"basement: https://reports.example.test/\ntoken: a1B2c3D4e5F6g7H8i9J0k\n", "", nullptr},
        {"basement: http://reports.example.test\ntoken: a1B2c3D4e5F6g7H8i9J0k\n",
         "the server address http://*** (27 characters) is not an https address", "not an https address"},
        {"basement: https://reports.example.test\n", "a server address but no token is set", "no token"},
        {"basement: [https://reports.example.test\ntoken: a1B2c3D4e5F6g7H8i9J0k\n", "no report server is set",
         "api.yaml in the data folder is not a valid settings file"},
    };
    for (const Case& c : cases) {
        std::ofstream(dir / "api.yaml") << c.file;
        ApiSettings::Reset();
        // The order counts: the file is written, Reset forgets the settings read before, and the
        // capture opens ahead of the first Get so that warnings from reading the file land in it.
        engine::LogCapture log;
        const ApiSettings& s = ApiSettings::Get();
        EXPECT_EQ(s.Problem(), c.problem) << c.file;
        if (c.logged) EXPECT_TRUE(log.Contains(c.logged)) << log.Text();
        else
            EXPECT_EQ(log.Count(), 0) << log.Text();
        EXPECT_FALSE(log.Contains("reports.example")) << log.Text();
        EXPECT_FALSE(log.Contains(testToken)) << log.Text();
    }
    std::ofstream(dir / "api.yaml") << cases[0].file;
    ApiSettings::Reset();
    EXPECT_EQ(ApiSettings::Get().basement, "https://reports.example.test") << "a trailing slash is dropped";
    EXPECT_EQ(ApiSettings::Get().totalTimeout, 10.0f) << "fields the file leaves out keep the asset's values";
}

// ---- report files ----

TEST(ErrorReportFile, FormatAndParseRoundTripAndBrokenFilesAreNamed) {
    engine::ErrorReport r;
    r.build = 10203;
    r.time = 1766656200;
    // The condition takes one "key: value" line in the file, so its line break and backslash have
    // to be escaped and restored. The trace may span lines because it follows its own "trace:"
    // line.
    r.condition = "uncaught exception: bad \\ thing\nsecond line";
    r.trace = "game(_ZN1a1bEv+0x1) [0x1]\ngame(main+0x2) [0x2]\n";
    engine::ErrorReport back = engine::ErrorReportFolder::Parse(engine::ErrorReportFolder::Format(r), "r.txt");
    EXPECT_EQ(back.build, r.build);
    EXPECT_EQ(back.time, r.time);
    EXPECT_EQ(back.condition, r.condition);
    EXPECT_EQ(back.trace, r.trace);

    struct Case {
        const char* text;
        const char* why;
    };
    // The rows also fix which fault is named first. The last one has neither a colon in its second
    // line nor a trace, and the message must be about the malformed line.
    const Case broken[] = {
        {"", "not an error report"},
        {"{\"build\": 1}\n", "not an error report"},
        {"error report 1\nbuild: 7\ncondition: x\n", "no \"trace:\" line"},
        {"error report 1\nbuild: seven\ncondition: x\ntrace:\n", "build \"seven\" is not a whole number"},
        {"error report 1\nbuild: 7\ntrace:\n", "no condition"},
        {"error report 1\ncondition: x\ntrace:\n", "no build"},
        {"error report 1\nbuild 7\n", "is not \"key: value\""},
    };
    for (const Case& c : broken) {
        try {
            engine::ErrorReportFolder::Parse(c.text, "report-1-2-3.txt");
            // Reached only if Parse accepted the text. Unlike FAIL it does not leave the test, so
            // the remaining rows are still tried.
            ADD_FAILURE() << "parsed: " << c.text;
        } catch (const engine::ErrorReportError& e) {
            EXPECT_NE(std::string(e.what()).find("report-1-2-3.txt: "), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.why), std::string::npos) << e.what();
        }
    }
}

TEST(ErrorReportFile, TracesAreDemangledAndLoseTheProgramsFolder) {
    // The four shapes a glibc backtrace line can take here: a full path with a mangled name, a
    // library with an offset only, a relative path, and a bare address. Cutting the path down to
    // the file name keeps the player's home folder out of a report; main is not mangled and stays
    // as it is.
    std::string raw =
        "/home/someone/games/leapline(_ZN6engine5World6UpdateEv+0x2a)[0x55d0c1a2b3c4]\n"
        "/lib/x86_64-linux-gnu/libc.so.6(+0x3c050)[0x7f1]\n"
        "./leapline(main+0x53c)[0x55b]\n"
        "[0x1234]\n";
    EXPECT_EQ(engine::CrashHandler::ReadableTrace(raw),
              "leapline(engine::World::Update()+0x2a)[0x55d0c1a2b3c4]\n"
              "libc.so.6(+0x3c050)[0x7f1]\n"
              "leapline(main+0x53c)[0x55b]\n"
              "[0x1234]\n");
    std::string longTrace;
    for (int i = 0; i < 100; ++i) longTrace += "frame" + std::to_string(i) + "\n";
    // The 100 lines come to 790 bytes against a limit of 64. The 20 bytes allowed on top are for
    // the note about the lines left out.
    std::string cut = ErrorReports::TraceToSend(longTrace, 64);
    EXPECT_LE(cut.size(), 64u + 20u);
    EXPECT_EQ(cut.rfind("frame0\n", 0), 0u);
    EXPECT_NE(cut.find("more lines"), std::string::npos) << cut;
}

// ---- waiting reports at the start ----

TEST_F(ApiFixture, WaitingReportsAreRemovedOnlyOnceTheServerTookThem) {
    engine::ErrorReport r;
    r.build = 5;
    r.condition = "SIGSEGV (invalid memory access) at 0x0";
    r.trace = "/opt/leapline(_ZN6engine12CrashHandler5CrashESt17basic_string_viewIcSt11char_traitsIcEE+0xe1)[0x1]\n";
    // The two reports differ in their time only, which is what their order goes by.
    for (int i = 0; i < 2; ++i) {
        r.time = 1000 + i;
        ASSERT_TRUE(ErrorReports::Keep(r, false));
    }
    WriteFile("report-1500-1-0.txt", "error report 1\nbuild: x\n");
    // A name ending in .part stands for a report whose writing was interrupted, here in the middle
    // of the word condition.
    WriteFile("report-1600-1-crash.part", "error report 1\nbuild: 5\ncond");

    // The server is down for this start: everything stays.
    LoopbackServer busy;
    ASSERT_TRUE(busy.ok());
    busy.SetStatus("503 Service Unavailable");
    Use(busy.url(""));
    {
        engine::LogCapture log;
        // Counts the two whole reports only; the two damaged files are set aside and not sent.
        EXPECT_EQ(ErrorReports::SendWaiting(), 2);
        Frames([] { return Api::Pending() == 0; });
        EXPECT_TRUE(log.Contains("report-1500-1-0.txt: build \"x\" is not a whole number; moved to errors/broken"))
            << log.Text();
        EXPECT_TRUE(log.Contains("was not sent (the server answered 503); it is kept for the next start")) << log.Text();
        EXPECT_FALSE(log.Contains(testToken));
        EXPECT_FALSE(log.Contains(std::to_string(busy.port())));
    }
    // A 503 is an answer but not a success, so both files remain. The broken folder lies inside
    // this one, and its files must not show up in the list.
    EXPECT_EQ(engine::ErrorReportFolder(Errors()).List().size(), 2u);
    EXPECT_TRUE(fs::exists(Errors() / "broken" / "report-1500-1-0.txt"));
    EXPECT_TRUE(fs::exists(Errors() / "broken" / "report-1600-1-crash.part.txt")) << "a report cut short goes aside";

    // The next start: the server takes both, oldest first, and they are gone.
    LoopbackServer up;
    ASSERT_TRUE(up.ok());
    Use(up.url(""));
    // The counter runs for the whole process, so only the difference tells what this start sent.
    int sentBefore = ErrorReports::sent();
    EXPECT_EQ(ErrorReports::SendWaiting(), 2);
    Frames([] { return Api::Pending() == 0; });
    EXPECT_EQ(ErrorReports::sent() - sentBefore, 2);
    EXPECT_TRUE(engine::ErrorReportFolder(Errors()).List().empty());
    auto targets = up.targets();
    ASSERT_EQ(targets.size(), 2u);
    auto pairs = QueryPairs(targets[0]);
    ASSERT_GE(pairs.size(), 3u);
    EXPECT_EQ(pairs[0].second, "5") << "the build of the run that failed";
    EXPECT_EQ(pairs[2].second,
              "leapline(engine::CrashHandler::Crash(std::basic_string_view<char, std::char_traits<char> >)+0xe1)[0x1]\n")
        << "demangled, without the folder";
}

TEST_F(ApiFixture, WithoutAServerAReportGoesToTheLogAndTheFolderAndTheFolderIsCapped) {
    engine::LogCapture log;
    Api::TaskPtr task = Api::Exceptions::Create("config fault", "frame1\n");
    Frames([&] { return task->done(); });
    EXPECT_EQ(task->result().error, "no report server is set");
    EXPECT_TRUE(log.Contains("config fault")) << log.Text();
    auto files = engine::ErrorReportFolder(Errors()).List();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(engine::ErrorReportFolder::Read(files[0]).condition, "config fault");
    // Without a server nothing is started and the file stays, ready for a start that has one.
    EXPECT_EQ(ErrorReports::SendWaiting(), 0) << "nothing to send to";
    EXPECT_EQ(engine::ErrorReportFolder(Errors()).List().size(), 1u);

    // Works on a copy of the current settings, so only the cap changes and there is still no
    // server.
    ApiSettings s = ApiSettings::Get();
    s.reportsKept = 3;
    ApiSettings::Override(s);
    for (int i = 0; i < 5; ++i) {
        engine::ErrorReport r;
        r.build = 1;
        // These times lie after the one the first report got when it was created, so that report
        // counts as the oldest. With it there are 6 reports for a cap of 3: "config fault", n0 and
        // n1 go, and n2, n3 and n4 stay.
        r.time = 2000000000 + i;
        r.condition = "n" + std::to_string(i);
        ErrorReports::Keep(r, false);
    }
    files = engine::ErrorReportFolder(Errors()).List();
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(engine::ErrorReportFolder::Read(files[0]).condition, "n2") << "the oldest go first";
    EXPECT_EQ(engine::ErrorReportFolder::Read(files[2]).condition, "n4");
}

/*
 * Checks how analytics events travel from a YAML table to whoever listens, how a file sink keeps
 * and uploads them, and how remote parameters come in. Events are looked up by id and announced
 * through static event objects; the sink writes JSON lines and, once consent is given, posts
 * batches to a loopback server run by the test. Event objects, the loaded table, the data folder
 * and the publisher settings are shared by the whole process, so the handlers added here are taken
 * off again before a test ends. Uploads advance as frames are pumped, so the tests run a bounded
 * number of frames instead of waiting on a request.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.hpp"
#include "engine/io/Preferences.hpp"
#include "engine/io/Resources.hpp"
#include "framework/events/Events.hpp"
#include "framework/services/Analytics.hpp"
#include "framework/services/publisher/AnalyticsSink.hpp"
#include "framework/services/publisher/LocalPublisher.hpp"
#include "tests/framework/services/LoopbackServer.hpp"

using namespace vantor::framework;
using namespace vantor::framework::services;
using testing_support::LoopbackServer;
namespace fs = std::filesystem;

namespace {

// The process id keeps two runs on one machine apart. Removing the folder first matters because a
// failed ASSERT leaves a test before its own clean-up, and a later process may get the same id.
// Within one run two tests must not share a name, or the second wipes the first one's files.
fs::path TempDir(const std::string& name) {
    fs::path d = fs::temp_directory_path() / ("leapline-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
}

// A line that is not complete JSON makes parse throw, which fails the test, so this also proves
// that no event is split or half written. A missing file gives an empty list.
std::vector<nlohmann::json> Lines(const fs::path& file) {
    std::vector<nlohmann::json> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
}

// ---- the events file ----

TEST(Analytics, TheShippedEventsFileHasTheRateEvents) {
    engine::Resources::SetAssetsFolder(LEAPLINE_TEST_ASSETS_DIR);
    Analytics::Initialise();
    // The at() call throws when the event has no parameters, so a wrong events file fails the test
    // instead of reading past the end.
    EXPECT_EQ(Analytics::GetEvent("Rate.Accepted").parameters.at(0).name, "Value");
    EXPECT_TRUE(Analytics::GetEvent("Rate.Cancelled").parameters.empty());
}

TEST(Analytics, EventsAreTheFilesOwnObjectsSoAParameterSetOnceStays) {
    // Two entries share an id but not a name, so the name that is sent shows which of them the
    // lookup picked.
    Analytics::LoadFromYaml(R"(
events:
  - id: Rate.Accepted
    name: rate_accepted
    parameters:
      - name: Value
  - id: Rate.Accepted
    name: second_of_the_same_id
  - id: Empty
    name: empty
)",
                            "test.analytics");
    std::vector<std::string> sent;
    // The handler is kept in a variable because the same one is needed for the removal below.
    // std::get<int> throws if the value was stored as another type, so the type is checked along
    // with the number.
    auto seen = Event<const AnalyticsEvent&>::Subscriber::Lambda(&sent, [&](const AnalyticsEvent& e) {
        sent.push_back(e.name + "=" + std::to_string(std::get<int>(e.GetParameter("Value"))));
    });
    Events::AnalyticsRequest += seen;
    Analytics::SendEventWithParameter("Rate.Accepted", "Value", 5);
    // Sent without a value, this still reports 5: the earlier call wrote into the table's own
    // event and not into a copy.
    Analytics::SendEvent("Rate.Accepted");
    Events::AnalyticsRequest -= seen;
    EXPECT_EQ(sent, (std::vector<std::string>{"rate_accepted=5", "rate_accepted=5"}))
        << "the first event of an id, and the value stays for later sends";

    // EXPECT_THROW cannot look at the message, hence the try block. FAIL returns from the test,
    // and is reached only when nothing was thrown.
    try {
        Analytics::GetEvent("Rate.Unknown");
        FAIL();
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "There is no event with id: Rate.Unknown");
    }
    try {
        Analytics::GetEvent("Empty").SetParameter("Value", 1);
        FAIL();
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "Event parameter with name <b>Value</b> did not found");
    }
    EXPECT_THROW(Analytics::GetEvent("Empty").GetParameter("Value"), std::out_of_range);
}

TEST(Analytics, LevelEventsReachOnlyTheSlotsThatAreFilled) {
    engine::Resources::SetAssetsFolder(LEAPLINE_TEST_ASSETS_DIR);
    Analytics::Initialise();
    std::vector<std::string> got;
    Analytics::levelSucceed += [&](int level, int score) {
        got.push_back("succeed " + std::to_string(level) + " " + std::to_string(score));
    };
    Events::LevelSucceed.Call(7, 2);
    Events::LevelFinished.Call(7);  // nobody fills this one
    Events::StageStarted.Call(7, 1);
    EXPECT_EQ(got, std::vector<std::string>{"succeed 7 2"});
    // The slot is static and the lambda refers to the local list, so leaving it in place would let
    // a later level event write to a list that is gone.
    Analytics::levelSucceed.Clear();
}

// ---- the local sink ----

TEST(AnalyticsSink, EachEventIsOneJsonLineAndTheFileRotatesAtItsLimit) {
    fs::path dir = TempDir("sink");
    AnalyticsSink::Options o;
    o.file = dir / "analytics.jsonl";
    // Small enough to force a rotation: even the barest line,
    // {"event":"level_started","level":100}, has 37 characters, so the 199 events of the loop come
    // to more than 7000 bytes.
    o.fileLimit = 4096;
    {
        AnalyticsSink sink(o);
        // The name goes in raw and Record escapes it, while the values must already be JSON, which
        // is what Quote and Number produce. An unescaped line break would cut the record into two
        // lines, and Lines would throw on the first half.
        sink.Record("odd \"name\"\n", {{"place", AnalyticsSink::Quote("a\\b\t\x01")}, {"n", AnalyticsSink::Number(2.5)}});
        // The file is read while the sink is still open, so a record must have reached it by the
        // time Record returns.
        auto first = Lines(o.file);
        ASSERT_EQ(first.size(), 1u);
        EXPECT_EQ(first[0]["event"], "odd \"name\"\n");
        EXPECT_EQ(first[0]["place"], "a\\b\t\x01");
        EXPECT_EQ(first[0]["n"], 2.5);
        for (int i = 1; i < 200; ++i) sink.Record("level_started", {{"level", AnalyticsSink::Number(i)}});
        EXPECT_EQ(sink.queued(), 0u) << "nothing is held for upload without an endpoint";
    }
    fs::path old = o.file;
    // The += of a path adds text without a separator, giving analytics.jsonl.1 beside the current
    // file; /= would have made a folder of it.
    old += ".1";
    ASSERT_TRUE(fs::exists(old));
    EXPECT_LE(fs::file_size(o.file), o.fileLimit);
    EXPECT_LE(fs::file_size(old), o.fileLimit);
    auto recent = Lines(o.file), before = Lines(old);
    ASSERT_FALSE(recent.empty());
    EXPECT_EQ(recent.back()["level"], 199) << "the newest event is in the current file";
    // If the older file ends with level 110, the current one must start with 111: the event that
    // triggers the rotation is neither lost nor written twice.
    EXPECT_EQ(before.back()["level"].get<int>() + 1, recent.front()["level"].get<int>()) << "no gap at the rotation";
    fs::remove_all(dir);
}

// Runs the frame side until `done` or a bound of frames passes.
template <typename F>
void Frames(AnalyticsSink& sink, F done, int bound = 400) {
    // The condition is asked before each update, so one that already holds costs no frame. The
    // clock given to the sink moves 0.05 s a frame while about 5 ms really pass, so a flush
    // interval of 1 s is reached at frame 20, and it starts from 0 again on every call.
    for (int i = 0; i < bound && !done(); ++i) {
        sink.Update(float(i) * 0.05f);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

TEST(AnalyticsSink, BatchesArriveAtTheEndpointOnlyWithConsent) {
    LoopbackServer server;
    ASSERT_TRUE(server.ok());
    fs::path dir = TempDir("upload");
    AnalyticsSink::Options o;
    o.file = dir / "analytics.jsonl";
    o.endpoint = server.url();
    o.batchSize = 20;
    o.flushInterval = 1.0f;
    AnalyticsSink sink(o);

    for (int i = 0; i < 5; ++i) sink.Record("before_consent", {{"i", AnalyticsSink::Number(i)}});
    // A condition that is never true makes Frames run its whole bound.
    Frames(
        sink, [] { return false; }, 20);
    EXPECT_TRUE(server.bodies().empty()) << "nothing goes out before the player agreed";

    sink.SetConsent(AnalyticsSink::Consent::Accepted);
    for (int i = 0; i < 40; ++i) sink.Record("level_started", {{"level", AnalyticsSink::Number(i)}});
    // An empty queue alone does not say that the last request was answered, so both are asked. The
    // 5 early and 40 later events make batches of 20, 20 and 5; the last is below batchSize and
    // depends on flushInterval to go out.
    Frames(sink, [&] { return sink.queued() == 0 && !sink.uploading(); });
    auto bodies = server.bodies();
    ASSERT_EQ(bodies.size(), 3u) << "45 events in batches of 20";
    std::vector<std::string> names;
    for (auto& b : bodies) {
        nlohmann::json batch = nlohmann::json::parse(b);
        for (auto& e : batch.at("events")) names.push_back(e.at("event").get<std::string>());
    }
    ASSERT_EQ(names.size(), 45u);
    EXPECT_EQ(names.front(), "before_consent") << "in the order recorded";
    EXPECT_EQ(names.back(), "level_started");
    EXPECT_EQ(sink.batchesSent(), 3);

    sink.SetConsent(AnalyticsSink::Consent::Declined);
    // Thirty events are more than one full batch, so a sink that ignored the refusal would have
    // something to send.
    for (int i = 0; i < 30; ++i) sink.Record("after_decline", {});
    Frames(
        sink, [] { return false; }, 40);
    EXPECT_EQ(server.bodies().size(), 3u) << "declined: dropped, never sent";
    EXPECT_EQ(sink.queued(), 0u);
    // 5 before consent, 40 after it and 30 after the refusal make 75: consent governs the upload,
    // not the file.
    EXPECT_EQ(Lines(o.file).size(), 75u) << "the local file keeps every event";
    fs::remove_all(dir);
}

TEST(AnalyticsSink, ADeadEndpointNeitherHoldsTheFrameThreadNorLosesTheFile) {
    // The server takes the connection and never answers until released.
    LoopbackServer server(LoopbackServer::Mode::Hold);
    ASSERT_TRUE(server.ok());
    fs::path dir = TempDir("dead");
    AnalyticsSink::Options o;
    o.file = dir / "analytics.jsonl";
    o.endpoint = server.url();
    o.batchSize = 10;
    // Long enough that the held request does not end by itself while the frames below run.
    o.totalTimeout = 30.0f;
    AnalyticsSink sink(o);
    sink.SetConsent(AnalyticsSink::Consent::Accepted);
    for (int i = 0; i < 10; ++i) sink.Record("level_started", {});
    Frames(sink, [&] { return server.held() > 0; });
    ASSERT_EQ(server.held(), 1) << "the batch is on its way and stuck";
    // Frames go on while the request hangs: if they waited, this would not finish
    // before the release below.
    for (int frame = 0; frame < 300; ++frame) {
        sink.Record("frame", {{"n", AnalyticsSink::Number(frame)}});
        // The clock jumps to 100 and moves 5 s over the 300 frames, without a sleep, so the loop
        // ends at once unless Update waits for the request.
        sink.Update(100.0f + float(frame) / 60.0f);
    }
    EXPECT_TRUE(sink.uploading());
    EXPECT_EQ(sink.batchesSent() + sink.batchesFailed(), 0);
    server.Release();
    Frames(sink, [&] { return !sink.uploading(); });
    EXPECT_EQ(sink.batchesFailed(), 1) << "closed without an answer";
    // The 10 events of the failed batch are back in the queue together with the 300 recorded
    // during the hang.
    EXPECT_EQ(sink.queued(), 310u) << "the failed batch waits for the next try";
    EXPECT_EQ(Lines(o.file).size(), 310u);

    // And an address where nobody listens at all.
    AnalyticsSink::Options refused = o;
    refused.file = dir / "refused.jsonl";
    {
        // Made only to get an address: the server ends with this block, and nobody listens on its
        // port afterwards.
        LoopbackServer gone;
        refused.endpoint = gone.url();
    }
    AnalyticsSink nobody(refused);
    nobody.SetConsent(AnalyticsSink::Consent::Accepted);
    for (int i = 0; i < 20; ++i) nobody.Record("level_started", {});
    Frames(nobody, [&] { return nobody.batchesFailed() > 0; });
    // The copied options keep a batchSize of 10, so 20 events are two batches; the frames stop at
    // the first failure, which is why the count is exactly 1.
    EXPECT_EQ(nobody.batchesFailed(), 1);
    EXPECT_EQ(Lines(refused.file).size(), 20u);
    fs::remove_all(dir);
}

// ---- remote parameters ----

TEST(RemoteParameters, AFileInTheDataFolderIsReadAtStartAndABrokenOneIsIgnored) {
    fs::path dir = TempDir("remote");
    engine::Preferences::SetDataFolder(dir);
    std::vector<std::string> received;
    auto seen = Event<const std::string&>::Subscriber::Lambda(&received, [&](const std::string& t) { received.push_back(t); });
    Events::RemoteParametersReceived += seen;

    EXPECT_FALSE(LocalPublisher::ReadRemoteParameters()) << "no file: nothing to say";
    // The temporary stream closes at the end of the statement, so the text is on disk before it is
    // read.
    std::ofstream(dir / "remote.parameters.json") << R"({"plankFrequency": 3})";
    EXPECT_TRUE(LocalPublisher::ReadRemoteParameters());
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0], R"({"plankFrequency": 3})");

    // Three ways to be unusable: JSON cut short, valid JSON that is not an object, and an empty
    // file.
    for (const char* broken : {R"({"plankFrequency": )", "[1, 2]", ""}) {
        std::ofstream(dir / "remote.parameters.json") << broken;
        engine::LogCapture log;
        EXPECT_FALSE(LocalPublisher::ReadRemoteParameters()) << broken;
        EXPECT_TRUE(log.Contains("remote.parameters.json")) << "names the file: " << log.Text();
    }
    EXPECT_EQ(received.size(), 1u) << "a broken file raises nothing";
    Events::RemoteParametersReceived -= seen;
    fs::remove_all(dir);
}

}  // namespace

#include "framework/services/publisher/PublisherSettings.hpp"

namespace {

TEST(RemoteParameters, TheEndpointsHostIsAskedAtStartOffTheFrameThread) {
    LoopbackServer server;
    ASSERT_TRUE(server.ok());
    server.SetAnswer(R"({"blocksIndent": 12})");
    fs::path dir = TempDir("remote-host");
    engine::Preferences::SetDataFolder(dir);
    PublisherSettings s;
    // No separate address is set for remote parameters; the analytics endpoint is the only one
    // given.
    s.analytics.endpoint = server.url("/collect/batch");
    PublisherSettings::Override(s);
    LocalPublisher::RuntimeInitialize();

    std::vector<std::string> received;
    auto seen = Event<const std::string&>::Subscriber::Lambda(&received, [&](const std::string& t) { received.push_back(t); });
    Events::RemoteParametersReceived += seen;
    Events::ApplicationStarted.Call();
    // No frame has run since the start, so even an answer that is already there must not have been
    // delivered.
    EXPECT_TRUE(received.empty()) << "the answer comes later, on a frame";
    for (int i = 0; i < 400 && received.empty(); ++i) {
        Events::Update.Call();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    Events::RemoteParametersReceived -= seen;
    EXPECT_EQ(received, std::vector<std::string>{R"({"blocksIndent": 12})"});
    // The override holds for the whole process, so the defaults go back before the server of this
    // test is gone.
    PublisherSettings::Override(PublisherSettings());
    fs::remove_all(dir);
}

}  // namespace

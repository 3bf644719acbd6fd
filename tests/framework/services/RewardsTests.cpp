/*
 * Runs the reward ladder and the present sequence through tables of clock values and checks the
 * results after each move, so no test has to wait. Both managers are static and keep their
 * progress in StorageManager, which is why the fixture picks a data folder of its own, clears the
 * storage and sets the clock to t0 before a test body runs. A ladder goes through Start, then
 * OnUpdate for a frame and ReceiveReward to collect, while presents move on when PresentReceived
 * is raised.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/io/Preferences.hpp"
#include "framework/events/Events.hpp"
#include "framework/managers/StorageManager.hpp"
#include "framework/managers/Times.hpp"
#include "framework/services/PresentManager.hpp"
#include "framework/services/RewardsManager.hpp"

using namespace vantor::framework;
using namespace vantor::framework::services;
namespace fs = std::filesystem;
using RState = RewardsManager::State;
using PState = PresentManager::State;

namespace {

constexpr int t0 = 1'800'000'000;

// Widened to 64 bits before multiplying: t0 * 1000 is 1.8e12, far more than an int holds.
void At(int seconds) { Times::SetNowForTests(int64_t{seconds} * 1000); }

class TimedTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("leapline-rewards-" + std::to_string(::getpid()));
        engine::Preferences::SetDataFolder(dir);
        StorageManager::Clear();
        At(t0);
    }
    void TearDown() override {
        Times::SetNowForTests(0);
        fs::remove_all(dir);
    }
    fs::path dir;
};

// Rewards are 10, 20, 30 and so on by position. A period of 100 s keeps the tables below easy to
// check by eye, and steps = 0 builds the empty ladder that Check must refuse.
RewardsManager::RewardsData Ladder(bool resets, int period = 100, int firstDelay = 0, int steps = 3) {
    RewardsManager::RewardsData d;
    d.shouldResetWhenStepMissed = resets;
    d.timeBetweenSteps = period;
    d.timeDelayWhenFirstLaunch = firstDelay;
    for (int i = 0; i < steps; ++i) {
        RewardsManager::StepValue v;
        v.stepRewardCurrency = 10 * (i + 1);
        d.stepValues.push_back(v);
    }
    return d;
}

// One move of a scenario: set the clock, do something, then compare.
enum class Do { Frame, Collect, Restart };
struct Step {
    int time;  // seconds after t0
    Do what;
    RState state;
    int index;
    int circle;
};

// Restart calls Start again with the same data and leaves the storage alone, so it acts as a
// relaunch over an existing save. The expectations are not fatal: after a mismatch the later moves
// still run, and the trace names the scenario and move.
void Play(const RewardsManager::RewardsData& data, const std::vector<Step>& steps, const char* name) {
    for (size_t i = 0; i < steps.size(); ++i) {
        const Step& s = steps[i];
        At(t0 + s.time);
        if (s.what == Do::Frame) RewardsManager::OnUpdate();
        else if (s.what == Do::Collect) RewardsManager::ReceiveReward();
        else RewardsManager::Start(data);
        SCOPED_TRACE(std::string(name) + ", move " + std::to_string(i) + " at +" + std::to_string(s.time));
        EXPECT_EQ(RewardsManager::GetState(), s.state);
        EXPECT_EQ(RewardsManager::GetCurrentIndex(), s.index);
        EXPECT_EQ(RewardsManager::GetCurrentCircle(), s.circle);
    }
}

// A period ends on the exact second: frames at 99 and 100, or at -4901 and -4900, show Waiting and
// then Available. Start on empty storage gives None and index -1 until a frame opens step 0, while
// Start over a save gives the stored step back before any frame.
TEST_F(TimedTest, RewardLadderOverClockValues) {
    struct Scenario {
        const char* name;
        RewardsManager::RewardsData data;
        std::vector<Step> steps;
    };
    // A period counts from when a step opened, not from when it was collected: step 0 opens at 0,
    // is collected at 5, and step 1 opens at 100, not 105. After index 2 come index 0 and circle
    // 1. With resets on, step 1 opened at 100 and left until 200 sends the index to 0. With resets
    // off it stays at 1 with a new period from 200, so step 2 opens at 300 despite the collection
    // at 250.
    const Scenario scenarios[] = {
        {"first launch, a day's period, no delay", Ladder(true, 86400),
         {{0, Do::Restart, RState::None, -1, 0}, {0, Do::Frame, RState::Available, 0, 0}}},
        {"first launch with a positive delay: still ready on the first frame", Ladder(true, 100, 30),
         {{0, Do::Restart, RState::None, -1, 0}, {0, Do::Frame, RState::Available, 0, 0}}},
        {"first launch with a negative delay waits it out", Ladder(true, 100, -30),
         {{0, Do::Restart, RState::None, -1, 0},
          {29, Do::Frame, RState::None, -1, 0},
          {30, Do::Frame, RState::Available, 0, 0}}},
        {"collect the last step and wrap into the next circle", Ladder(true),
         {{0, Do::Restart, RState::None, -1, 0}, {0, Do::Frame, RState::Available, 0, 0},
          {5, Do::Collect, RState::Waiting, 0, 0}, {99, Do::Frame, RState::Waiting, 0, 0},
          {100, Do::Frame, RState::Available, 1, 0}, {150, Do::Collect, RState::Waiting, 1, 0},
          {200, Do::Frame, RState::Available, 2, 0}, {210, Do::Collect, RState::Waiting, 2, 0},
          {300, Do::Frame, RState::Available, 0, 1}}},
        {"resets on: a step left a whole period sends the ladder back", Ladder(true),
         {{0, Do::Restart, RState::None, -1, 0}, {0, Do::Frame, RState::Available, 0, 0},
          {1, Do::Collect, RState::Waiting, 0, 0}, {100, Do::Frame, RState::Available, 1, 0},
          {200, Do::Frame, RState::Available, 0, 0}}},
        {"resets off: the missed step stays and its period restarts", Ladder(false),
         {{0, Do::Restart, RState::None, -1, 0}, {0, Do::Frame, RState::Available, 0, 0},
          {1, Do::Collect, RState::Waiting, 0, 0}, {100, Do::Frame, RState::Available, 1, 0},
          {200, Do::Frame, RState::Available, 1, 0}, {250, Do::Collect, RState::Waiting, 1, 0},
          {299, Do::Frame, RState::Waiting, 1, 0}, {300, Do::Frame, RState::Available, 2, 0}}},
        {"the clock set back after collecting gives nothing again and a period from then", Ladder(true),
         {{0, Do::Restart, RState::None, -1, 0}, {0, Do::Frame, RState::Available, 0, 0},
          {1, Do::Collect, RState::Waiting, 0, 0}, {-5000, Do::Frame, RState::Waiting, 0, 0},
          {-4901, Do::Frame, RState::Waiting, 0, 0}, {-4900, Do::Frame, RState::Available, 1, 0}}},
        {"the clock set back while a step waits to be collected keeps it", Ladder(true),
         {{0, Do::Restart, RState::None, -1, 0}, {0, Do::Frame, RState::Available, 0, 0},
          {-86400, Do::Frame, RState::Available, 0, 0}, {-86399, Do::Collect, RState::Waiting, 0, 0},
          {-86300, Do::Frame, RState::Available, 1, 0}}},
        {"a restart restores the step and whether it was collected", Ladder(true),
         {{0, Do::Restart, RState::None, -1, 0}, {0, Do::Frame, RState::Available, 0, 0},
          {10, Do::Restart, RState::Available, 0, 0}, {11, Do::Collect, RState::Waiting, 0, 0},
          {12, Do::Restart, RState::Waiting, 0, 0}, {100, Do::Frame, RState::Available, 1, 0}}},
    };
    for (const Scenario& s : scenarios) {
        // Start picks up saved progress, so without this the second scenario would begin at the
        // step where the first one ended, not at -1.
        StorageManager::Clear();
        Play(s.data, s.steps, s.name);
    }
}

TEST_F(TimedTest, TheFirstFrameStoresTheCurrentTimeAndStateEventsFollowEachChange) {
    std::vector<std::string> raised;
    const auto watched = {&Events::RewardStateAvailable, &Events::RewardStateWaiting, &Events::RewardStateChanged};
    std::vector<Event<>::Subscriber> handlers;
    for (auto* e : watched) {
        // The subscribers are kept because the same objects are needed to unsubscribe. Their
        // lambdas write to the local vector, so they must be removed before this test returns.
        handlers.push_back(Event<>::Subscriber::Lambda(e, [&raised, e] { raised.push_back(e->name()); }));
        *e += handlers.back();
    }
    RewardsManager::Start(Ladder(true, 86400));
    // A first start stores a time one whole period back, so the period already counts as over and
    // the first frame opens step 0. That frame stores t0 in turn, which puts the next step at t0 +
    // 86400.
    EXPECT_EQ(StorageManager::GetInt(RewardsManager::latestTimeStorageKey), t0 - 86400);
    RewardsManager::OnUpdate();
    EXPECT_EQ(StorageManager::GetInt(RewardsManager::latestTimeStorageKey), t0);
    EXPECT_EQ(RewardsManager::GetNextStepTime(), t0 + 86400);
    RewardsManager::ReceiveReward();
    EXPECT_EQ(raised, (std::vector<std::string>{"RewardStateAvailable", "RewardStateChanged", "RewardStateWaiting",
                                                "RewardStateChanged"}));
    EXPECT_TRUE(RewardsManager::IsCurrentStepRewardReceived());
    size_t i = 0;
    for (auto* e : watched) *e -= handlers[i++];

    // Collecting twice: the second throws and changes nothing.
    EXPECT_THROW(RewardsManager::ReceiveReward(), std::logic_error);
    EXPECT_EQ(RewardsManager::GetState(), RState::Waiting);
}

TEST_F(TimedTest, BadLadderSettingsAndADamagedSaveAreNamed) {
    auto noSteps = Ladder(true, 100, 0, 0);
    auto noPeriod = Ladder(true, 0);
    for (auto [data, field] : {std::pair{noSteps, "stepValues"}, std::pair{noPeriod, "timeBetweenSteps"}}) {
        try {
            RewardsManager::Check(data, "settings.rewards.yaml");
            ADD_FAILURE() << field;
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(field), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("settings.rewards.yaml"), std::string::npos) << e.what();
        }
    }
    // An index past the ladder (an edited save) is brought back inside it.
    StorageManager::SetInt(RewardsManager::latestTimeStorageKey, t0);
    StorageManager::SetInt(RewardsManager::latestIndexStorageKey, 40);
    RewardsManager::Start(Ladder(true));
    // Three steps have indices 0 to 2, and 40 is cut down to the last of them. Wrapping round
    // would give 40 % 3 = 1 instead.
    EXPECT_EQ(RewardsManager::GetCurrentIndex(), 2);
}

// ---- presents ----

PresentManager::Data Presents(std::vector<int> waits) {
    PresentManager::Data d;
    for (int w : waits) {
        PresentManager::Value v;
        v.time = w;
        v.currency = 5 + w;
        d.values.push_back(v);
    }
    return d;
}

TEST_F(TimedTest, PresentsOverClockValues) {
    int becameAvailable = 0, key = 0;
    auto counter = Event<>::Subscriber::Lambda(&key, [&] { ++becameAvailable; });
    Events::PresentBecameAvailable += counter;
    struct Check {
        int time;
        bool received;  // raise PresentReceived first
        PState state;   // after the frame
        int index;
        int raisedSoFar;
    };
    // A present with no wait is ready at start without the event (it never waited);
    // the next waits 100 s from the moment the first was taken, announced once.
    const Check checks[] = {
        {0, false, PState::Available, 0, 0},  {5, true, PState::Available, 1, 0},
        {6, false, PState::Available, 1, 0},
    };
    PresentManager::Start(Presents({0, 100, 50}));
    for (const Check& c : checks) {
        At(t0 + c.time);
        if (c.received) Events::PresentReceived.Call();
        PresentManager::OnUpdate();
        EXPECT_EQ(PresentManager::GetIndex(), c.index) << c.time;
        EXPECT_EQ(becameAvailable, c.raisedSoFar) << c.time;
    }
    // The state stays as it was until someone asks again; then the frame check watches.
    EXPECT_FALSE(PresentManager::IsPresentAvailable());
    EXPECT_EQ(PresentManager::GetTime(), t0 + 5 + 100);
    // The wait ends at exactly 105, and the frame at 500 leaves the count at 1, so the
    // announcement is not repeated. The present taken at 501 is followed by one with a 50 s wait,
    // due at 551, but the clock set back to -86400 makes that -86400 + 50 = -86350.
    const Check waiting[] = {
        {104, false, PState::Waiting, 1, 0},
        {105, false, PState::Available, 1, 1},
        {500, false, PState::Available, 1, 1},
        // Taken, then the clock goes back a day: the wait restarts then, not in a day.
        {501, true, PState::Waiting, 2, 1},
        {-86400, false, PState::Waiting, 2, 1},
        {-86351, false, PState::Waiting, 2, 1},
        {-86350, false, PState::Available, 2, 2},
    };
    for (const Check& c : waiting) {
        At(t0 + c.time);
        if (c.received) {
            Events::PresentReceived.Call();
            // Asking right after the event turns the state to Waiting, so the following frames
            // watch for the end of the wait and can announce it.
            PresentManager::GetState();
        }
        PresentManager::OnUpdate();
        EXPECT_EQ(PresentManager::IsPresentAvailable(), c.state == PState::Available) << c.time;
        EXPECT_EQ(PresentManager::GetIndex(), c.index) << c.time;
        EXPECT_EQ(becameAvailable, c.raisedSoFar) << c.time;
    }
    Events::PresentBecameAvailable -= counter;

    // After the last present the sequence starts over, and a restart keeps the place.
    Events::PresentReceived.Call();
    // Index 2 was the last, so taking it leads to 0. The next one taken leads to 1, and Start then
    // reads that 1 from storage.
    EXPECT_EQ(PresentManager::GetIndex(), 0);
    Events::PresentReceived.Call();
    PresentManager::Start(Presents({0, 100, 50}));
    EXPECT_EQ(PresentManager::GetIndex(), 1);
    EXPECT_EQ(StorageManager::GetInt(PresentManager::indexStorageKey), 1);
}

TEST_F(TimedTest, TheShippedSettingsRunAndEmptyPresentsAreRefused) {
    EXPECT_NO_THROW(RewardsManager::Initialise());
    EXPECT_GE(RewardsManager::GetRewardsData().stepValues.size(), 1u);
    EXPECT_NO_THROW(PresentManager::Initialise());
    EXPECT_THROW(PresentManager::Start(Presents({})), std::invalid_argument);
    // A wait of 0 is valid, as used above, but a negative one is refused even when it comes second
    // in the list.
    EXPECT_THROW(PresentManager::Start(Presents({10, -1})), std::invalid_argument);
}

}  // namespace

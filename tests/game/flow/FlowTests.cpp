/*
 * Drives the static StatesManager through its state changes and compares the order in which the
 * flow events are raised. A change raises the new state's event and StateChanged, with a reset
 * ahead of them for some entries into Menu; the ad rules complete entries into Menu and Finish, at
 * once or when an interstitial closes. A log object records the event names, and one test plays
 * the interstitial publisher itself. A separate test follows the rate popup's answers into
 * analytics requests. The manager, events and ad services are shared by the whole process, so
 * handlers and settings have to be undone after use.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/World.hpp"
#include "engine/ui/PointerEvents.hpp"
#include "game/Events.hpp"
#include "game/entities/Control.hpp"
#include "framework/services/Ad.hpp"
#include "framework/services/Interstitial.hpp"
#include "game/managers/AdManager.hpp"
#include "game/managers/LevelsManager.hpp"
#include "game/managers/StatesManager.hpp"

using namespace vantor::application;
namespace framework = vantor::framework;
using managers::StatesManager;
using State = StatesManager::State;

namespace {

// Logs the flow events, and the state each handler saw.
class FlowLog {
public:
    // Listening lasts as long as the object, so where it is created decides what it sees: tests
    // build it after Enter to keep the setup changes out. The handlers capture this, so the
    // destructor has to remove them all or a later raise would write into a dead object.
    FlowLog() { Each(true); }
    ~FlowLog() { Each(false); }
    std::vector<std::string> events;

private:
    // Adding and removing share one list, so the two cannot drift apart. An event that is not
    // listed here never appears in a log.
    void Each(bool on) {
        Hook(Events::PreloadState, "PreloadState", on);
        Hook(Events::RateState, "RateState", on);
        Hook(Events::MenuState, "MenuState", on);
        Hook(Events::TutorialState, "TutorialState", on);
        Hook(Events::GameState, "GameState", on);
        Hook(Events::StoreState, "StoreState", on);
        Hook(Events::PreFinishState, "PreFinishState", on);
        Hook(Events::FinishState, "FinishState", on);
        Hook(Events::StateChanged, "StateChanged", on);
        Hook(Events::PreReset, "PreReset", on);
        Hook(Events::Reset, "Reset", on);
        Hook(Events::PostReset, "PostReset", on);
        Hook(Events::PointerDown, "PointerDown", on);
        Hook(Events::PointerUp, "PointerUp", on);
    }
    // The delegate is built anew for the removal, so it has to match the one added earlier through
    // its owner key and lambda type.
    void Hook(framework::Event<>& e, const char* name, bool on) {
        // One owner key per event: the lambda type is the same for all of them.
        auto d = framework::Delegate<void()>::Lambda(&e, [this, name] {
            // Only PointerDown carries the state, which tells a press on the menu from one during
            // the race.
            events.push_back(std::string(name) + (std::string(name) == "PointerDown"
                                                      ? std::string(" in ") + std::string(StatesManager::Name(StatesManager::currentState))
                                                      : std::string()));
        });
        if (on) e += d;
        else
            e -= d;
    }
};

class FlowTest : public ::testing::Test {
protected:
    // As in the game: the ad rules complete the entries into Menu and Finish. With no
    // publisher in this binary no interstitial shows, so those complete at once.
    void SetUp() override {
        managers::AdManager::Initialise();
        StatesManager::ResetForTests();
    }
    void TearDown() override { StatesManager::ResetForTests(); }
    // Puts the flow in `from` without logging it.
    static void Enter(State from) {
        // Going through Preload gives previousState a known value: after Enter(State::Game) it is
        // Preload.
        StatesManager::ChangeState(State::Preload);
        if (from != State::Preload) StatesManager::ChangeState(from);
    }
};

// The ad rules complete the entries into Menu and Finish from their own handler of the
// state's event, so a handler subscribed after them (as this log is) sees StateChanged
// from inside the raise of MenuState: the log reads StateChanged before MenuState.
TEST_F(FlowTest, MenuRunsTheResetUnlessComingBackFromTheTutorialOrTheStore) {
    // The three reset events come before the menu's own, so handlers of MenuState find the reset
    // already done.
    const std::vector<std::string> withReset{"PreReset", "Reset", "PostReset", "StateChanged", "MenuState"};
    const std::vector<std::string> withoutReset{"StateChanged", "MenuState"};
    struct Case {
        State from;
        const std::vector<std::string>& expected;
    };
    const Case cases[] = {{State::Preload, withReset}, {State::Finish, withReset}, {State::Rate, withReset}, {State::PreFinish, withReset}, {State::Game, withReset}, {State::Tutorial, withoutReset}, {State::Store, withoutReset}};
    for (const Case& c : cases) {
        // The row before left the flow in Menu, so each row starts over.
        StatesManager::ResetForTests();
        Enter(c.from);
        FlowLog log;
        StatesManager::ChangeState(State::Menu);
        EXPECT_EQ(log.events, c.expected) << "from " << StatesManager::Name(c.from);
        EXPECT_EQ(StatesManager::previousState, c.from);
    }
}

TEST_F(FlowTest, EveryOtherStateRaisesItsEventThenStateChanged) {
    struct Case {
        State to;
        const char* event;
    };
    const Case cases[] = {{State::Rate, "RateState"}, {State::Tutorial, "TutorialState"}, {State::Game, "GameState"}, {State::Store, "StoreState"}, {State::PreFinish, "PreFinishState"}, {State::Finish, "FinishState"}, {State::None, "StateChanged"}};
    for (const Case& c : cases) {
        StatesManager::ResetForTests();
        Enter(State::Preload);
        FlowLog log;
        StatesManager::ChangeState(c.to);
        // Worked out per row: Game expects GameState, StateChanged; Finish expects StateChanged,
        // FinishState; None has no event of its own, so its row already names StateChanged and
        // nothing is added.
        std::vector<std::string> expected{c.event};
        if (c.to == State::Finish) expected.insert(expected.begin(), "StateChanged");  // see above
        else if (c.to != State::None)
            expected.push_back("StateChanged");
        EXPECT_EQ(log.events, expected) << StatesManager::Name(c.to);
    }
}

TEST_F(FlowTest, EnteringTheCurrentStateRaisesNothing) {
    Enter(State::Game);
    FlowLog log;
    StatesManager::ChangeState(State::Game);
    EXPECT_TRUE(log.events.empty());
    // Enter went from Preload to Game. Had the repeated entry counted as a change, this would now
    // be Game.
    EXPECT_EQ(StatesManager::previousState, State::Preload) << "the previous state is untouched";
}

TEST_F(FlowTest, AChangeInsideAChangeRunsWhollyBeforeTheOuterOneContinues) {
    Enter(State::Game);
    FlowLog log;
    // No chest room: PreFinish moves on to Finish at once.
    auto next = framework::Delegate<void()>::Lambda(this, [] { StatesManager::ChangeState(State::Finish); });
    // Added after the log, so the log writes PreFinishState before the nested change raises
    // anything.
    Events::PreFinishState += next;
    State seenByOuter = State::None;
    auto seen = framework::Delegate<void()>::Lambda(&seenByOuter, [&] { seenByOuter = StatesManager::currentState; });
    Events::StateChanged += seen;
    // PreFinishState is logged, then next enters Finish from inside that raise. The ad rules
    // complete Finish within its own event, which logs StateChanged and then FinishState. Back in
    // the outer change the state is no longer PreFinish, so no second StateChanged follows.
    StatesManager::ChangeState(State::PreFinish);
    // Both events outlive the test, and seen writes to a local variable, so the handlers must be
    // gone before the test returns.
    Events::PreFinishState -= next;
    Events::StateChanged -= seen;
    // One StateChanged, the inner change's: the outer one's state is already left.
    EXPECT_EQ(log.events, (std::vector<std::string>{"PreFinishState", "StateChanged", "FinishState"}));
    EXPECT_EQ(seenByOuter, State::Finish);
    EXPECT_EQ(StatesManager::previousState, State::PreFinish);
}

TEST_F(FlowTest, TheAdRulesHoldBackOnlyTheEntriesThatShowAnInterstitial) {
    namespace sv = vantor::framework::services;
    struct Case {
        State from, to;
        bool succeeded;
        const char* tag;  // null: no interstitial is asked for, the change completes at once
    };
    // The pair of states and the level's result choose the tag: Finish to Menu gives next or
    // restart, PreFinish to Finish gives completed or failed. The Rate row shows that entering
    // Finish is not enough by itself to ask for an interstitial.
    const Case cases[] = {
        {State::Preload, State::Menu, true, nullptr},
        {State::Tutorial, State::Menu, true, nullptr},
        {State::Store, State::Menu, true, nullptr},
        {State::Game, State::Menu, true, nullptr},
        {State::Finish, State::Menu, true, "ad_interstitial_level_next"},
        {State::Finish, State::Menu, false, "ad_interstitial_level_restart"},
        {State::PreFinish, State::Finish, true, "ad_interstitial_level_completed"},
        {State::PreFinish, State::Finish, false, "ad_interstitial_level_failed"},
        {State::Rate, State::Finish, true, nullptr},
        {State::Game, State::PreFinish, true, nullptr},
    };
    std::vector<std::string> asked;
    sv::Interstitial::OnClosed pending;
    sv::Interstitial::show.Clear();
    // Plays the publisher: it notes the tag, keeps the closing callback instead of calling it, and
    // returns true, so the change stays open until the test calls pending.
    sv::Interstitial::show += [&](const std::string& tag, sv::Interstitial::OnClosed closed) {
        asked.push_back(tag);
        pending = std::move(closed);
        return true;
    };
    sv::Ad::SetState(sv::Ad::State::Enabled);
    for (const Case& c : cases) {
        std::string what = std::string(StatesManager::Name(c.from)) + " -> " + std::string(StatesManager::Name(c.to)) +
                           (c.succeeded ? " (won)" : " (lost)");
        StatesManager::ResetForTests();
        Enter(c.from);
        // Cleared after Enter, so nothing asked for during the setup counts for the row.
        asked.clear();
        pending = nullptr;
        // Both flags get the same value, so a row does not depend on which of them a rule reads.
        managers::LevelsManager::isCurrentLevelSucceed = c.succeeded;
        managers::LevelsManager::isPreviousLevelSucceed = c.succeeded;
        FlowLog log;
        StatesManager::ChangeState(c.to);
        int changed = int(std::count(log.events.begin(), log.events.end(), "StateChanged"));
        if (!c.tag) {
            EXPECT_TRUE(asked.empty()) << what;
            EXPECT_EQ(changed, 1) << what << ": completes at once";
            continue;
        }
        EXPECT_EQ(asked, std::vector<std::string>{c.tag}) << what;
        EXPECT_EQ(changed, 0) << what << ": waits for the card";
        // Stops the test here if no callback was kept, since the next lines call it.
        ASSERT_TRUE(pending) << what;
        // Called twice on purpose: a card that reports its closing again must not complete the
        // change a second time.
        pending();
        pending();
        changed = int(std::count(log.events.begin(), log.events.end(), "StateChanged"));
        EXPECT_EQ(changed, 1) << what << ": completes once, when the card closes";
        // When the card holds the change, StateChanged comes after the state's event instead of
        // inside it. Finish to Menu logs PreReset, Reset, PostReset, MenuState and, once the card
        // closes, StateChanged.
        EXPECT_EQ(log.events.back(), "StateChanged") << what << ": after everything the state's event did";
    }

    // The race's end: PreFinish goes straight on to Finish (no chest room). Nothing
    // completes until the card closes, not even the PreFinish change left behind.
    StatesManager::ResetForTests();
    Enter(State::Game);
    auto next = framework::Delegate<void()>::Lambda(this, [] { StatesManager::ChangeState(State::Finish); });
    {
        // The block ends this log before the next one is built, so the two never listen at the
        // same time.
        FlowLog log;
        Events::PreFinishState += next;
        pending = nullptr;
        StatesManager::ChangeState(State::PreFinish);
        // Without a card the same chain logs StateChanged between these two names, as in the
        // nested change test above.
        EXPECT_EQ(log.events, (std::vector<std::string>{"PreFinishState", "FinishState"}));
        ASSERT_TRUE(pending);
        pending();
        // Two changes ran, but closing the card completes only the one into Finish.
        EXPECT_EQ(log.events, (std::vector<std::string>{"PreFinishState", "FinishState", "StateChanged"}));
    }
    Events::PreFinishState -= next;

    // Ads switched off: the same entry does not wait and asks for nothing.
    sv::Ad::SetState(sv::Ad::State::Disabled);
    StatesManager::ResetForTests();
    Enter(State::PreFinish);
    asked.clear();
    {
        FlowLog log;
        StatesManager::ChangeState(State::Finish);
        EXPECT_EQ(log.events, (std::vector<std::string>{"StateChanged", "FinishState"}));
    }
    EXPECT_TRUE(asked.empty());
    // Puts the shared services and level flags back for later tests. The publisher has to go as
    // well, because it refers to this test's local variables.
    sv::Ad::SetState(sv::Ad::State::Enabled);
    sv::Interstitial::show.Clear();
    managers::LevelsManager::isCurrentLevelSucceed = false;
    managers::LevelsManager::isPreviousLevelSucceed = false;
}

TEST_F(FlowTest, ATouchOnTheMenuRaisesPointerDownThenStartsTheRace) {
    engine::World world;
    auto& go = world.CreateObject("control");
    auto& control = go.AddComponent<entities::Control>();
    Enter(State::Menu);
    FlowLog log;
    engine::PointerEventData data;
    // The press raises PointerDown while the state is still Menu, and only then moves to Game. The
    // release and the second press find the flow in Game, so they raise nothing but their own
    // events.
    control.OnPointerDown(data);
    control.OnPointerUp(data);
    control.OnPointerDown(data);  // racing: only the finger
    EXPECT_EQ(log.events, (std::vector<std::string>{"PointerDown in Menu", "GameState", "StateChanged", "PointerUp",
                                                    "PointerDown in Game"}));
}

}  // namespace

#include "engine/io/Resources.hpp"
#include "framework/services/Analytics.hpp"
#include "game/managers/AnalyticsManager.hpp"

namespace {

TEST(AnalyticsRules, TheRatePopupsAnswerBecomesAnalyticsEvents) {
    engine::Resources::SetAssetsFolder(LEAPLINE_TEST_ASSETS_DIR);
    vantor::framework::services::Analytics::Initialise();
    managers::AnalyticsManager::Initialise();
    std::vector<std::string> sent;
    auto seen = framework::Event<const framework::AnalyticsEvent&>::Subscriber::Lambda(
        &sent, [&](const framework::AnalyticsEvent& e) {
            // Flattens an event to its id plus its integer parameters, so a rating of 4 reads
            // "Rate.Accepted Value=4". Parameters of other types are left out of the text.
            std::string text = e.id;
            for (auto& p : e.parameters)
                if (std::holds_alternative<int>(p.value)) text += " " + p.name + "=" + std::to_string(std::get<int>(p.value));
            sent.push_back(text);
        });
    // The manager turns each answer of the popup into a request on this event, so listening here
    // shows what it would send.
    Events::AnalyticsRequest += seen;
    Events::RateAccepted.Call(4);
    Events::RateCancelled.Call();
    // The handler writes to the local list, so it is removed before the test ends.
    Events::AnalyticsRequest -= seen;
    EXPECT_EQ(sent, (std::vector<std::string>{"Rate.Accepted Value=4", "Rate.Cancelled"}));
}

}  // namespace

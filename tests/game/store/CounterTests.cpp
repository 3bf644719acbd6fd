/*
 * Tests the coin counter from payment to display. A flight request carries a callback that adds
 * the currency on landing, and the counter screen then shows the new total, counting up on the
 * finish screen and jumping in the menu. Time moves only through Step, so the tests place their
 * checks before, during and after a flight or a count. Balance, game state and events are global;
 * the fixture starts from 100 coins on the finish screen.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "framework/managers/TemplatesManager.hpp"
#include "game/Events.hpp"
#include "game/entities/effects/CurrencyToCounter.hpp"
#include "game/managers/CounterManager.hpp"
#include "game/screens/Currency.hpp"
#include "tests/game/store/UiFixture.hpp"

using namespace vantor::application;
namespace framework = vantor::framework;
using managers::CounterManager;
using managers::StatesManager;
using State = StatesManager::State;

namespace {

class CounterTest : public store_test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        counter = &framework::TemplatesManager::Instantiate<screens::Currency>("Screens/currency");
        auto& go = world->CreateObject("Payer");
        go.AddComponent<engine::RectTransform>();
        payer = &go.AddComponent<framework::Node>();
        CounterManager::values.currency = 100;
        Enter(State::Finish);
    }
    void TearDown() override {
        // The counter listens to global events, so it is detached before the base fixture tears
        // down the world it lives in.
        counter->Unsubscribe();
        UiTest::TearDown();
    }
    void Enter(State s) {
        StatesManager::ChangeState(s);
        // Gives the animations that a state change starts time to settle before a test looks at
        // the screen.
        Step(0.3f);
    }
    static bool Near(const engine::Color& a, const engine::Color& b) {
        // Compares by channel with a small tolerance, because a colour reached by blending may
        // miss its target by a rounding error.
        return std::abs(a.r - b.r) < 1e-3f && std::abs(a.g - b.g) < 1e-3f && std::abs(a.b - b.b) < 1e-3f &&
               std::abs(a.a - b.a) < 1e-3f;
    }
    std::string Shown() const { return counter->coinText->GetComponent<engine::Text>()->text(); }
    // A reward of `coins` flown from the payer, added on arrival as the payers do.
    void Fly(int coins) {
        Events::CoinsParticleNodeRequest.Call(payer, [coins] { CounterManager::AddCurrency(coins); });
    }

    screens::Currency* counter = nullptr;
    framework::Node* payer = nullptr;
};

TEST_F(CounterTest, AFlyingCoinAddsItsCoinsOnlyWhenItLands) {
    int landed = 0;
    auto onFinish = framework::Delegate<void()>::Lambda(&landed, [&] { ++landed; });
    Events::CoinToCounterFinish += onFinish;
    Fly(25);
    // Still in the air at 0.4 s and landed by 0.6 s; the balance must not move before that.
    Step(0.4f);
    EXPECT_EQ(CounterManager::values.currency, 100);
    EXPECT_EQ(landed, 0);
    Step(0.2f);
    EXPECT_EQ(CounterManager::values.currency, 125);
    EXPECT_EQ(landed, 1);
    // Counted up on the finish screen, then shown whole.
    Step(0.3f);
    EXPECT_EQ(Shown(), "125");
    // Nothing more when the coin goes back to its pool.
    Step(1.5f);
    EXPECT_EQ(CounterManager::values.currency, 125);
    // The handler captures a local by reference, so it must be removed before the test returns or
    // a later coin would call into a dead stack frame.
    Events::CoinToCounterFinish -= onFinish;
}

TEST_F(CounterTest, TwoCoinsInFlightAddBoth) {
    Fly(10);
    Step(0.2f);
    Fly(30);
    // Now 0.55 s after the first launch but only 0.35 s after the second, so just the first 10
    // have arrived: 110. The next step brings the second coin to 0.6 s and the total to 140.
    Step(0.35f);
    EXPECT_EQ(CounterManager::values.currency, 110);
    Step(0.25f);
    EXPECT_EQ(CounterManager::values.currency, 140);
    Step(1.5f);
    EXPECT_EQ(CounterManager::values.currency, 140);
}

// Leaving for a screen without the counter mid-flight still pays, once.
TEST_F(CounterTest, ACoinCutShortStillPaysOnce) {
    Fly(40);
    Step(0.2f);
    StatesManager::ChangeState(State::Rate);
    // Only 0.3 s since launch, too early for a normal landing, so the 40 coins can only come from
    // the cut flight.
    Step(0.1f);
    EXPECT_EQ(CounterManager::values.currency, 140);
    Enter(State::Finish);
    Step(2.0f);
    EXPECT_EQ(CounterManager::values.currency, 140);
    // The coin went back: three more can fly from the pool made up front.
    for (int i = 0; i < 3; ++i) Fly(1);
    Step(0.6f);
    EXPECT_EQ(CounterManager::values.currency, 143);
}

TEST_F(CounterTest, OutsideTheRaceAndFinishTheNumberJumps) {
    Enter(State::Menu);
    CounterManager::AddCurrency(150);
    EXPECT_EQ(Shown(), "250");
    CounterManager::values.currency = 1234;
    // Adding 0 leaves the balance alone but makes the counter redraw, which a direct write to the
    // value does not do.
    CounterManager::AddCurrency(0);
    EXPECT_EQ(Shown(), "1.2K");
    // A wider number widens the pill.
    float wide = counter->background->GetWidth();
    CounterManager::values.currency = 7;
    CounterManager::AddCurrency(0);
    EXPECT_LT(counter->background->GetWidth(), wide);
}

TEST_F(CounterTest, OnTheFinishScreenTheNumberCountsUp) {
    int increments = 0;
    auto onTick = framework::Delegate<void()>::Lambda(&increments, [&] { ++increments; });
    Events::CoinCounterIncremented += onTick;
    CounterManager::AddCurrency(150);
    // Lands inside the 0.11 s count, so the text must be strictly between the old 100 and the new
    // 250.
    Step(0.05f);
    int midway = std::stoi(Shown());
    EXPECT_GT(midway, 100);
    EXPECT_LT(midway, 250);
    Step(0.1f);
    EXPECT_EQ(Shown(), "250");
    // At most one tick every 0.02 s over the 0.11 s count.
    EXPECT_GE(increments, 2);
    // 0.11 / 0.02 = 5.5, so 7 leaves a little room for ticks at the ends of the count.
    EXPECT_LE(increments, 7);
    Events::CoinCounterIncremented -= onTick;
}

TEST_F(CounterTest, TheCounterShowsInItsStatesAndItsPillFollowsThem) {
    struct Case {
        State state;
        bool shown;
        bool pill;
    };
    const Case cases[] = {{State::Menu, true, true}, {State::Game, true, true}, {State::Finish, true, true}, {State::PreFinish, true, true}, {State::Store, true, false}, {State::Rate, false, false}, {State::Tutorial, false, false}};
    for (const Case& c : cases) {
        Enter(c.state);
        EXPECT_EQ(counter->gameObject().activeSelf(), c.shown) << StatesManager::Name(c.state);
        // The pill is checked only while the counter is visible; for hidden states the table's
        // pill value is not used.
        if (c.shown) {
            EXPECT_EQ(counter->IsBackgroundShown(), c.pill) << StatesManager::Name(c.state);
        }
    }
    Enter(State::Finish);
    EXPECT_TRUE(Near(counter->background->GetColor(), counter->brownColor));
    // The chest popup recolours the pill without a change of state, and hiding it must bring back
    // the finish screen's brown.
    Events::ChestsPopupShown.Call();
    Step(0.3f);
    EXPECT_TRUE(Near(counter->background->GetColor(), counter->chestRoomColor));
    Events::ChestsPopupHidden.Call();
    Step(0.3f);
    EXPECT_TRUE(Near(counter->background->GetColor(), counter->brownColor));
}

}  // namespace

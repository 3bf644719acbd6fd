/*
 * Checks how events call, add and remove their subscribers, and how native text messages become
 * events. Handlers append a name to one shared list, and the tests compare that list with the
 * expected order. The harder cases change the subscriber list, raise again or throw while a raise
 * is running. The later tests use static events, which keep their subscribers between tests unless
 * these are removed.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "framework/events/Event.hpp"
#include "framework/events/Events.hpp"
#include "framework/events/NativeMessages.hpp"

using namespace vantor::framework;

namespace {

// Names in the order the handlers ran; the fixture empties it before each of its tests, and tests
// with several raises clear it in between.
std::vector<std::string> g_calls;

// Records its name and then runs an optional action. Subscriptions hold its address, so a handler
// must not move while it is subscribed.
struct Handler {
    std::string name;
    Event<>* event = nullptr;
    std::function<void(Handler&)> action = nullptr;
    void On() {
        // The name goes in before the action runs, so a handler that throws or raises again still
        // shows its place in the order.
        g_calls.push_back(name);
        if (action) action(*this);
    }
    // Builds a new subscriber on each call. Removing with a second Sub() works because subscribers
    // match by object and method, not by identity.
    auto Sub() { return Method<&Handler::On>(this); }
};

void StaticA() { g_calls.push_back("static"); }

class EventTest : public ::testing::Test {
protected:
    void SetUp() override { g_calls.clear(); }
    Event<> e{"Test"};
    using Calls = std::vector<std::string>;
};

TEST_F(EventTest, HandlersRunInSubscriptionOrder) {
    Handler a{"a"}, b{"b"};
    e += a.Sub();
    e += b.Sub();
    e += Function<&StaticA>();
    e.Call();
    EXPECT_EQ(g_calls, (Calls{"a", "b", "static"}));
    Event<> empty{"Empty"};
    empty.Call();  // nothing to do, nothing breaks
}

TEST_F(EventTest, ModificationsDuringARaise) {
    struct Case {
        const char* what;
        // Which handler acts (index) and what it does to the list.
        std::function<void(Event<>&, std::vector<Handler>&)> act;
        Calls firstRaise, secondRaise;
    };
    // The first list is the raise in which the change happens, the second a raise after it. A
    // handler removed before its turn is skipped at once, while removing one that already ran must
    // not make the raise jump over the next: with 0 removed by 2, handler 3 still runs.
    const Case cases[] = {
        {"removes itself",
         [](Event<>& ev, std::vector<Handler>& h) { h[1].action = [&ev](Handler& self) { ev -= self.Sub(); }; },
         {"0", "1", "2", "3"},
         {"0", "2", "3"}},
        {"removes an earlier handler",
         [](Event<>& ev, std::vector<Handler>& h) { h[2].action = [&ev, &h](Handler&) { ev -= h[0].Sub(); }; },
         {"0", "1", "2", "3"},
         {"1", "2", "3"}},
        {"removes a later handler",
         [](Event<>& ev, std::vector<Handler>& h) { h[1].action = [&ev, &h](Handler&) { ev -= h[2].Sub(); }; },
         {"0", "1", "3"},
         {"0", "1", "3"}},
        {"adds a handler",
         [](Event<>& ev, std::vector<Handler>& h) {
             // Handler 3 is already subscribed, so it now stands in the list twice. The added
             // entry waits for the next raise: first 0 1 2 3, then 0 1 2 3 3.
             h[0].action = [&ev, &h](Handler& self) {
                 ev += h[3].Sub();
                 self.action = nullptr;
             };
         },
         {"0", "1", "2", "3"},
         {"0", "1", "2", "3", "3"}},
    };
    for (const Case& c : cases) {
        Event<> ev{"Case"};
        // The vector gets its full size before anyone subscribes; growing it later would move the
        // handlers away from their subscribed addresses.
        std::vector<Handler> h{{"0"}, {"1"}, {"2"}, {"3"}};
        for (auto& x : h) ev += x.Sub();
        c.act(ev, h);
        g_calls.clear();
        ev.Call();
        EXPECT_EQ(g_calls, c.firstRaise) << c.what;
        g_calls.clear();
        // Without actions the second raise changes nothing and shows just the list the first one
        // left.
        for (auto& x : h) x.action = nullptr;
        ev.Call();
        EXPECT_EQ(g_calls, c.secondRaise) << c.what;
    }
}

TEST_F(EventTest, DoubleSubscriptionRunsTwiceAndOneRemovalTakesOne) {
    e += Function<&StaticA>();
    e += Function<&StaticA>();
    e.Call();
    EXPECT_EQ(g_calls.size(), 2u);
    // One removal takes a single entry, so of two equal subscriptions one stays and the next raise
    // runs once.
    e -= Function<&StaticA>();
    g_calls.clear();
    e.Call();
    EXPECT_EQ(g_calls.size(), 1u);
    e -= Function<&StaticA>();
    e -= Function<&StaticA>();  // not subscribed: no effect
    EXPECT_EQ(e.SubscriberCount(), 0u);
}

TEST_F(EventTest, NestedRaiseRunsAllHandlersThenTheOuterRaiseEnds) {
    Handler a{"a"}, b{"b"}, c{"c"};
    bool nested = false;
    b.action = [&](Handler&) {
        // Stops the recursion: b runs again inside the nested raise and must not raise a third
        // time.
        if (nested) return;
        nested = true;
        e.Call();
    };
    e += a.Sub();
    e += b.Sub();
    e += c.Sub();
    e.Call();
    // The outer raise logs a and b, the nested one a, b and c. The outer raise then ends without
    // calling c, so c appears once, not twice.
    EXPECT_EQ(g_calls, (Calls{"a", "b", "a", "b", "c"}));
}

TEST_F(EventTest, ThrowingHandlerEndsTheRaiseAndTheNextRaiseIsClean) {
    Handler a{"a"}, b{"b"}, c{"c"};
    b.action = [](Handler&) { throw std::runtime_error("boom"); };
    e += a.Sub();
    e += b.Sub();
    e += c.Sub();
    // The exception passes through Call to the raiser, and c is not reached. The raise has to drop
    // its running state on the way out, or the next one would not start again at a.
    EXPECT_THROW(e.Call(), std::runtime_error);
    EXPECT_EQ(g_calls, (Calls{"a", "b"}));
    b.action = nullptr;
    g_calls.clear();
    e.Call();
    EXPECT_EQ(g_calls, (Calls{"a", "b", "c"}));
}

TEST_F(EventTest, LambdasAreRemovedByOwnerAndType) {
    int owner = 0, count = 0;
    // Kept in a variable because each lambda expression has its own type. The same text written
    // again further down does not match, even with the same owner.
    auto handler = Event<>::Subscriber::Lambda(&owner, [&] { ++count; });
    e += handler;
    e -= Event<>::Subscriber::Lambda(&owner, [&] { ++count; });  // another lambda: not the same handler
    e.Call();
    EXPECT_EQ(count, 1);
    e -= handler;
    e.Call();
    EXPECT_EQ(count, 1);
}

TEST_F(EventTest, ResetCycleRunsInOrder) {
    auto pre = Event<>::Subscriber::Lambda(this, [] { g_calls.push_back("pre"); });
    auto mid = Event<>::Subscriber::Lambda(this, [] { g_calls.push_back("reset"); });
    auto post = Event<>::Subscriber::Lambda(this, [] { g_calls.push_back("post"); });
    Events::PreReset += pre;
    Events::Reset += mid;
    Events::PostReset += post;
    // The three events are raised before this returns, so the handlers can be removed right after
    // it.
    Events::RequestReset();
    Events::PreReset -= pre;
    Events::Reset -= mid;
    Events::PostReset -= post;
    EXPECT_EQ(g_calls, (Calls{"pre", "reset", "post"}));
}

TEST(Registry, EveryEventIsNamedAfterItsField) {
    EXPECT_EQ(Events::ApplicationLoaded.name(), "ApplicationLoaded");
    EXPECT_EQ(Events::PurchaseValidProductReceived.name(), "PurchaseValidProductReceived");
    // A lower bound, so new events can be added without touching this test.
    EXPECT_GE(AllEvents().size(), 99u);
}

// Native messages: table of message -> raised event (with arguments) or nothing.
struct Recorded {
    std::vector<std::string> raised;
};

TEST(NativeMessages, ParsesValidUnknownAndMalformedMessages) {
    // Product ids arrive with this prefix and are raised without it: com.vantor.leapline.coins_100
    // becomes coins_100.
    NativeMessages::SetPackageIdentifier("com.vantor.leapline");
    Recorded r;
    auto note = [&r](std::string s) { r.raised.push_back(std::move(s)); };
    int key = 0;
    Events::PurchaseValidProductReceived += Event<const std::string&, const std::string&, const std::string&>::Subscriber::Lambda(
        &key, [note](const std::string& id, const std::string& title, const std::string& price) {
            note("Valid:" + id + "|" + title + "|" + price);
        });
    Events::PurchaseInvalidProductReceived += Event<const std::string&>::Subscriber::Lambda(
        &key, [note](const std::string& id) { note("Invalid:" + id); });
    Events::RestoreSucceed += Event<const std::string&>::Subscriber::Lambda(&key, [note](const std::string& id) { note("Restored:" + id); });
    Events::PromotionShowed += Event<bool>::Subscriber::Lambda(&key, [note](bool f) { note(f ? "Showed:true" : "Showed:false"); });
    Events::ShareSucceed += Event<>::Subscriber::Lambda(&key, [note] { note("ShareSucceed"); });
    Events::PrivacyAccepted += Event<>::Subscriber::Lambda(&key, [note] { note("PrivacyAccepted"); });
    Events::NotificationsPermissionsRejected += Event<>::Subscriber::Lambda(&key, [note] { note("NotifRejected"); });

    struct Case {
        const char* handler;
        const char* message;
        const char* expected;  // nullptr: nothing raised
        bool warns;
    };
    // Missing or unreadable arguments and an unknown handler name raise nothing and warn. An
    // unknown message for a known handler, or an extra argument on a message that takes none, is
    // dropped silently. The flag also parses in upper case.
    const Case cases[] = {
        {"OnPurchase", "ValidProductReceived|com.vantor.leapline.coins_100|100 coins|0.99", "Valid:coins_100|100 coins|0.99", false},
        {"OnPurchase", "InvalidProductReceived|com.vantor.leapline.no_ads", "Invalid:no_ads", false},
        {"OnPurchase", "ValidProductReceived|x|title", nullptr, true},
        {"OnPurchase", "Refunded|x", nullptr, false},
        {"OnRestore", "Succeed|com.vantor.leapline.no_ads", "Restored:no_ads", false},
        {"OnRestore", "Succeed", nullptr, true},
        {"OnPromotion", "Showed|TRUE", "Showed:true", false},
        {"OnPromotion", "Showed|maybe", nullptr, true},
        {"OnPromotion", "Showed", nullptr, true},
        {"OnShare", "Succeed", "ShareSucceed", false},
        {"OnShare", "Succeed|extra", nullptr, false},
        {"OnPrivacy", "Accepted", "PrivacyAccepted", false},
        {"OnNotifications", "Rejected", "NotifRejected", false},
        {"OnSomething", "Accepted", nullptr, true},
    };
    for (const Case& c : cases) {
        r.raised.clear();
        // Made anew for each case, so the count covers the log lines of one message.
        engine::LogCapture log;
        NativeMessages::Dispatch(c.handler, c.message);
        if (c.expected) EXPECT_EQ(r.raised, std::vector<std::string>{c.expected}) << c.handler << " " << c.message;
        else
            EXPECT_TRUE(r.raised.empty()) << c.handler << " " << c.message;
        EXPECT_EQ(log.Count() > 0, c.warns) << c.handler << " " << c.message << ": " << log.Text();
    }
}

}  // namespace

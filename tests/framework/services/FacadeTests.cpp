/*
 * Checks the slot type, the dependency registry, the advertising facades and the local publisher
 * package. A facade call such as Interstitial::Show passes the ad switch where one applies, then
 * reaches the functions joined to a static slot, and the test plays the part of the package behind
 * that slot. Slots, events, the registry and the ad state are static and outlive a test, so they
 * have to be reset between tests. The fixture records event names and banner calls in one list,
 * which lets a test compare their order.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/io/Preferences.hpp"
#include "framework/events/Events.hpp"
#include "framework/managers/StorageManager.hpp"
#include "framework/services/Ad.hpp"
#include "framework/services/Banner.hpp"
#include "framework/services/DependenciesManager.hpp"
#include "framework/services/Exceptions.hpp"
#include "framework/services/Incentivized.hpp"
#include "framework/services/Interstitial.hpp"
#include "framework/services/Publisher.hpp"
#include "framework/services/Square.hpp"

using namespace vantor::framework;
using namespace vantor::framework::services;
namespace fs = std::filesystem;

namespace {

// ---- the slot pattern ----

TEST(Slot, ActionsRunInTheOrderAddedAndQueriesAnswerWithTheLastAdded) {
    std::vector<int> order;
    Slot<void(int)> action{"Test.action"};
    action += [&](int v) { order.push_back(v * 10 + 1); };
    action += [&](int v) { order.push_back(v * 10 + 2); };
    // With 3 the first function stores 3 * 10 + 1 = 31 and the second stores 32, so the digits
    // show both the argument and who ran.
    action(3);
    EXPECT_EQ(order, (std::vector<int>{31, 32}));

    std::vector<std::string> asked;
    Slot<bool(const std::string&)> query{"Test.query"};
    query += [&](const std::string& tag) { asked.push_back("first " + tag); return true; };
    query += [&](const std::string& tag) { asked.push_back("second " + tag); return false; };
    EXPECT_FALSE(query("t")) << "the last function added decides";
    EXPECT_EQ(asked, (std::vector<std::string>{"first t", "second t"})) << "every function still runs";

    query = [](const std::string&) { return true; };
    EXPECT_EQ(query.Count(), 1u) << "assignment replaces what was there";
    EXPECT_TRUE(query("t"));
}

TEST(Slot, AnEmptySlotAnswersTheDefaultAndIsReportedOnce) {
    Slot<bool()> flag{"Test.flag"};
    Slot<std::string()> text{"Test.text"};
    Slot<void(float, float)> action{"Test.place"};
    engine::LogCapture log;
    // Three rounds over three empty slots make nine calls, but three log entries are expected:
    // each slot reports its emptiness the first time and then stays quiet.
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(flag());
        EXPECT_EQ(text(), "");
        action(1.0f, 2.0f);
    }
    EXPECT_EQ(log.Count(), 3) << log.Text();
    EXPECT_TRUE(log.Contains("Test.flag"));
    EXPECT_TRUE(log.Contains("Test.text"));
}

TEST(Slot, AFunctionJoinedDuringACallRunsFromTheNextCall) {
    Slot<void()> slot{"Test.grow"};
    int late = 0;
    // The outer function joins one more inner function on every run. The first call must not run
    // the new one, so late stays 0. The second call runs the outer again and the inner function
    // joined earlier, which gives 1; the one joined in that second call waits for a third.
    slot += [&] { slot += [&] { ++late; }; };
    slot();
    EXPECT_EQ(late, 0);
    slot();
    EXPECT_EQ(late, 1);
}

// ---- dependency records and exceptions ----

TEST(Dependencies, RecordsAreFoundByExactNameAndNamesAreUnique) {
    // The registry is static and refuses a name it already holds, so records left by another test
    // could make the adds below throw.
    DependenciesManager::ClearForTests();
    using Category = DependenciesManager::Category;
    DependenciesManager::AddDependency({"local-publisher", "House ads.", "2.1.0", "1.6.1", Category::Publisher});
    DependenciesManager::AddDependency({"native-desktop", "Desktop glue.", "1.0", "1.6", Category::Native});

    EXPECT_TRUE(DependenciesManager::IsDependencyIncluded("local-publisher"));
    EXPECT_TRUE(DependenciesManager::IsDependencyIncluded("native-desktop"));
    EXPECT_FALSE(DependenciesManager::IsDependencyIncluded("Local-Publisher"));
    EXPECT_FALSE(DependenciesManager::IsDependencyIncluded("corvala"));

    const auto& p = DependenciesManager::GetDependencyByName("local-publisher");
    EXPECT_EQ(static_cast<int>(p.GetCategory()), 5);
    EXPECT_EQ(p.GetVersion(), "2.1.0");
    EXPECT_EQ(p.GetMinimumFrameworkVersion(), "1.6.1");
    EXPECT_EQ(static_cast<int>(DependenciesManager::GetDependencyByName("native-desktop").GetCategory()), 2);

    EXPECT_THROW(DependenciesManager::GetDependencyByName("absent"), std::out_of_range);
    // The duplicate carries empty texts and another category, so if it overwrote the first record
    // the description checked next would be empty.
    EXPECT_THROW(DependenciesManager::AddDependency({"native-desktop", "", "", "", Category::Api}), std::invalid_argument);
    EXPECT_EQ(DependenciesManager::GetDependencyByName("native-desktop").GetDescription(), "Desktop glue.")
        << "a refused duplicate leaves the first record";
    DependenciesManager::ClearForTests();
}

TEST(Dependencies, NotSupportedMessagesListThePackagesThatCouldHelp) {
    NotSupportedDependency e({"a", "b"});
    EXPECT_STREQ(e.what(), "This method is not supported.\nConsider to add one of the following dependencies:\n\na\nb");
    // Copied into a string at once, because the exception is a temporary that is gone after this
    // statement and its what() pointer must not be used beyond it.
    std::string publisher = NotSupportedPublisherDependency().what();
    for (auto& name : NotSupportedPublisherDependency::Dependencies())
        EXPECT_NE(publisher.find("\n" + name), std::string::npos) << name;
    EXPECT_EQ(NotSupportedPublisherDependency::Dependencies().size(), 3u);
    EXPECT_EQ(NotSupportedNativeDependency::Dependencies().size(), 2u);
    EXPECT_STREQ(InvalidProductException("coins.pack").what(),
                 "You are trying to purchase a product which is not valid: coins.pack");
    // Binding to a const reference keeps the temporary alive to the end of the test, and the call
    // through the base type must still give the full message.
    const Exception& base = NotSupportedNativeDependency();
    EXPECT_NE(std::string(base.what()).find("native-desktop"), std::string::npos);
}

// ---- advertising facades ----

class AdFacadeTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("leapline-ads-" + std::to_string(::getpid()));
        engine::Preferences::SetDataFolder(dir);
        StorageManager::Clear();
        ClearSlots();
        // Runs before the recorders below subscribe, which puts the banner's own handler ahead of
        // them. It runs again for every test and must not subscribe a second time, or one switch
        // change would record banner.hide twice.
        Banner::Initialise();
        Ad::SetState(Ad::State::Enabled);
        for (Event<>* e : {&Events::AdEnabled, &Events::AdDisabled, &Events::PublisherAggressivePromotionEnabled}) {
            // The subscriber is kept because unsubscribing in TearDown needs the same one. Its
            // function uses this fixture, so it must not stay subscribed after the fixture is
            // gone.
            handlers.push_back(Event<>::Subscriber::Lambda(this, [this, e] { raised.push_back(e->name()); }));
            *e += handlers.back();
        }
        Banner::show += [this] { raised.push_back("banner.show"); };
        Banner::hide += [this] { raised.push_back("banner.hide"); };
    }
    void TearDown() override {
        // Walks the events in the order SetUp used, so handlers[i] belongs to the event it is
        // removed from. Change both lists together.
        size_t i = 0;
        for (Event<>* e : {&Events::AdEnabled, &Events::AdDisabled, &Events::PublisherAggressivePromotionEnabled})
            *e -= handlers[i++];
        ClearSlots();
        Ad::SetState(Ad::State::Enabled);
        fs::remove_all(dir);
    }
    // Covers the slots these tests fill. A test that fills another one has to add it here, since
    // functions left in a static slot run in later tests and may refer to locals that no longer
    // exist.
    static void ClearSlots() {
        Banner::show.Clear();
        Banner::hide.Clear();
        Interstitial::show.Clear();
        Interstitial::isAvailable.Clear();
        Incentivized::show.Clear();
        Incentivized::isAvailable.Clear();
        Square::show.Clear();
        Publisher::enableAggressivePromotion.Clear();
        Promotion::show.Clear();
    }
    fs::path dir;
    std::vector<std::string> raised;
    std::vector<Event<>::Subscriber> handlers;
};

TEST_F(AdFacadeTest, TheAdSwitchIsSavedAndReadBackAtLoad) {
    Ad::Disable();
    EXPECT_EQ(StorageManager::GetInt(Ad::storageKey, -1), 1);
    // SetState changes only the memory, which now disagrees with the saved 1. When loading ends
    // with Disabled, the value can only have come from storage.
    Ad::SetState(Ad::State::Enabled);
    Ad::Initialise();
    Events::ApplicationLoaded.Call();
    EXPECT_EQ(Ad::state(), Ad::State::Disabled) << "the stored choice wins over the state in memory";

    // 7 is neither the 0 saved for Enabled nor the 1 saved for Disabled. The state is Disabled
    // before this load, so Enabled afterwards proves the fallback and not a leftover.
    StorageManager::SetInt(Ad::storageKey, 7);
    engine::LogCapture log;
    Events::ApplicationLoaded.Call();
    EXPECT_EQ(Ad::state(), Ad::State::Enabled) << "a damaged value falls back to ads on";
    EXPECT_TRUE(log.Contains(Ad::storageKey));
}

TEST_F(AdFacadeTest, ChangingAndTogglingTheSwitch) {
    EXPECT_EQ(Ad::ChangeState(Ad::State::Enabled), Ad::State::Enabled);
    EXPECT_TRUE(raised.empty()) << "no change, no event";
    EXPECT_FALSE(StorageManager::HasKey(Ad::storageKey)) << "no change, nothing saved";

    EXPECT_EQ(Ad::ToggleState(), Ad::State::Disabled);
    // The banner subscribed first, so it answers before the test's own handler.
    EXPECT_EQ(raised, (std::vector<std::string>{"banner.hide", "AdDisabled"})) << "the banner follows the switch";
    Banner::Show();
    EXPECT_EQ(raised.size(), 2u) << "no banner while ads are off";
    EXPECT_EQ(Ad::ChangeState(Ad::State::Enabled), Ad::State::Enabled);
    // By now raised holds banner.hide, AdDisabled, banner.show and AdEnabled, so the banner call
    // is the second from the end.
    EXPECT_EQ(raised[raised.size() - 2], "banner.show");
    EXPECT_EQ(StorageManager::GetInt(Ad::storageKey, -1), 0);

    Ad::SetState(Ad::State::Disabled);
    EXPECT_EQ(StorageManager::GetInt(Ad::storageKey, -1), 0) << "SetState does not save";
}

TEST_F(AdFacadeTest, AnInterstitialCompletesExactlyOnceWhateverHappens) {
    // One row per way a call can go. shown is what Show must return, closedAtOnce counts the
    // completions when it returns, and closedInTheEnd counts them after the ad's close function
    // was called twice.
    struct Case {
        const char* what;
        Ad::State state;
        int slot;  // 0 empty, 1 answers false, 2 shows and closes twice
        bool shown;
        int closedAtOnce;
        int closedInTheEnd;
    };
    // The first row uses a slot that would show an ad, so only the switch can explain the refusal.
    const Case cases[] = {
        {"ads off", Ad::State::Disabled, 2, false, 1, 1},
        {"no publisher", Ad::State::Enabled, 0, false, 1, 1},
        {"no ad for the place", Ad::State::Enabled, 1, false, 1, 1},
        {"shown, then closed", Ad::State::Enabled, 2, true, 0, 1},
    };
    for (const Case& c : cases) {
        // The joined functions refer to variables of one pass of the loop, so they have to go
        // before the next pass.
        Interstitial::show.Clear();
        Ad::SetState(c.state);
        Interstitial::OnClosed pendingClose;
        std::string seenTag;
        if (c.slot == 1) Interstitial::show += [](const std::string&, Interstitial::OnClosed) { return false; };
        if (c.slot == 2)
            Interstitial::show += [&](const std::string& tag, Interstitial::OnClosed closed) {
                seenTag = tag;
                pendingClose = closed;
                return true;
            };
        int closed = 0;
        EXPECT_EQ(Interstitial::Show("ad_interstitial_level_completed", [&] { ++closed; }), c.shown) << c.what;
        EXPECT_EQ(closed, c.closedAtOnce) << c.what;
        // Set only when the slot took the ad, which is the last row. The first call moves the
        // counter from 0 to 1 and the second changes nothing.
        if (pendingClose) {
            EXPECT_EQ(seenTag, "ad_interstitial_level_completed");
            pendingClose();
            pendingClose();
        }
        EXPECT_EQ(closed, c.closedInTheEnd) << c.what;
    }
    Ad::SetState(Ad::State::Enabled);
    Interstitial::show.Clear();
    EXPECT_FALSE(Interstitial::Show()) << "no tag and no completion is fine too";
    EXPECT_FALSE(Interstitial::IsAvailable("any")) << "nothing fills the availability query";
}

TEST_F(AdFacadeTest, ARewardedVideoIgnoresTheAdSwitchAndReportsOnce) {
    std::vector<int> results;
    auto record = [&](bool ok) { results.push_back(ok ? 1 : 0); };

    Incentivized::Show("ad_rewarded_lucky_box", record);
    EXPECT_EQ(results, std::vector<int>{0}) << "nothing ready: false at once";

    Incentivized::OnFinished finish;
    // Now the query says yes while the show slot stays empty. That slot returns nothing, so the
    // facade has to notice the gap itself and report false.
    Incentivized::isAvailable += [](const std::string&) { return true; };
    Incentivized::Show("ad_rewarded_lucky_box", record);
    EXPECT_EQ(results, (std::vector<int>{0, 0})) << "ready but nobody shows it: no reward, and no wait";

    Incentivized::show += [&](const std::string&, Incentivized::OnFinished f) { finish = f; };
    Ad::SetState(Ad::State::Disabled);
    Incentivized::Show("ad_rewarded_more_keys", record);
    // Fatal on failure, because the lines below call what was handed over.
    ASSERT_TRUE(finish) << "shown even with ads off";
    EXPECT_EQ(results.size(), 2u);
    finish(true);
    finish(false);
    EXPECT_EQ(results, (std::vector<int>{0, 0, 1}));
}

TEST_F(AdFacadeTest, SquareAndPromotionWaitForAdsToBeOn) {
    std::vector<float> placed;
    int promoted = 0;
    Square::show += [&](float x, float y) { placed = {x, y}; };
    Promotion::show += [&] { ++promoted; };
    Ad::SetState(Ad::State::Disabled);
    Square::Show(1, 2);
    Promotion::Show();
    EXPECT_TRUE(placed.empty());
    EXPECT_EQ(promoted, 0);
    Ad::SetState(Ad::State::Enabled);
    Square::Show(1, 2);
    Promotion::Show();
    EXPECT_EQ(placed, (std::vector<float>{1, 2}));
    EXPECT_EQ(promoted, 1);
    EXPECT_FALSE(Square::IsAvailable());
}

TEST_F(AdFacadeTest, PublisherPromotionIsAnnouncedWithOrWithoutAPackage) {
    Publisher::EnableAggressivePromotion();
    EXPECT_EQ(raised, std::vector<std::string>{"PublisherAggressivePromotionEnabled"});
    int asked = 0;
    Publisher::enableAggressivePromotion += [&] { ++asked; };
    Publisher::EnableAggressivePromotion();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(raised.size(), 2u);
    EXPECT_EQ(Publisher::GetPublisherFacebookId(), "") << "no package answers: empty, not a crash";
    // rfind with start 0 can match only at the front, so a result of 0 means the id begins with
    // this prefix.
    EXPECT_EQ(Publisher::GetYoutubeId().rfind("channel/", 0), 0u);
}

}  // namespace

#include "framework/services/Analytics.hpp"
#include "framework/services/publisher/LocalPublisher.hpp"

namespace {

TEST(LocalPublisherPackage, RegistersThisPlatformsPackagesAndFillsThePublisherSlots) {
    // There is no fixture here, so the test clears the registry and slots itself; functions left
    // from earlier tests would spoil the counts.
    DependenciesManager::ClearForTests();
    for (auto* s : {&Banner::show, &Banner::hide}) s->Clear();
    Interstitial::show.Clear();
    Incentivized::show.Clear();
    Incentivized::isAvailable.Clear();
    LocalPublisher::RuntimeInitialize();
    NativeDesktop::RuntimeInitialize();
    // A second run that joined again would make the counts below 2, and adding the same dependency
    // name again would throw.
    LocalPublisher::RuntimeInitialize();  // once only: slots are not joined twice

    const auto& p = DependenciesManager::GetDependencyByName("local-publisher");
    EXPECT_EQ(p.GetCategory(), DependenciesManager::Category::Publisher);
    EXPECT_EQ(DependenciesManager::GetDependencyByName("native-desktop").GetCategory(),
              DependenciesManager::Category::Native);
    EXPECT_EQ(DependenciesManager::dependencies().size(), 2u);

    EXPECT_EQ(Banner::show.Count(), 1u);
    EXPECT_EQ(Interstitial::show.Count(), 1u);
    EXPECT_TRUE(Incentivized::isAvailable.IsSet());
    EXPECT_TRUE(Analytics::levelSucceed.IsSet());
    EXPECT_FALSE(Analytics::levelFinished.IsSet()) << "level finishes and stage finishes go nowhere";
    EXPECT_FALSE(Interstitial::isAvailable.IsSet());
    EXPECT_FALSE(Publisher::getPublisherFacebookId.IsSet());

    // No cards in this process: nothing to show, and nobody waits.
    int closed = 0;
    EXPECT_FALSE(Interstitial::Show("ad_interstitial_level_failed", [&] { ++closed; }));
    EXPECT_EQ(closed, 1);
    std::vector<int> rewarded;
    Incentivized::Show("ad_rewarded_lucky_box", [&](bool ok) { rewarded.push_back(ok); });
    EXPECT_EQ(rewarded, std::vector<int>{0});

    DependenciesManager::ClearForTests();
    for (auto* s : {&Banner::show, &Banner::hide}) s->Clear();
    Interstitial::show.Clear();
    Incentivized::show.Clear();
    Incentivized::isAvailable.Clear();
}

}  // namespace

/*
 * Tests buying, restoring and the catalogue check, then leaderboards, achievements and sign-in. A
 * purchase goes from the Purchases facade through a slot to a store, and the answer comes back as
 * a text message that NativeMessages queues until DeliverPosted or hands over at once with
 * Dispatch; the facade then calls the buyer's function. The purchase tests mostly stand in for the
 * store, so they decide when an answer arrives. Facades, slots, settings and hooks are static, so
 * the fixtures reset them around their tests.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/io/Preferences.hpp"
#include "framework/events/Events.hpp"
#include "framework/events/NativeMessages.hpp"
#include "framework/managers/SettingsManager.hpp"
#include "framework/managers/StorageManager.hpp"
#include "framework/services/DeviceHooks.hpp"
#include "framework/services/Exceptions.hpp"
#include "framework/services/Purchases.hpp"
#include "framework/services/Services.hpp"
#include "framework/services/native/NativePurchases.hpp"
#include "framework/services/native/NativeServices.hpp"

using namespace vantor::framework;
using namespace vantor::framework::services;
namespace fs = std::filesystem;
using Result = Purchases::Result;

namespace {

// Full product ids are this name, a dot and the short id: com.vantor.leapline.coins stands for
// coins.
constexpr const char* package = "com.vantor.leapline";

// A store that answers through native messages, as a phone's would: the catalogue
// check confirms "coins" and refuses "no_ads"; purchases wait for the test to answer.
class PurchasesTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("leapline-purchases-" + std::to_string(::getpid()));
        engine::Preferences::SetDataFolder(dir);
        StorageManager::Clear();
        NativeMessages::SetPackageIdentifier(package);
        Purchases::Initialise();
        ClearSlots();
        Purchases::ResetForTests();
        // Reads the member at each call, so a test goes offline by setting online to false. The
        // hook holds this fixture, which is why TearDown must remove it.
        DeviceHooks::isInternetReachable = [this] { return online; };
        SettingsManager::settings.purchases.products = {"coins", "no_ads"};
    }
    void TearDown() override {
        ClearSlots();
        Purchases::ResetForTests();
        DeviceHooks::isInternetReachable = nullptr;
        SettingsManager::settings.purchases.products.clear();
        // Empties the queue, so that a message posted but not delivered does not reach the next
        // test.
        NativeMessages::DeliverPosted();
        fs::remove_all(dir);
    }
    static void ClearSlots() {
        Purchases::validateProducts.Clear();
        Purchases::purchaseProduct.Clear();
        Purchases::restoreProducts.Clear();
        Purchases::isStoreAvailable.Clear();
    }
    // Joins the test store and runs one catalogue check to the end, leaving coins valid and no_ads
    // invalid. Purchases and restores are only noted in sentToStore.
    void FillTestStore() {
        // Fields are separated by a bar: kind, full id, title, price. The answers are posted, so
        // the products appear only with DeliverPosted below.
        Purchases::validateProducts += [](const std::vector<std::string>& ids) {
            for (const auto& id : ids) {
                if (id == "coins")
                    NativeMessages::Post("OnPurchase", std::string("ValidProductReceived|") + package + ".coins|1000 coins|0,99 €");
                else
                    NativeMessages::Post("OnPurchase", "InvalidProductReceived|" + std::string(package) + "." + id);
            }
        };
        Purchases::purchaseProduct += [this](const std::string& id) { sentToStore.push_back(id); };
        Purchases::restoreProducts += [this] { sentToStore.push_back("restore"); };
        Purchases::ValidateProducts();
        NativeMessages::DeliverPosted();
    }

    fs::path dir;
    bool online = true;
    // What reached the test store: the short id for a purchase, or the word restore.
    std::vector<std::string> sentToStore;
};

TEST_F(PurchasesTest, TheCatalogueCheckFillsValidAndInvalidProductsWithShortIds) {
    FillTestStore();
    ASSERT_TRUE(Purchases::IsProductValid("coins"));
    EXPECT_EQ(Purchases::GetValidProducts().at("coins").GetTitle(), "1000 coins");
    EXPECT_EQ(Purchases::GetValidProducts().at("coins").GetPrice(), "0,99 €");
    EXPECT_EQ(Purchases::GetInvalidProducts().count("no_ads"), 1u);

    EXPECT_THROW(Purchases::PurchaseProduct("no_ads", nullptr), InvalidProductException) << "refused by the store";
    EXPECT_THROW(Purchases::PurchaseProduct("gems", nullptr), InvalidProductException) << "never answered";
    EXPECT_TRUE(sentToStore.empty());
}

TEST_F(PurchasesTest, EachOutcomeReachesTheBuyerOnceThroughTheNativeMessage) {
    FillTestStore();
    struct Case {
        const char* message;
        Result expected;
    };
    for (const Case& c : {Case{"Succeed", Result::Succeed}, Case{"Failed", Result::Failed},
                          Case{"Cancelled", Result::Cancelled}}) {
        std::vector<Result> heard;
        Purchases::PurchaseProduct("coins", [&](Result r) { heard.push_back(r); });
        EXPECT_TRUE(heard.empty()) << "the store answers later";
        EXPECT_TRUE(Purchases::IsPurchasePending());
        // Both copies are queued before delivery. The first ends the purchase and calls the buyer,
        // so the second finds no buyer and is only logged.
        NativeMessages::Post("OnPurchase", c.message);
        NativeMessages::Post("OnPurchase", c.message);  // a store that repeats itself
        engine::LogCapture log;
        NativeMessages::DeliverPosted();
        EXPECT_EQ(heard, std::vector<Result>{c.expected}) << c.message;
        EXPECT_FALSE(Purchases::IsPurchasePending());
        EXPECT_TRUE(log.Contains("nobody is waiting")) << log.Text();
    }
    EXPECT_EQ(sentToStore, (std::vector<std::string>{"coins", "coins", "coins"}));
}

TEST_F(PurchasesTest, ASecondPurchaseWhileOneWaitsIsRefusedAndTheFirstKeepsItsAnswer) {
    FillTestStore();
    std::vector<std::string> heard;
    // The number is the Result value: 1 is Succeed and 2 is Failed.
    Purchases::PurchaseProduct("coins", [&](Result r) { heard.push_back("first " + std::to_string(int(r))); });
    {
        engine::LogCapture log;
        Purchases::PurchaseProduct("coins", [&](Result r) { heard.push_back("second " + std::to_string(int(r))); });
        EXPECT_TRUE(log.Contains("still waiting")) << log.Text();
    }
    EXPECT_EQ(heard, std::vector<std::string>{"second 2"}) << "refused at once with Failed";
    EXPECT_EQ(sentToStore.size(), 1u) << "the store sees one purchase";
    NativeMessages::Dispatch("OnPurchase", "Succeed");
    EXPECT_EQ(heard, (std::vector<std::string>{"second 2", "first 1"}));
    // A delegate that buys again from inside its answer is not refused.
    Purchases::PurchaseProduct("coins", [&](Result) { Purchases::PurchaseProduct("coins", nullptr); });
    // The waiting purchase has to be released before its function is called, otherwise the inner
    // purchase would be refused. The inner one is then pending, and the store has seen three: the
    // first, the outer and the inner.
    NativeMessages::Dispatch("OnPurchase", "Succeed");
    EXPECT_TRUE(Purchases::IsPurchasePending());
    EXPECT_EQ(sentToStore.size(), 3u);
}

TEST_F(PurchasesTest, RestoreReportsEachProductOnceAndEndsOnFailure) {
    FillTestStore();
    std::vector<std::string> heard;
    Purchases::RestoreProducts([&](Result r, const std::string& id) { heard.push_back(std::to_string(int(r)) + ":" + id); });
    // Five messages give three reports: the repeated no_ads is dropped, the first Failed is passed
    // on with an empty id and ends the restore, and the second Failed is not reported.
    for (const char* m : {"Succeed|com.vantor.leapline.no_ads", "Succeed|com.vantor.leapline.no_ads",
                          "Succeed|com.vantor.leapline.coins", "Failed", "Failed"})
        NativeMessages::Post("OnRestore", m);
    NativeMessages::DeliverPosted();
    EXPECT_EQ(heard, (std::vector<std::string>{"1:no_ads", "1:coins", "2:"}));
    EXPECT_EQ(sentToStore, std::vector<std::string>{"restore"});
}

TEST_F(PurchasesTest, OfflineEverythingFailsAtOnceAndNothingReachesTheStore) {
    FillTestStore();
    online = false;
    std::vector<std::string> heard;
    // gems is not a valid product, yet this reports Failed and does not throw, which shows that
    // the connection is checked before the product.
    Purchases::PurchaseProduct("gems", [&](Result r) { heard.push_back("buy " + std::to_string(int(r))); });
    Purchases::RestoreProducts([&](Result r, const std::string& id) { heard.push_back("restore " + std::to_string(int(r)) + id); });
    EXPECT_EQ(heard, (std::vector<std::string>{"buy 2", "restore 2"}));
    EXPECT_TRUE(sentToStore.empty());
    EXPECT_FALSE(Purchases::IsPurchasePending());
}

TEST_F(PurchasesTest, MalformedStoreMessagesNameTheFieldAndRaiseNothing) {
    FillTestStore();
    size_t valid = Purchases::GetValidProducts().size(), invalid = Purchases::GetInvalidProducts().size();
    // named is the text the log has to contain, for the first field that is missing or empty. With
    // id and title present, that is the price.
    struct Case {
        const char* handler;
        const char* message;
        const char* named;
    };
    const Case cases[] = {
        {"OnPurchase", "ValidProductReceived", "product id"},
        {"OnPurchase", "ValidProductReceived|gems|Gems", "price"},
        {"OnPurchase", "ValidProductReceived|gems", "title"},
        {"OnPurchase", "InvalidProductReceived|", "product id is empty"},
        {"OnRestore", "Succeed", "product id"},
    };
    for (const Case& c : cases) {
        engine::LogCapture log;
        // True even for a bad message; the rejection shows only in the log and in the unchanged
        // counts.
        EXPECT_TRUE(NativeMessages::Dispatch(c.handler, c.message));
        EXPECT_TRUE(log.Contains(c.named)) << c.message << ": " << log.Text();
    }
    EXPECT_EQ(Purchases::GetValidProducts().size(), valid);
    EXPECT_EQ(Purchases::GetInvalidProducts().size(), invalid);
}

TEST_F(PurchasesTest, TheDesktopHasNoStoreAndAnswersFailedThroughTheSameRoundTrip) {
    FillPurchasesSlots();
    Purchases::ValidateProducts();
    NativeMessages::DeliverPosted();
    EXPECT_TRUE(Purchases::GetValidProducts().empty());
    std::vector<std::string> heard;
    // coins is not in the valid list here, but unlike with the test store no
    // InvalidProductException comes; the buyer hears Failed after delivery.
    EXPECT_NO_THROW(Purchases::PurchaseProduct("coins", [&](Result r) { heard.push_back("buy " + std::to_string(int(r))); }));
    Purchases::RestoreProducts([&](Result r, const std::string& id) { heard.push_back("restore " + std::to_string(int(r)) + id); });
    EXPECT_TRUE(heard.empty()) << "answered on the next frame, like a store";
    NativeMessages::DeliverPosted();
    EXPECT_EQ(heard, (std::vector<std::string>{"buy 2", "restore 2"}));
}

// Has no fixture, so it empties the slot itself; the call then ends in the facade's own warning.
TEST(PurchasesWithoutPackage, TheCatalogueCheckWarnsOnceInTheFacadesWords) {
    Purchases::validateProducts.Clear();
    engine::LogCapture log;
    Purchases::ValidateProducts();
    EXPECT_TRUE(log.Contains("native dependency")) << log.Text();
}

// ---- game services on the local record ----

class ServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("leapline-services-" + std::to_string(::getpid()));
        engine::Preferences::SetDataFolder(dir);
        StorageManager::Clear();
        Services::Initialise();
        Services::ResetForTests();
        // Reports name a board by its index in this list: 0 is board.level, and 3 has no entry.
        SettingsManager::settings.services.leaderboards = {"board.level"};
    }
    void TearDown() override {
        Services::ResetForTests();
        DeviceHooks::isInternetReachable = nullptr;
        SettingsManager::settings.services.leaderboards.clear();
        fs::remove_all(dir);
    }
    fs::path dir;
};

// A platform whose sign-in fails, counting the attempts.
struct RefusingPlatform : LocalSocialPlatform {
    int attempts = 0;
    // Answers before returning, so the outcome of a sign-in is known as soon as the call ends.
    void Authenticate(std::function<void(bool)> done) override {
        ++attempts;
        done(false);
    }
};

TEST_F(ServicesTest, ScoresAndAchievementsAreKeptInTheSaveAndOnlyRise) {
    FillServicesSlots();
    std::vector<Services::Result> heard;
    auto note = [&](Services::Result r) { heard.push_back(r); };
    Services::UpdateLeaderboard(0, 12, note);
    // 7 is below the 12 already kept. The report still succeeds, but the best score stays 12.
    Services::UpdateLeaderboard(0, 7, note);
    Services::UpdateLeaderboard(3, 99, note);  // no such board in the settings
    Services::UpdateAchievement("first.win", 40.0f, note);
    // Without a number the progress counts as 100, which replaces the 40 before it.
    Services::UpdateAchievement("first.win", note);
    EXPECT_EQ(heard, (std::vector<Services::Result>{Services::Result::Succeed, Services::Result::Succeed,
                                                     Services::Result::Failed, Services::Result::Succeed,
                                                     Services::Result::Succeed}));
    EXPECT_TRUE(Services::IsConnected());
    engine::Preferences::SetDataFolder(dir);  // read back from the file
    EXPECT_EQ(LocalSocialPlatform::BestScore("board.level"), 12);
    EXPECT_FLOAT_EQ(LocalSocialPlatform::Progress("first.win"), 100.0f);
}

TEST_F(ServicesTest, AFailedAutomaticSignInIsNotRetriedAutomaticallyButAManualOneIs) {
    // The test keeps its own pointer to read the counter while Services uses the platform.
    auto platform = std::make_shared<RefusingPlatform>();
    Services::SetPlatform(platform);
    std::vector<Services::Result> heard;
    // The first report tries to sign in and fails, which uses up the automatic attempt; the next
    // fails without asking the platform.
    Services::UpdateLeaderboard(0, 5, [&](Services::Result r) { heard.push_back(r); });
    Services::UpdateLeaderboard(0, 6, [&](Services::Result r) { heard.push_back(r); });
    EXPECT_EQ(platform->attempts, 1) << "the second report does not sign in again";
    EXPECT_EQ(heard, (std::vector<Services::Result>{Services::Result::Failed, Services::Result::Failed}));
    // Starts as true, so the false checked below must have come from the callback.
    bool answered = true;
    Services::Connect([&](bool ok) { answered = ok; });
    EXPECT_EQ(platform->attempts, 2);
    EXPECT_FALSE(answered);
    DeviceHooks::isInternetReachable = [] { return false; };
    Services::Connect([&](bool ok) { answered = ok; });
    EXPECT_EQ(platform->attempts, 2) << "offline: no sign-in at all";
}

}  // namespace

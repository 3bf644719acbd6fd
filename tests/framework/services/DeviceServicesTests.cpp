/*
 * Exercises the services that touch the device: links to stores and social pages, notifications,
 * the gyroscope switch and the network watch. The services call static slots that platform code
 * fills; a test puts in a lambda or runs the matching Fill function, then looks at the events
 * raised, the keys stored, or the addresses an opener script received. Slots, events and settings
 * are shared by the whole process. The fixture therefore empties the slots before and after each
 * test, and some tests also take handlers off global events themselves.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/io/Preferences.hpp"
#include "engine/platform/UrlOpener.hpp"
#include "framework/events/Events.hpp"
#include "framework/managers/SettingsManager.hpp"
#include "framework/managers/StorageManager.hpp"
#include "framework/services/Alert.hpp"
#include "framework/services/Gyroscope.hpp"
#include "framework/services/Internet.hpp"
#include "framework/services/Media.hpp"
#include "framework/services/Notifications.hpp"
#include "framework/services/native/NativeNotifications.hpp"
#include "framework/services/native/NativeSettings.hpp"

using namespace vantor::framework;
namespace sv = vantor::framework::services;
namespace fs = std::filesystem;

namespace {

// A fresh store, every device slot empty, and the events of interest recorded.
class DeviceServices : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("leapline-devices-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        engine::Preferences::SetDataFolder(dir);
        StorageManager::Clear();
        ClearSlots();
        for (auto* e : Watched()) {
            // Every watched event appends its name to one list, so a comparison checks the order
            // across different events and also that no other watched event was raised.
            handlers.push_back(Event<>::Subscriber::Lambda(this, [this, e] { raised.push_back(e->name()); }));
            *e += handlers.back();
        }
    }
    void TearDown() override {
        // Handler i belongs to event i only because Watched gives the same events in the same
        // order on every call. A list that changed between SetUp and TearDown would leave handlers
        // behind that point to a destroyed fixture.
        auto watched = Watched();
        for (size_t i = 0; i < watched.size(); ++i) *watched[i] -= handlers[i];
        ClearSlots();
        // The opener's command and switch and the native settings are static, so they are put back
        // for whatever test runs next.
        engine::UrlOpener::SetCommand("xdg-open");
        engine::UrlOpener::SetEnabled(true);
        sv::NativeSettings::Override(sv::NativeSettings());
        fs::remove_all(dir);
    }
    static void ClearSlots() {
        // A braced list in a loop needs elements of one type, so slots with different signatures
        // stand in separate groups. A new slot has to be added here too, or its handler survives
        // into the next test.
        for (auto* s : {&sv::Media::openReview, &sv::Media::openStore, &sv::Media::openApplication, &sv::Media::openTwitter})
            s->Clear();
        for (auto* s : {&sv::Media::openFacebook, &sv::Media::openInstagram, &sv::Media::openYoutube, &sv::Media::openLink,
                        &sv::Media::changeIcon})
            s->Clear();
        sv::Media::openMail.Clear();
        sv::Alert::show.Clear();
        sv::Notifications::requestPermissions.Clear();
        sv::Notifications::cancelPermissions.Clear();
        sv::Notifications::clearNotifications.Clear();
        sv::Notifications::createNotification.Clear();
        sv::Notifications::isPermissionsGranted.Clear();
    }
    static std::vector<Event<>*> Watched() {
        return {&Events::ReviewOpened, &Events::FacebookOpened, &Events::TwitterOpened,
                &Events::GyroscopeEnabled, &Events::GyroscopeDisabled, &Events::GyroscopeStateChanged,
                &Events::NotificationsPermissionsAccepted, &Events::InternetEnabled, &Events::InternetDisabled};
    }
    // An opener that appends each address it is given to a file.
    std::string RecordingOpener() {
        fs::path script = dir / "opener.sh";
        // The address is quoted as "$1" and printed with a fixed format, so spaces and percent
        // signs arrive unchanged, one address to a line. The temporary stream is closed by the end
        // of the statement, which matters because Linux refuses to run a file that is still open
        // for writing.
        std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << (dir / "opened.txt").string() << "'\n";
        fs::permissions(script, fs::perms::owner_all);
        engine::UrlOpener::SetCommand(script.string());
        return (dir / "opened.txt").string();
    }
    // The openers run side by side, so the file's order is theirs: the addresses come back
    // sorted.
    std::vector<std::string> Opened() {
        // The openers are separate processes, so the file is complete only after they have ended.
        // If none ran, there is no file and the list is empty.
        engine::UrlOpener::WaitForOpeners();
        std::vector<std::string> lines;
        std::ifstream in(dir / "opened.txt");
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        std::sort(lines.begin(), lines.end());
        return lines;
    }
    fs::path dir;
    std::vector<std::string> raised;
    std::vector<Event<>::Subscriber> handlers;
};

}  // namespace

TEST_F(DeviceServices, TheFirstReviewRequestAsksForAReviewEveryLaterOneOpensTheStore) {
    std::vector<std::string> calls;
    sv::Media::openReview += [&](const std::string&, const std::string&) { calls.push_back("review"); };
    sv::Media::openStore += [&](const std::string&, const std::string&) { calls.push_back("store"); };
    sv::Media::OpenReview();
    // The stored 1 is what sends later requests to the store. The ReviewOpened event is raised in
    // both cases, three times for three calls.
    EXPECT_EQ(StorageManager::GetInt(sv::Media::reviewStorageKey, 0), 1);
    sv::Media::OpenReview();
    sv::Media::OpenReview();
    EXPECT_EQ(calls, (std::vector<std::string>{"review", "store", "store"}));
    EXPECT_EQ(raised, (std::vector<std::string>{"ReviewOpened", "ReviewOpened", "ReviewOpened"}));
}

TEST_F(DeviceServices, SocialEventsGoOutEvenWithNothingToOpenThem) {
    sv::Media::OpenFacebook("104772361998425");
    sv::Media::OpenPublisherTwitter();  // the publisher's accounts are empty here
    EXPECT_EQ(raised, (std::vector<std::string>{"FacebookOpened", "TwitterOpened"}));
}

TEST_F(DeviceServices, DesktopLinksAreBuiltFromSettingsAndOpenedWithTheOpener) {
    // The words in braces are filled in when a link is opened. An empty template means there is
    // nothing to open, so OpenMail adds no address.
    sv::NativeSettings s;
    s.links.store = "https://store.example/app?id={package}";
    s.links.facebook = "https://social.example/{id}";
    s.links.twitter = "https://birds.example/{name}";
    s.links.youtube = "https://video.example/{id}";
    s.links.mail = "";  // this build has none
    sv::NativeSettings::Override(s);
    RecordingOpener();
    sv::FillMediaSlots();
    // Set after the slots were filled, yet expected in the store address: the package name has to
    // be read when the link is opened.
    SettingsManager::settings.data.index = "com.vantor.leapline";

    sv::Media::OpenStore();
    sv::Media::OpenFacebook("104772361998425");
    // Both an id and a name are passed; the template asks for {name} only, so the number does not
    // appear in the address.
    sv::Media::OpenTwitter("1298443107765512193", "vantorgames");
    sv::Media::OpenYoutube("channel/UC7mQ2vXkP4nR9dLw3sTa8Jg");  // the slash stays a path
    // The space becomes %20 and the semicolon %3B, while the slash in the line above is kept.
    sv::Media::OpenFacebook("a b;rm");                           // an account id cannot smuggle in characters
    sv::Media::OpenMail();
    // Seven calls but five addresses: the empty mail template and this address, which is not a web
    // link, open nothing.
    sv::Media::OpenLink("javascript:alert(1)");
    std::vector<std::string> expected{"https://store.example/app?id=com.vantor.leapline",
                                      "https://social.example/104772361998425",
                                      "https://birds.example/vantorgames",
                                      "https://video.example/channel/UC7mQ2vXkP4nR9dLw3sTa8Jg",
                                      "https://social.example/a%20b%3Brm"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Opened(), expected);
}

TEST_F(DeviceServices, NotificationsFallDueAtTheNextStartAndShowOnceOnTheNoticeScreen) {
    sv::FillNotificationsSlots();
    // Read once, so that the offsets of an hour ago, a minute ago and a day ahead all refer to the
    // same moment.
    const int64_t now = sv::NativeNotifications::Now();
    sv::Notifications::CreateNotification("Your daily gift is waiting!", now - 3600);
    sv::Notifications::CreateNotification("Come back for a race", now - 60);
    sv::Notifications::CreateNotification("Tomorrow's gift", now + 86400);

    std::vector<std::string> shown;
    sv::Alert::show += [&](const std::string& title, const std::string& text) { shown.push_back(title + ": " + text); };
    // Stands for the next start: the two due entries leave the store and wait for a fitting
    // screen. Preload shows nothing, the first Menu shows both, and the second Menu has none left
    // to show.
    sv::NativeNotifications::OnApplicationStarted();
    EXPECT_EQ(sv::NativeNotifications::Load().size(), 1u) << "only the one not due yet stays kept";
    Events::ScreenShowed.Call(std::string("Preload"));
    EXPECT_TRUE(shown.empty()) << "not over the loading screen";
    Events::ScreenShowed.Call(std::string("Menu"));
    Events::ScreenShowed.Call(std::string("Menu"));
    EXPECT_EQ(shown, (std::vector<std::string>{"NEWS: Your daily gift is waiting!", "NEWS: Come back for a race"}));

    // The next start, a day later: the last one is due now.
    auto later = sv::NativeNotifications::TakeDue(now + 86400);
    ASSERT_EQ(later.size(), 1u);
    EXPECT_EQ(later[0].text, "Tomorrow's gift");
    EXPECT_TRUE(sv::NativeNotifications::Load().empty());
    // These handlers sit on global events, which ClearSlots does not reach. Left on, they would
    // also run when later tests raise those events.
    Events::ScreenShowed -= Function<&sv::NativeNotifications::OnScreenShowed>();
    Events::ApplicationStarted -= Function<&sv::NativeNotifications::OnApplicationStarted>();
}

TEST_F(DeviceServices, NotificationPermissionAndDamagedSaves) {
    sv::FillNotificationsSlots();
    EXPECT_TRUE(sv::Notifications::IsPermissionsGranted()) << "in-game notices need no system prompt";
    sv::Notifications::CancelPermissions();
    EXPECT_FALSE(sv::Notifications::IsPermissionsGranted());
    sv::Notifications::CreateNotification("dropped", 1);
    EXPECT_TRUE(sv::NativeNotifications::Load().empty()) << "turned off: nothing is kept";
    sv::Notifications::RequestPermissions();
    EXPECT_TRUE(sv::Notifications::IsPermissionsGranted());
    // Only granting shows up here; the cancel before it raised none of the watched events.
    EXPECT_EQ(raised, (std::vector<std::string>{"NotificationsPermissionsAccepted"}));
    sv::Notifications::CreateNotification("kept", 5);
    sv::Notifications::ClearNotifications();
    EXPECT_TRUE(sv::NativeNotifications::Load().empty());

    // One text that is not JSON at all, and one that is JSON but has a time that is not a number.
    // In the second the entry with "7" can still be read, hence at most one entry.
    for (const char* damaged : {"{not json", R"({"entries": [{"text": "x", "time": "soon"}, {"text": "y", "time": "7"}]})"}) {
        StorageManager::SetString(sv::NativeNotifications::pendingKey, damaged);
        engine::LogCapture log;
        auto entries = sv::NativeNotifications::Load();
        EXPECT_TRUE(log.Contains(sv::NativeNotifications::pendingKey)) << log.Text();
        EXPECT_LE(entries.size(), 1u) << "what can be read is kept, the rest is reported";
    }
    Events::ScreenShowed -= Function<&sv::NativeNotifications::OnScreenShowed>();
    Events::ApplicationStarted -= Function<&sv::NativeNotifications::OnApplicationStarted>();
}

TEST_F(DeviceServices, GyroscopeSwitchStoresAndAnnouncesOnlyRealChanges) {
    sv::Gyroscope::Initialise();
    EXPECT_EQ(sv::Gyroscope::state(), sv::Gyroscope::State::Enabled);
    EXPECT_FALSE(sv::Gyroscope::IsAvailable()) << "no sensor opened in a test";
    // Choosing the state that is already set must neither raise an event nor write the key.
    sv::Gyroscope::ChangeState(sv::Gyroscope::State::Enabled);
    EXPECT_TRUE(raised.empty());
    EXPECT_FALSE(StorageManager::HasKey(sv::Gyroscope::storageKey));
    sv::Gyroscope::ChangeState(sv::Gyroscope::State::Disabled);
    EXPECT_EQ(sv::Gyroscope::GetRotation(), engine::Vector3(0.0f));
    EXPECT_EQ(sv::Gyroscope::ToggleState(), sv::Gyroscope::State::Enabled);
    // Each real change raises its own event first and the general one after it.
    EXPECT_EQ(raised, (std::vector<std::string>{"GyroscopeDisabled", "GyroscopeStateChanged", "GyroscopeEnabled",
                                                "GyroscopeStateChanged"}));
    // Enabled is stored as 0, so the default of -1 tells a stored value from a missing key.
    // Disabled is 1, which the next lines write by hand to see Initialise read it back.
    EXPECT_EQ(StorageManager::GetInt(sv::Gyroscope::storageKey, -1), 0);
    StorageManager::SetInt(sv::Gyroscope::storageKey, 1);
    sv::Gyroscope::Initialise();
    EXPECT_EQ(sv::Gyroscope::state(), sv::Gyroscope::State::Disabled);
}

// A fake network in place of the system's: only a change between offline and online is
// announced, once, on the frame after it; the state the game starts in is not news.
TEST_F(DeviceServices, InternetAnnouncesGoingOnlineAndOfflineOnTheNextFrame) {
    using R = sv::Internet::Reachability;
    sv::Internet::Initialise();
    R network = R::ReachableViaLocalAreaNetwork;
    // Set after Initialise, so that this is the function the frames ask. It refers to the
    // variable, and each step changes the network by assigning to it.
    sv::Internet::getType = [&] { return network; };
    struct Step {
        R network;
        std::vector<std::string> raised;
    };
    // The first frame only fixes the starting point. From then on carrier and local network both
    // count as online, so moving between them raises nothing.
    const Step steps[] = {
        {R::ReachableViaLocalAreaNetwork, {}},  // online from the start
        {R::NotReachable, {"InternetDisabled"}},
        {R::NotReachable, {}},
        {R::ReachableViaCarrierDataNetwork, {"InternetEnabled"}},
        {R::ReachableViaLocalAreaNetwork, {}},  // still online, another way
        {R::NotReachable, {"InternetDisabled"}},
    };
    for (const Step& step : steps) {
        network = step.network;
        raised.clear();
        Events::Update.Call();
        EXPECT_EQ(raised, step.raised) << "network " << int(step.network);
    }
    // Starting again looks afresh: offline at the start is no news either.
    sv::Internet::Initialise();
    sv::Internet::getType = [&] { return network; };
    raised.clear();
    Events::Update.Call();
    network = R::ReachableViaLocalAreaNetwork;
    Events::Update.Call();
    EXPECT_EQ(raised, std::vector<std::string>{"InternetEnabled"});
    // Both come off before the test returns, because the function refers to a local variable that
    // a later frame would otherwise read.
    Events::Update -= Function<&sv::Internet::OnUpdate>();
    sv::Internet::getType.Clear();
}

/*
 * Ties the game's ad, analytics, privacy and purchase-side facades to code that runs on the
 * player's own machine. RuntimeInitialize subscribes the handlers, and the AddDependenciesMethods
 * bodies put small lambdas in the facade slots that forward to LocalPublisher. ApplicationLoaded
 * must come before anything can be shown or recorded, because it finds the card instances and
 * builds the analytics sink; until then the show calls and Record do nothing. From then on each
 * update drives the sink and the remote request. Consent goes from the dialog through the privacy
 * events to storage and the sink, and remote parameters pass one check before they are announced.
 */
#include "framework/services/publisher/LocalPublisher.hpp"
#include "framework/services/native/NativeVibration.hpp"

#include <fstream>
#include <sstream>

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/io/DataDocument.hpp"
#include "engine/io/Preferences.hpp"
#include "engine/platform/HttpClient.hpp"
#include "engine/ui/RectTransform.hpp"
#include "framework/entities/Text.hpp"
#include "framework/events/Events.hpp"
#include "framework/events/NativeMessages.hpp"
#include "framework/managers/CanvasManager.hpp"
#include "framework/managers/NodeTypes.hpp"
#include "framework/managers/SettingsManager.hpp"
#include "framework/managers/StorageManager.hpp"
#include "framework/managers/TemplatesManager.hpp"
#include "framework/services/Analytics.hpp"
#include "framework/services/Banner.hpp"
#include "framework/services/DependenciesManager.hpp"
#include "framework/services/Incentivized.hpp"
#include "framework/services/Dialog.hpp"
#include "framework/services/Interstitial.hpp"
#include "framework/services/Permissions.hpp"
#include "framework/services/Publisher.hpp"
#include "framework/services/native/NativeSettings.hpp"
#include "framework/services/Square.hpp"
#include "framework/services/native/NativePurchases.hpp"
#include "framework/services/native/NativeServices.hpp"
#include "framework/services/native/NativeShare.hpp"
#include "framework/services/publisher/HouseAdCards.hpp"

namespace vantor::framework::services {

namespace {

using Field = AnalyticsSink::Field;

// Null until RequestRemoteParameters finds an endpoint with a scheme, so OnUpdate has nothing to
// poll in a game without one.
std::unique_ptr<engine::HttpWorker> g_remoteWorker;

Field Int(std::string_view name, int v) { return Field::Of(name, v); }

// "https://host:8080/collect?x" -> "https://host:8080"
std::string Origin(const std::string& url) {
    size_t scheme = url.find("://");
    if (scheme == std::string::npos) return {};
    size_t end = url.find_first_of("/?#", scheme + 3);
    return url.substr(0, end);
}

// The first template instance of the given class, or null when the scene has none. Callers keep
// the plain pointer and test it before use; nothing here deletes the card.
template <typename T>
T* FindCard() {
    for (Node* n : TemplatesManager::instances())
        if (auto* card = dynamic_cast<T*>(n)) return card;
    return nullptr;
}

AnalyticsSink::Consent StoredConsent() {
    int v = StorageManager::GetInt(LocalPublisher::consentKey, 0);
    // A number outside 0 to 2 would cast to a consent the sink has no case for, so a stored 7
    // reads as 0, just like a missing entry.
    if (v < 0 || v > 2) v = 0;
    return static_cast<AnalyticsSink::Consent>(v);
}

// Turns one custom event parameter into a sink field by the type it holds. Text goes through
// Quoted; a value that is neither int, float nor string is written as the bare word null, so the
// parameter's name still appears in the record.
Field FieldOf(std::string_view name, const AnalyticsValue& v) {
    if (std::holds_alternative<int>(v)) return Field::Of(name, std::get<int>(v));
    if (std::holds_alternative<float>(v)) return Field::Of(name, std::get<float>(v));
    if (std::holds_alternative<std::string>(v)) return Field::Quoted(name, std::get<std::string>(v));
    return Field(name, "null");
}

}  // namespace

// ---- registration and wiring ----

void LocalPublisher::RegisterTypes() {
    // HouseAdCard is not registered: it has pure virtual methods, so only the cards derived from
    // it can be created.
    NodeTypes::Register<InterstitialCard>();
    NodeTypes::Register<RewardedCard>();
    NodeTypes::Register<BannerStrip>();
    NodeTypes::Register<SquareCard>();
}

void LocalPublisher::RuntimeInitialize() {
    // A second call must stop here, before it would add to the slots and event lists again.
    if (DependenciesManager::IsDependencyIncluded(dependencyName)) return;
    DependenciesManager::AddDependency({dependencyName,
                                        "House ads drawn by the game's own interface, local analytics and remote "
                                        "parameters.",
                                        "1.2.0", "1.6.1", DependenciesManager::Category::Publisher});
    Banner::Internal_RuntimeInitialize();
    Interstitial::Internal_RuntimeInitialize();
    Incentivized::Internal_RuntimeInitialize();
    Square::Internal_RuntimeInitialize();
    Publisher::Internal_RuntimeInitialize();
    Analytics::Internal_RuntimeInitialize();
    Permissions::Internal_RuntimeInitialize();
    // This has to be subscribed before ApplicationLoaded is raised. Missed, the card pointers and
    // the sink would stay null for the whole run: banners would not open, rewarded requests would
    // answer false and events would be dropped.
    Events::ApplicationLoaded += Function<&OnApplicationLoaded>();
    Events::ApplicationStarted += Function<&OnApplicationStarted>();
    Events::Update += Function<&OnUpdate>();
    Events::ApplicationFinished += Function<&OnApplicationFinished>();
    Events::PrivacyAccepted += Function<&OnPrivacyAccepted>();
    Events::PrivacyRejected += Function<&OnPrivacyRejected>();
    Events::AnalyticsRequest += Function<&OnAnalyticsRequest>();
    Events::ScreenShowed += Function<&OnScreenShowed>();
}

void NativeDesktop::RuntimeInitialize() {
    if (DependenciesManager::IsDependencyIncluded(dependencyName)) return;
    DependenciesManager::AddDependency({dependencyName,
                                        "Native functions of the desktop: links through the system's opener, in-game "
                                        "alerts, controller rumble, the clipboard and the pictures folder.",
                                        "1.0", "1.6", DependenciesManager::Category::Native});
    // Answers that a phone's native side would send later arrive on the next frame.
    Events::Update += Function<&NativeMessages::DeliverPosted>();
    NativeMessages::SetPackageIdentifier(SettingsManager::settings.data.index);
    FillPurchasesSlots();
    FillShareSlots();
    FillServicesSlots();
    FillMediaSlots();
    FillAlertSlots();
    FillNotificationsSlots();
    FillVibrationSlots();
}

void Banner::Internal::AddDependenciesMethods() {
    Banner::show += [] { LocalPublisher::ShowBanner(); };
    Banner::hide += [] { LocalPublisher::HideBanner(); };
}

void Interstitial::Internal::AddDependenciesMethods() {
    // Hands back whether a card opened. On false onClosed is not called, so a caller that waits
    // for it must look at the result; rewarded ads differ and answer through their callback in
    // both cases.
    Interstitial::show += [](const std::string& tag, OnClosed onClosed) {
        return LocalPublisher::ShowInterstitial(tag, std::move(onClosed));
    };
}

void Incentivized::Internal::AddDependenciesMethods() {
    Incentivized::show += [](const std::string& tag, OnFinished onFinished) {
        LocalPublisher::ShowRewarded(tag, std::move(onFinished));
    };
    Incentivized::isAvailable += [](const std::string& tag) { return LocalPublisher::IsRewardedAvailable(tag); };
}

void Square::Internal::AddDependenciesMethods() {
    Square::show += [](float x, float y) { LocalPublisher::ShowSquare(x, y); };
    Square::hide += [] { LocalPublisher::HideSquare(); };
}

// The publisher's social ids are not ours to give: those slots stay empty and answer
// nothing rather than fail.
void Publisher::Internal::AddDependenciesMethods() {
    Publisher::enableAggressivePromotion += [] { Publisher::Internal::EnableAggressivePromotion(); };
}

// Consent is our own dialog. Both queries are assigned: they replace any earlier answer.
void Permissions::Internal::AddDependenciesMethods() {
    Permissions::showPrivacySettings += [] { LocalPublisher::ShowPrivacyDialog(); };
    Permissions::hidePrivacySettings += [] { LocalPublisher::HidePrivacyDialog(); };
    Permissions::isPrivacySettingsAvailable = [] {
        // Looked up on each query rather than kept, so the answer follows whether a dialog of the
        // configured name can be found at that moment.
        return Dialog::Find(PublisherSettings::Get().privacy.dialog) != nullptr;
    };
    Permissions::isPrivacySettingsAccepted = [] { return LocalPublisher::IsConsentAccepted(); };
}

// The game's own rate popup does the inviting; the publisher only notes it.
void Publisher::Internal::EnableAggressivePromotion() { LocalPublisher::Record("promotion_enabled", {}); }

void Analytics::Internal::AddDependenciesMethods() {
    Analytics::levelStarted += [](int level) { LocalPublisher::Record("level_started", {Int("level", level)}); };
    Analytics::levelSucceed += [](int level, int score) {
        LocalPublisher::Record("level_completed", {Int("level", level), Int("score", score)});
    };
    Analytics::levelFailed += [](int level, int score) {
        LocalPublisher::Record("level_failed", {Int("level", level), Int("score", score)});
    };
    // Stages are reported by their number alone, with no score.
    Analytics::stageStarted += [](int, int stage) { LocalPublisher::Record("stage_started", {Int("stage", stage)}); };
    // The slot passes no score, so it is read from Analytics::score when the stage ends; that
    // value has to be up to date before the slot is called. The first argument is dropped.
    Analytics::stageSucceed += [](int, int stage) {
        LocalPublisher::Record("stage_completed", {Int("stage", stage), Int("score", Analytics::score)});
    };
    Analytics::stageFailed += [](int, int stage) {
        LocalPublisher::Record("stage_failed", {Int("stage", stage), Int("score", Analytics::score)});
    };
}

// ---- lifecycle ----

void LocalPublisher::OnApplicationLoaded() {
    interstitial_ = FindCard<InterstitialCard>();
    rewarded_ = FindCard<RewardedCard>();
    banner_ = FindCard<BannerStrip>();
    square_ = FindCard<SquareCard>();

    const auto& s = PublisherSettings::Get().analytics;
    AnalyticsSink::Options o;
    o.file = engine::Preferences::DataFolder() / s.file;
    // The limits are raised to a minimum while still signed. Cast first, a fileLimit of -1 would
    // become an enormous size_t; this way it becomes 4096, and a batchSize of 0 becomes 1.
    o.fileLimit = static_cast<size_t>(std::max(4096, s.fileLimit));
    o.endpoint = s.endpoint;
    o.batchSize = static_cast<size_t>(std::max(1, s.batchSize));
    o.flushInterval = s.flushInterval;
    o.connectTimeout = s.connectTimeout;
    o.totalTimeout = s.totalTimeout;
    o.queueLimit = static_cast<size_t>(std::max(1, s.queueLimit));
    sink_ = std::make_unique<AnalyticsSink>(o);
    // The stored answer is applied before this handler returns, so the sink has the player's
    // earlier choice before Record can hand it an event.
    sink_->SetConsent(StoredConsent());
}

void LocalPublisher::OnApplicationStarted() {
    // The local file is dealt with first, so when the host answers too, its parameters are
    // announced after those of the file.
    ReadRemoteParameters();
    RequestRemoteParameters();
}

void LocalPublisher::OnUpdate() {
    // Unscaled time keeps the sink's clock going while the game is paused or slowed.
    if (sink_) sink_->Update(engine::Time::unscaledTime());
    if (g_remoteWorker) g_remoteWorker->Poll();
}

void LocalPublisher::OnApplicationFinished() {
    // No further update is to be counted on once the game finishes, so whatever the sink still
    // holds is flushed here.
    if (sink_) sink_->Flush();
}

void LocalPublisher::OnPrivacyAccepted() {
    // The answer is stored and saved as well as given to the sink, because OnApplicationLoaded
    // sets up the next run's sink from the stored number.
    StorageManager::SetInt(consentKey, static_cast<int>(AnalyticsSink::Consent::Accepted));
    StorageManager::Save();
    if (sink_) sink_->SetConsent(AnalyticsSink::Consent::Accepted);
}

void LocalPublisher::OnPrivacyRejected() {
    // Declined is stored as an answer of its own, distinct from Unknown, so OnScreenShowed does
    // not ask this player again at the next start.
    StorageManager::SetInt(consentKey, static_cast<int>(AnalyticsSink::Consent::Declined));
    StorageManager::Save();
    if (sink_) sink_->SetConsent(AnalyticsSink::Consent::Declined);
}

void LocalPublisher::OnAnalyticsRequest(const AnalyticsEvent& e) {
    // One list serves all calls, so this handler must not be entered again, or from another
    // thread, while a call is still using it.
    static std::vector<Field> fields;  // kept with its room
    fields.clear();
    fields.push_back(Field::Quoted("id", e.id));
    for (const auto& p : e.parameters) fields.push_back(FieldOf(p.name, p.value));
    // An event without a name is recorded under its id: an empty name with the id "shop_open"
    // gives the event "shop_open", which also carries that id as its first field.
    if (sink_) sink_->Record(e.name.empty() ? e.id : e.name, fields);
}

void LocalPublisher::OnScreenShowed(const std::string& name) {
    const auto& privacy = PublisherSettings::Get().privacy;
    // The three tests keep the question to one attempt per run, to runs with a player present, and
    // to the configured screen.
    if (consentAsked_ || !askConsentAtStart || name != privacy.showOnScreen) return;
    // Set before the consent is looked at, so later showings of the screen skip the lookup. It
    // holds even when no dialog was found; the next attempt then comes with the next start, as the
    // consent is still Unknown.
    consentAsked_ = true;
    if (StoredConsent() == AnalyticsSink::Consent::Unknown) ShowPrivacyDialog();
}

bool LocalPublisher::ShowPrivacyDialog() {
    const auto& privacy = PublisherSettings::Get().privacy;
    Dialog* dialog = Dialog::Find(privacy.dialog);
    if (!dialog) return false;
    // One question at a time: a second press of the privacy button while it is up does
    // not queue another.
    if (dialog->IsOpen() || dialog->waiting() > 0) return true;
    // The callback only raises an event. OnPrivacyAccepted and OnPrivacyRejected do the storing,
    // so an answer raised from elsewhere takes the same path.
    dialog->Open({privacy.title, privacy.text, privacy.accept, privacy.decline, [](bool accepted) {
                      if (accepted) Events::PrivacyAccepted.Call();
                      else
                          Events::PrivacyRejected.Call();
                  }});
    return true;
}

void LocalPublisher::HidePrivacyDialog() {
    if (Dialog* dialog = Dialog::Find(PublisherSettings::Get().privacy.dialog)) dialog->CloseAll();
}

// An unanswered question counts as not accepted.
bool LocalPublisher::IsConsentAccepted() { return StoredConsent() == AnalyticsSink::Consent::Accepted; }

void LocalPublisher::Record(std::string_view event, std::initializer_list<Field> fields) {
    if (sink_) sink_->Record(event, fields);
}

// ---- ads ----

bool LocalPublisher::IsCardShowing() {
    // ShowInterstitial and IsRewardedAvailable both rely on this to keep two full-screen cards, or
    // a card and a dialog, from being up together. The banner and the square card do not count.
    return (interstitial_ && interstitial_->IsOpen()) || (rewarded_ && rewarded_->IsOpen()) || Dialog::AnyOpen();
}

// Lifts the bottom edge of the full-screen presentations directly under the canvas to make room
// for the banner. The inset is set, not added, so calling twice with the same value changes
// nothing: with a height of 150 an offset of (0, 0) becomes (0, 150), and hiding the banner sets
// it back to (0, 0).
void LocalPublisher::ApplyBannerInset(float inset) {
    Canvas* canvas = CanvasManager::canvas;
    if (!canvas) return;
    for (engine::Transform* child : canvas->transform().children()) {
        auto* p = child->gameObject().GetComponent<Presentation>();
        // The publisher's own cards are left out: the house ads cover the whole screen, and the
        // strip would otherwise be pushed away from the edge it sits on.
        if (!p || dynamic_cast<HouseAdCard*>(p) || dynamic_cast<BannerStrip*>(p) || dynamic_cast<SquareCard*>(p))
            continue;
        auto* r = child->gameObject().GetComponent<engine::RectTransform>();
        // Only rectangles stretched over the whole parent are moved. For other anchors, changing
        // offsetMin would resize something that does not fill the screen.
        if (!r || r->anchorMin() != engine::Vector2(0, 0) || r->anchorMax() != engine::Vector2(1, 1)) continue;
        engine::Vector2 offset = r->offsetMin();
        r->SetOffsetMin({offset.x, inset});
    }
}

void LocalPublisher::ShowBanner() {
    // A banner already up is left as it is, and BannerShowed is not raised a second time.
    if (!banner_ || banner_->isCreated()) return;
    const auto& ads = PublisherSettings::Get().ads;
    banner_->Open(ads.bannerLines, ads.bannerLineTime, ads.bannerHeight);
    ApplyBannerInset(ads.bannerHeight);
    Events::BannerShowed.Call();
}

void LocalPublisher::HideBanner() {
    if (!banner_ || !banner_->isCreated()) return;
    banner_->Hide();
    ApplyBannerInset(0.0f);
    Events::BannerHidden.Call();
}

bool LocalPublisher::ShowInterstitial(const std::string& tag, std::function<void()> onClosed) {
    const auto& ads = PublisherSettings::Get().ads;
    // The test for an empty list also protects the modulo below, which would divide by zero.
    if (!interstitial_ || IsCardShowing() || ads.interstitials.empty()) return false;
    // The interval counts from the last closing, and the starting value of -1 means none has
    // closed yet. With an interval of 45 and a closing at 100, a request at 130 is refused (30 is
    // less than 45) and one at 145 goes through.
    float now = engine::Time::unscaledTime();
    // Pacing is ours: the first one shows, later ones wait for the interval.
    if (lastInterstitialClosed_ >= 0.0f && now - lastInterstitialClosed_ < ads.interstitialMinimumInterval) {
        Record("interstitial_skipped", {Field::Quoted("place", tag)});
        return false;
    }
    // Takes the ads in turn: three of them show as 0, 1, 2, 0. A refused request returns earlier
    // and does not use up a turn.
    const auto& ad = ads.interstitials[nextHouseAd_++ % ads.interstitials.size()];
    Record("interstitial_shown", {Field::Quoted("place", tag), Field::Quoted("title", ad.title)});
    interstitial_->Open(ad, ads.interstitialCloseDelay, [onClosed = std::move(onClosed)] {
        // The time is noted before anyone is told, so a listener or callback that asks for another
        // interstitial at once is already measured against this closing.
        lastInterstitialClosed_ = engine::Time::unscaledTime();
        Events::InterstitialHidden.Call();
        if (onClosed) onClosed();
    });
    Events::InterstitialShowed.Call();
    return true;
}

// The place is ignored, since a single card serves them all.
bool LocalPublisher::IsRewardedAvailable(const std::string&) { return rewarded_ && !IsCardShowing(); }

void LocalPublisher::ShowRewarded(const std::string& tag, std::function<void(bool)> onFinished) {
    if (!IsRewardedAvailable(tag)) {
        // The refusal arrives before ShowRewarded returns, so callers must be ready for their
        // callback by then. Nothing is recorded and no Incentivized event is raised.
        if (onFinished) onFinished(false);
        return;
    }
    Record("rewarded_shown", {Field::Quoted("place", tag)});
    // The tag is captured by value because the callback runs when the card closes, when the
    // caller's string may be gone. Listeners hear Succeed or Failed first and Hidden next; the
    // caller's own callback comes last.
    rewarded_->Open(tag, PublisherSettings::Get().ads.rewardedDuration,
                    [tag, onFinished = std::move(onFinished)](bool earned) {
                        Record(earned ? "rewarded_completed" : "rewarded_closed_early",
                               {Field::Quoted("place", tag)});
                        if (earned) Events::IncentivizedSucceed.Call();
                        else
                            Events::IncentivizedFailed.Call();
                        Events::IncentivizedHidden.Call();
                        if (onFinished) onFinished(earned);
                    });
    Events::IncentivizedShowed.Call();
}

void LocalPublisher::ShowSquare(float x, float y) {
    if (square_) square_->Place(x, y);
}

void LocalPublisher::HideSquare() {
    if (square_) square_->Hide();
}

// ---- remote parameters ----

std::string LocalPublisher::CheckRemoteParameters(const std::string& text, const std::string& label) {
    try {
        // Parse errors and settings that do not fit are thrown as exceptions; they are caught
        // below and returned as text, so bad input cannot stop the game's start.
        engine::DataDocument doc = engine::DataDocument::FromJsonText(text, label);
        if (!doc.root().IsMap()) return label + ": expected a JSON object of settings fields";
        SettingsManager::CheckRemoteParameters(text);
    } catch (const std::exception& e) {
        std::string why = e.what();
        // The label is put in front only when the message lacks it: "bad value" becomes "remote
        // host parameters: bad value", while a message that already names its source stays as it
        // is.
        if (why.find(label) == std::string::npos) why = label + ": " + why;
        return why;
    }
    return {};
}

bool LocalPublisher::ReadRemoteParameters() {
    const std::filesystem::path file = engine::Preferences::DataFolder() / PublisherSettings::Get().remote.file;
    std::error_code ec;
    // With an error code exists does not throw, so a path that cannot be examined counts as a
    // missing file and is passed over quietly.
    if (!std::filesystem::exists(file, ec)) return false;
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // A file that exists but fails to open has its fail bit set without end of file, and is
    // reported here instead of being checked as an empty text.
    if (!in && !in.eof()) {
        engine::Log::Warning("Remote parameters '" + file.string() + "' cannot be read; ignored.");
        return false;
    }
    std::string why = CheckRemoteParameters(text.str(), file.string());
    if (!why.empty()) {
        engine::Log::Error("Remote parameters ignored: " + why);
        return false;
    }
    // Raised only once the whole text has passed, so listeners do not receive half of a broken
    // file.
    Events::RemoteParametersReceived.Call(text.str());
    return true;
}

void LocalPublisher::RequestRemoteParameters() {
    const auto& s = PublisherSettings::Get();
    std::string origin = Origin(s.analytics.endpoint);
    if (origin.empty()) return;
    if (!g_remoteWorker) g_remoteWorker = std::make_unique<engine::HttpWorker>(1);
    engine::HttpRequest request;
    request.url = origin + s.remote.path;
    request.connectTimeout = s.analytics.connectTimeout;
    request.totalTimeout = s.analytics.totalTimeout;
    // The reply goes through the same check as the local file before it is announced.
    g_remoteWorker->Submit(std::move(request), [](const engine::HttpResponse& r) {
        if (!r.ok()) return;  // offline or nothing there: the authored values stay
        // The address stays out of the log; "remote host" names the source.
        std::string why = CheckRemoteParameters(r.body, "remote host parameters");
        if (!why.empty()) {
            engine::Log::Error("Remote parameters ignored: " + why);
            return;
        }
        Events::RemoteParametersReceived.Call(r.body);
    });
}

}  // namespace vantor::framework::services

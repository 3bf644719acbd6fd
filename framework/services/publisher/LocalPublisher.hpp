#pragma once
// This platform's publisher package: house ads drawn by the game's own UI, level and
// custom analytics into a local sink (and an upload endpoint when one is set), and
// remote parameters read at start. It registers itself as "local-publisher" and
// fills the publisher slots of the facades.
#include <functional>
#include <memory>
#include <string>

#include "framework/services/publisher/AnalyticsSink.hpp"

namespace vantor::framework {
struct AnalyticsEvent;
}

namespace vantor::framework::services {

class InterstitialCard;
class RewardedCard;
class BannerStrip;
class SquareCard;

class LocalPublisher {
public:
    static constexpr const char* dependencyName = "local-publisher";
    static constexpr const char* consentKey = "publisher.consent";

    // The card classes, by the names their templates give.
    static void RegisterTypes();
    // Registers the record, fills the slots and subscribes. Before ApplicationLoaded,
    // after the scene set-up has subscribed (the cards are found once they exist).
    static void RuntimeInitialize();

    // What the glue calls.
    static void ShowBanner();
    static void HideBanner();
    static bool ShowInterstitial(const std::string& tag, std::function<void()> onClosed);
    static bool IsRewardedAvailable(const std::string& tag);
    static void ShowRewarded(const std::string& tag, std::function<void(bool)> onFinished);
    static void ShowSquare(float x, float y);
    static void HideSquare();
    static void Record(std::string_view event, std::initializer_list<AnalyticsSink::Field> fields);

    // Whether a full-screen card or a dialog is up (the back key belongs to it then).
    static bool IsCardShowing();

    // The privacy dialog: asks the player and reports the answer as PrivacyAccepted or
    // PrivacyRejected. False when there is no dialog to ask with.
    static bool ShowPrivacyDialog();
    static void HidePrivacyDialog();
    static bool IsConsentAccepted();
    // On only for a player at the window (the game's main turns it on); in runs nobody
    // answers (headless, scripted, the built-in player, tests) the first start does not
    // ask, and the consent stays unknown (nothing is uploaded).
    static inline bool askConsentAtStart = false;
    static AnalyticsSink* sink() { return sink_.get(); }
    static InterstitialCard* interstitialCard() { return interstitial_; }
    static RewardedCard* rewardedCard() { return rewarded_; }
    static BannerStrip* bannerStrip() { return banner_; }

    // Reads the remote parameters file of the data folder and raises
    // RemoteParametersReceived with it; a broken file is reported and ignored.
    // Returns whether the event was raised.
    static bool ReadRemoteParameters();
    // Checks a parameters text (a JSON object whose values fit the settings they name);
    // empty when it is fine, else the reason, naming `label` and the field.
    static std::string CheckRemoteParameters(const std::string& text, const std::string& label);

private:
    static void OnApplicationLoaded();
    static void OnApplicationStarted();
    static void OnUpdate();
    static void OnApplicationFinished();
    static void OnPrivacyAccepted();
    static void OnPrivacyRejected();
    static void OnAnalyticsRequest(const AnalyticsEvent& e);
    static void OnScreenShowed(const std::string& name);
    static void ApplyBannerInset(float inset);
    static void RequestRemoteParameters();

    static inline std::unique_ptr<AnalyticsSink> sink_;
    static inline InterstitialCard* interstitial_ = nullptr;
    static inline RewardedCard* rewarded_ = nullptr;
    static inline BannerStrip* banner_ = nullptr;
    static inline SquareCard* square_ = nullptr;
    static inline float lastInterstitialClosed_ = -1.0f;
    static inline size_t nextHouseAd_ = 0;
    static inline bool consentAsked_ = false;
};

// This platform's native package: registers "native-desktop".
class NativeDesktop {
public:
    static constexpr const char* dependencyName = "native-desktop";
    // Registers the record and fills the native slots (framework/services/native/).
    static void RuntimeInitialize();
};

}  // namespace vantor::framework::services

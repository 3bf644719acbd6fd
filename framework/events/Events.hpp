#pragma once
// The framework's events. Every event exists, named after its field, before any
// manager subscribes (static members are constructed before main runs), and lives for
// the whole run. The game's own registry (vantor::application::Events) derives from
// this one, so both lists read as Events::Name from game code.
#include <string>

#include "framework/events/Event.hpp"

namespace vantor::framework {

class Screen;
class Popup;
struct AnalyticsEvent;

#define LEAPLINE_EVENT(Name, ...) \
    static inline Event<__VA_ARGS__> Name { #Name }

struct Events {
    static constexpr const char* instanceName = "events";

    // Application (raised by the director).
    LEAPLINE_EVENT(ApplicationLoaded);
    LEAPLINE_EVENT(ApplicationStarted);
    LEAPLINE_EVENT(ApplicationFinished);
    LEAPLINE_EVENT(ApplicationResumed);
    LEAPLINE_EVENT(ApplicationPaused, bool);
    LEAPLINE_EVENT(Update);
    LEAPLINE_EVENT(LateUpdate);

    // Reset cycle.
    LEAPLINE_EVENT(PreReset);
    LEAPLINE_EVENT(Reset);
    LEAPLINE_EVENT(PostReset);

    // Buttons.
    LEAPLINE_EVENT(ButtonDown);
    LEAPLINE_EVENT(ButtonUp);
    LEAPLINE_EVENT(ButtonClicked);

    // Skeleton animation: the animation event's text.
    LEAPLINE_EVENT(SkeletonEvent, const std::string&);

    // Screens and popups.
    LEAPLINE_EVENT(ScreenStartShowing, Screen*);
    LEAPLINE_EVENT(ScreenFinishShowing, Screen*);
    LEAPLINE_EVENT(ScreenShowed, const std::string&);
    LEAPLINE_EVENT(ScreenStartHidding, Screen*);
    LEAPLINE_EVENT(ScreenFinishHidding, Screen*);
    LEAPLINE_EVENT(ScreenHidden, const std::string&);
    LEAPLINE_EVENT(PopupStartShowing, Popup*);
    LEAPLINE_EVENT(PopupFinishShowing, Popup*);
    LEAPLINE_EVENT(PopupShowed, const std::string&);
    LEAPLINE_EVENT(PopupStartHidding, Popup*);
    LEAPLINE_EVENT(PopupFinishHidding, Popup*);
    LEAPLINE_EVENT(PopupHidden, const std::string&);

    // Levels and stages.
    LEAPLINE_EVENT(LevelStarted, int);
    LEAPLINE_EVENT(LevelFinished, int);
    LEAPLINE_EVENT(LevelFailed, int, int);
    LEAPLINE_EVENT(LevelSucceed, int, int);
    LEAPLINE_EVENT(StageStarted, int, int);
    LEAPLINE_EVENT(StageFailed, int, int);
    LEAPLINE_EVENT(StageSucceed, int, int);
    LEAPLINE_EVENT(StageFinished, int, int);

    // Performance.
    LEAPLINE_EVENT(PipelineChanged, int);

    // Ads.
    LEAPLINE_EVENT(AdEnabled);
    LEAPLINE_EVENT(AdDisabled);
    LEAPLINE_EVENT(BannerShowed);
    LEAPLINE_EVENT(BannerHidden);
    LEAPLINE_EVENT(InterstitialShowed);
    LEAPLINE_EVENT(InterstitialHidden);
    LEAPLINE_EVENT(IncentivizedShowed);
    LEAPLINE_EVENT(IncentivizedHidden);
    LEAPLINE_EVENT(IncentivizedSucceed);
    LEAPLINE_EVENT(IncentivizedFailed);

    // Analytics and remote configuration.
    LEAPLINE_EVENT(AnalyticsRequest, const AnalyticsEvent&);
    LEAPLINE_EVENT(AnalyticsScreenChangedRequest, const std::string&);
    LEAPLINE_EVENT(RemoteParametersReceived, const std::string&);

    // Publisher, promotion, privacy, notifications.
    LEAPLINE_EVENT(PublisherAggressivePromotionEnabled);
    LEAPLINE_EVENT(PromotionShowed, bool);
    LEAPLINE_EVENT(PromotionHidden);
    LEAPLINE_EVENT(PromotionFailed);
    LEAPLINE_EVENT(PrivacyAccepted);
    LEAPLINE_EVENT(PrivacyRejected);
    LEAPLINE_EVENT(NotificationsPermissionsAccepted);
    LEAPLINE_EVENT(NotificationsPermissionsRejected);
    LEAPLINE_EVENT(EditorNotificationsSettingsChanged);

    // Purchases and sharing.
    LEAPLINE_EVENT(PurchaseSucceed);
    LEAPLINE_EVENT(PurchaseFailed);
    LEAPLINE_EVENT(PurchaseCancelled);
    LEAPLINE_EVENT(PurchaseInvalidProductReceived, const std::string&);
    LEAPLINE_EVENT(PurchaseValidProductReceived, const std::string&, const std::string&, const std::string&);
    LEAPLINE_EVENT(RestoreSucceed, const std::string&);
    LEAPLINE_EVENT(RestoreFailed);
    LEAPLINE_EVENT(ShareSucceed);
    LEAPLINE_EVENT(ShareFailed);
    LEAPLINE_EVENT(ShareCancelled);

    // Social media.
    LEAPLINE_EVENT(TwitterOpened);
    LEAPLINE_EVENT(InstagramOpened);
    LEAPLINE_EVENT(FacebookOpened);
    LEAPLINE_EVENT(YoutubeOpened);
    LEAPLINE_EVENT(ReviewOpened);

    // Game services.
    LEAPLINE_EVENT(ServicesConnected);
    LEAPLINE_EVENT(ServicesDisconnected);
    LEAPLINE_EVENT(ServicesConnectionStateChanged);
    LEAPLINE_EVENT(EditorServicesSettingsChanged);

    // Internet and gyroscope.
    LEAPLINE_EVENT(InternetEnabled);
    LEAPLINE_EVENT(InternetDisabled);
    LEAPLINE_EVENT(EditorInternetSettingsChanged);
    LEAPLINE_EVENT(GyroscopeEnabled);
    LEAPLINE_EVENT(GyroscopeDisabled);
    LEAPLINE_EVENT(GyroscopeStateChanged);

    // Music, sound, vibration switches.
    LEAPLINE_EVENT(MusicEnabled);
    LEAPLINE_EVENT(MusicDisabled);
    LEAPLINE_EVENT(MusicPaused);
    LEAPLINE_EVENT(MusicResumed);
    LEAPLINE_EVENT(MusicStopped);
    LEAPLINE_EVENT(EditorMusicSettingsChanged);
    LEAPLINE_EVENT(SoundEnabled);
    LEAPLINE_EVENT(SoundDisabled);
    LEAPLINE_EVENT(VibrationEnabled);
    LEAPLINE_EVENT(VibrationDisabled);
    LEAPLINE_EVENT(VibrationStateChanged);
    LEAPLINE_EVENT(EditorVibrationSettingsChanged);

    // Presents and timed rewards.
    LEAPLINE_EVENT(PresentBecameAvailable);
    LEAPLINE_EVENT(PresentReceived);
    LEAPLINE_EVENT(RewardStateWaiting);
    LEAPLINE_EVENT(RewardStateAvailable);
    LEAPLINE_EVENT(RewardStateChanged);

    // PreReset, then Reset, then PostReset, each to completion before the next.
    static void RequestReset();
};

}  // namespace vantor::framework

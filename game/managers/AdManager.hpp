#pragma once
// The game's ad rules: the banner for the whole run, and an interstitial on entering
// the finish screen and on going from it back to the menu. Those two state changes
// complete (StateChanged) only once the interstitial has closed, or at once when none
// is shown. No interstitial follows the rate popup. Pacing is the publisher's.
namespace vantor::application::managers {

class AdManager {
public:
    static constexpr const char* interstitialLevelNextTag = "ad_interstitial_level_next";
    static constexpr const char* interstitialLevelRestartTag = "ad_interstitial_level_restart";
    static constexpr const char* interstitialLevelSucceedTag = "ad_interstitial_level_completed";
    static constexpr const char* interstitialLevelFailedTag = "ad_interstitial_level_failed";
    static constexpr const char* rewardedLuckyBoxTag = "ad_rewarded_lucky_box";
    static constexpr const char* rewardedMoreKeysTag = "ad_rewarded_more_keys";

    static void Initialise();

    static void OnApplicationStarted();
    static void OnMenuState();
    static void OnFinishState();
};

}  // namespace vantor::application::managers

#pragma once
// The local publisher's own settings, from the YAML text "Settings/settings.publisher":
// the house ads and their pacing, the analytics sink, the remote parameters.
#include <string>
#include <vector>

#include "engine/core/Fields.hpp"

namespace vantor::framework::services {

struct PublisherSettings : engine::Fields {
    // One house interstitial: a game tip or a store item, with art from the sprites.
    struct HouseAd : engine::Fields {
        std::string kind;  // "tip" or "item"
        std::string title;
        std::string text;
        std::string sprite;
        void VisitFields(engine::FieldVisitor& v) override;
    };
    struct Ads : engine::Fields {
        // Seconds of play between two interstitials, whatever their place.
        float interstitialMinimumInterval = 45.0f;
        // Seconds before an interstitial can be closed.
        float interstitialCloseDelay = 2.0f;
        // Seconds a rewarded video runs before it pays.
        float rewardedDuration = 5.0f;
        // Height of the banner strip, in canvas units; the screens keep clear of it.
        float bannerHeight = 150.0f;
        // Seconds each banner line stays up.
        float bannerLineTime = 6.0f;
        std::vector<HouseAd> interstitials;
        std::vector<std::string> bannerLines;
        void VisitFields(engine::FieldVisitor& v) override;
    };
    struct Sink : engine::Fields {
        std::string file = "analytics.jsonl";
        int fileLimit = 1 << 20;  // bytes; then the file is rotated to <file>.1
        // Where batches are POSTed; empty sends nothing.
        std::string endpoint;
        int batchSize = 20;
        float flushInterval = 10.0f;  // seconds
        float connectTimeout = 3.0f;
        float totalTimeout = 8.0f;
        int queueLimit = 500;  // events held for upload at most
        void VisitFields(engine::FieldVisitor& v) override;
    };
    struct Remote : engine::Fields {
        // In the data folder.
        std::string file = "remote.parameters.json";
        // Asked of the endpoint's host when an endpoint is set.
        std::string path = "/parameters";
        void VisitFields(engine::FieldVisitor& v) override;
    };

    // The privacy question: our own dialog, asked at the first start (on the first
    // showing of `showOnScreen`) until answered, and again from the settings.
    struct Privacy : engine::Fields {
        std::string dialog = "PrivacyDialog";
        std::string showOnScreen = "Menu";
        std::string title = "YOUR PRIVACY";
        std::string text;
        std::string accept = "ACCEPT";
        std::string decline = "DECLINE";
        void VisitFields(engine::FieldVisitor& v) override;
    };

    Ads ads;
    Sink analytics;
    Remote remote;
    Privacy privacy;
    void VisitFields(engine::FieldVisitor& v) override;

    // Read once; a missing text keeps the defaults (an error names a broken one).
    static const PublisherSettings& Get();
    static PublisherSettings FromYaml(std::string_view text, const std::string& label);
    // Tests: use these instead of the file.
    static void Override(const PublisherSettings& s);
};

}  // namespace vantor::framework::services

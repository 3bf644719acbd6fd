/*
 * Fills the publisher's settings from YAML and keeps one copy for the whole run. The VisitFields
 * methods pair each member with its key in the text, and the reader walks them from the top record
 * down into the nested ones. Get loads on first use and hands out the stored copy afterwards,
 * unless Override has put another in its place.
 */
#include "framework/services/publisher/PublisherSettings.hpp"

#include <optional>

#include "engine/io/DataDocument.hpp"
#include "engine/io/FieldReader.hpp"
#include "engine/io/Resources.hpp"

namespace vantor::framework::services {

void PublisherSettings::HouseAd::VisitFields(engine::FieldVisitor& v) {
    v.Field("kind", kind);
    v.Field("title", title);
    v.Field("text", text);
    v.Field("sprite", sprite);
}

void PublisherSettings::Ads::VisitFields(engine::FieldVisitor& v) {
    v.Field("interstitialMinimumInterval", interstitialMinimumInterval);
    v.Field("interstitialCloseDelay", interstitialCloseDelay);
    v.Field("rewardedDuration", rewardedDuration);
    v.Field("bannerHeight", bannerHeight);
    v.Field("bannerLineTime", bannerLineTime);
    // A list of records goes through VisitRecords, because each HouseAd has fields of its own to
    // visit; bannerLines holds plain strings and needs only Field.
    engine::VisitRecords(v, "interstitials", interstitials);
    v.Field("bannerLines", bannerLines);
}

void PublisherSettings::Sink::VisitFields(engine::FieldVisitor& v) {
    v.Field("file", file);
    v.Field("fileLimit", fileLimit);
    v.Field("endpoint", endpoint);
    v.Field("batchSize", batchSize);
    v.Field("flushInterval", flushInterval);
    v.Field("connectTimeout", connectTimeout);
    v.Field("totalTimeout", totalTimeout);
    v.Field("queueLimit", queueLimit);
}

void PublisherSettings::Remote::VisitFields(engine::FieldVisitor& v) {
    v.Field("file", file);
    v.Field("path", path);
}

void PublisherSettings::Privacy::VisitFields(engine::FieldVisitor& v) {
    v.Field("dialog", dialog);
    v.Field("showOnScreen", showOnScreen);
    v.Field("title", title);
    v.Field("text", text);
    v.Field("accept", accept);
    v.Field("decline", decline);
}

void PublisherSettings::VisitFields(engine::FieldVisitor& v) {
    v.Field("ads", ads);
    v.Field("analytics", analytics);
    v.Field("remote", remote);
    v.Field("privacy", privacy);
}

namespace {
// Empty means "not read yet", which Get could not tell from settings that merely equal the
// defaults.
std::optional<PublisherSettings>& Current() {
    static std::optional<PublisherSettings> s;
    return s;
}
PublisherSettings Read(const engine::DataDocument& doc) {
    // Begins with the member defaults, so a field the reader does not touch keeps its default.
    PublisherSettings s;
    engine::FieldReader::Read(doc.root(), s);
    return s;
}
}  // namespace

PublisherSettings PublisherSettings::FromYaml(std::string_view text, const std::string& label) {
    return Read(engine::DataDocument::FromYamlText(text, label));
}

const PublisherSettings& PublisherSettings::Get() {
    auto& s = Current();
    if (!s) {
        if (engine::Resources::Find("Settings", "settings.publisher", ".yaml"))
            s = Read(engine::Resources::LoadYaml("Settings", "settings.publisher"));
        else
            s = PublisherSettings();
    }
    return *s;
}

// Assigns over the stored copy, so a reference obtained from Get earlier shows the new values too.
void PublisherSettings::Override(const PublisherSettings& s) { Current() = s; }

}  // namespace vantor::framework::services

/*
 * Fills the Settings record from YAML by letting each nested record name its own fields to a
 * visitor. Load and FromYaml differ only in where the text comes from; both hand a root node to
 * FromNode, which runs the reader over a fresh record and returns it by value.
 */
#include "framework/managers/FrameworkSettings.hpp"

#include "engine/io/DataDocument.hpp"
#include "engine/io/FieldReader.hpp"
#include "engine/io/Resources.hpp"

namespace vantor::framework {

namespace {

// Shared by the two records that use the outer Settings::Display. Banner has a nested Display of
// its own that hides the outer one, so it lists its names itself.
void VisitDisplay(engine::FieldVisitor& v, Settings::Display& display) {
    v.Enum("display", display, {{"None", Settings::Display::None}, {"Display", Settings::Display::Display}});
}

}  // namespace

void Settings::Interstitial::VisitFields(engine::FieldVisitor& v) { VisitDisplay(v, display); }

void Settings::Incentivized::VisitFields(engine::FieldVisitor& v) { VisitDisplay(v, display); }

void Settings::Banner::VisitFields(engine::FieldVisitor& v) {
    // A text with ad: banner: display: OnMenuState ends as Banner::Display::OnMenuState, value 2.
    // A new enumerator needs a row here before the text can name it.
    v.Enum("display", display,
           {{"None", Display::None},
            {"OnStart", Display::OnStart},
            {"OnMenuState", Display::OnMenuState},
            {"OnGameState", Display::OnGameState},
            {"OnFinishState", Display::OnFinishState}});
}

void Settings::Ad::VisitFields(engine::FieldVisitor& v) {
    v.Field("interstitial", interstitial);
    v.Field("incentivized", incentivized);
    v.Field("banner", banner);
}

void Settings::Data::VisitFields(engine::FieldVisitor& v) { v.Field("index", index); }

void Settings::Switch::VisitFields(engine::FieldVisitor& v) { v.Field("isEnableByDefault", isEnableByDefault); }

void Settings::Audio::VisitFields(engine::FieldVisitor& v) {
    v.Field("sound", sound);
    v.Field("music", music);
}

void Settings::Services::VisitFields(engine::FieldVisitor& v) {
    v.Field("leaderboards", leaderboards);
    v.Field("achievements", achievements);
}

void Settings::Purchases::VisitFields(engine::FieldVisitor& v) { v.Field("products", products); }

void Settings::VisitFields(engine::FieldVisitor& v) {
    v.Field("ad", ad);
    v.Field("data", data);
    v.Field("audio", audio);
    v.Field("vibration", vibration);
    v.Field("services", services);
    v.Field("purchases", purchases);
}

Settings Settings::FromNode(const engine::DataNode& root) {
    Settings settings;
    engine::FieldReader reader(root);
    // Other parts of the text may belong to tools or later versions; they are not faults.
    reader.SetWarnUnknown(false);
    // This call does the whole walk, so the warning switch has to be set before it.
    reader.Read(settings);
    return settings;
}

Settings Settings::FromYaml(std::string_view text, const std::string& label) {
    // The parsed document is a temporary that lives until FromNode returns; the record keeps its
    // own strings and lists, so nothing points back into it.
    return FromNode(engine::DataDocument::FromYamlText(text, label).root());
}

Settings Settings::Load() { return FromNode(engine::Resources::LoadYaml(folder, name).root()); }

}  // namespace vantor::framework

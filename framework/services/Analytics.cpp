/*
 * Loads the list of events from YAML, lets code fill in their parameters and broadcasts them as
 * AnalyticsRequest. Separately, it passes level and stage events from the bus to slots that an
 * analytics package can fill. The loaded list is shared static data, so a parameter value set on
 * an event stays there until it is overwritten or the list is replaced.
 */
#include "framework/services/Analytics.hpp"

#include <stdexcept>

#include "engine/io/DataDocument.hpp"
#include "engine/io/FieldReader.hpp"
#include "engine/io/Resources.hpp"
#include "framework/events/Events.hpp"
#include "framework/managers/Serialization.hpp"
#include "framework/services/DependenciesManager.hpp"
#include "framework/services/Exceptions.hpp"

namespace vantor::framework {

// A value is visited as text, and a number or unset value is shown to the visitor as an empty
// string.
void AnalyticsParameter::VisitFields(engine::FieldVisitor& v) {
    v.Field("name", name);
    v.Field("description", description);
    // Authored values are texts; code sets numbers.
    std::string text = std::holds_alternative<std::string>(value) ? std::get<std::string>(value) : std::string();
    v.Field("value", text);
    // An empty text leaves the value alone, so a number set by code, such as 5, survives a visit
    // that supplies no text.
    if (!text.empty()) value = text;
}

void AnalyticsEvent::VisitFields(engine::FieldVisitor& v) {
    v.Field("id", id);
    v.Field("name", name);
    v.Field("description", description);
    engine::VisitRecords(v, "parameters", parameters);
}

const AnalyticsValue& AnalyticsEvent::GetParameter(const std::string& parameterName) const {
    for (auto& p : parameters)
        if (p.name == parameterName) return p.value;
    throw std::out_of_range("Event with name <b>" + parameterName + "</b> did not found");
}

// Replaces the value of a declared parameter and never adds one. The new value may be of another
// type, so an authored text can become an int.
void AnalyticsEvent::SetParameter(const std::string& parameterName, AnalyticsValue value) {
    for (auto& p : parameters)
        if (p.name == parameterName) {
            p.value = std::move(value);
            return;
        }
    throw std::out_of_range("Event parameter with name <b>" + parameterName + "</b> did not found");
}

namespace services {

void Analytics::Data::VisitFields(engine::FieldVisitor& v) { engine::VisitRecords(v, "events", events); }

namespace {
Analytics::Data Read(const engine::DataDocument& doc) {
    Analytics::Data d;
    engine::FieldReader reader(doc.root());
    // Keys in the document that no field reads are passed over without a warning.
    reader.SetWarnUnknown(false);
    reader.Read(d);
    return d;
}
using NotSupported = NotSupportedPublisherDependency;
}  // namespace

void Analytics::Initialise() {
    data_ = Read(engine::Resources::LoadYaml("Settings", "settings.analytics"));
    // Each call reloads the events, but the handlers are added only once. Adding them again would
    // forward every level and stage event twice.
    static bool subscribed = false;
    if (subscribed) return;
    subscribed = true;
    Events::LevelStarted += Function<&Analytics::OnLevelStarted>();
    Events::LevelFinished += Function<&Analytics::OnLevelFinished>();
    Events::LevelSucceed += Function<&Analytics::OnLevelSucceed>();
    Events::LevelFailed += Function<&Analytics::OnLevelFailed>();
    Events::StageStarted += Function<&Analytics::OnStageStarted>();
    Events::StageFinished += Function<&Analytics::OnStageFinished>();
    Events::StageSucceed += Function<&Analytics::OnStageSucceed>();
    Events::StageFailed += Function<&Analytics::OnStageFailed>();
}

void Analytics::LoadFromYaml(std::string_view text, const std::string& label) {
    data_ = Read(engine::DataDocument::FromYamlText(text, label));
}

// The reference points into the loaded list. Do not keep it across Initialise or LoadFromYaml,
// which replace that list.
AnalyticsEvent& Analytics::GetEvent(const std::string& id) {
    for (auto& e : data_.events)
        if (e.id == id) return e;
    throw std::out_of_range("There is no event with id: " + id);
}

// Changes the stored event itself, not a copy. After a parameter is set to 3 here, a later
// SendEvent with the same id still carries 3.
AnalyticsEvent& Analytics::GetEventWithParameter(const std::string& id, const std::string& parameter,
                                                 AnalyticsValue value) {
    AnalyticsEvent& e = GetEvent(id);
    e.SetParameter(parameter, std::move(value));
    return e;
}

void Analytics::SendEvent(const AnalyticsEvent& e) { Events::AnalyticsRequest.Call(e); }
// Sends the event with whatever parameter values it holds at this moment.
void Analytics::SendEvent(const std::string& id) { SendEvent(GetEvent(id)); }
void Analytics::SendEventWithParameter(const std::string& id, const std::string& parameter, AnalyticsValue value) {
    SendEvent(GetEventWithParameter(id, parameter, std::move(value)));
}

// Forwarding: a slot nobody filled passes nothing on (and is not worth a log line).
#define LEAPLINE_FORWARD(Handler, slot, Params, Args)                \
    void Analytics::Handler Params {                                 \
        DependenciesManager::ValidateDependency<NotSupported>(slot); \
        if (slot) slot Args;                                         \
    }
// Each line defines one handler. This one becomes OnLevelStarted(int level), which validates
// levelStarted and then calls levelStarted(level) if the slot is filled. The last argument must
// list the handler's parameters in the order the slot takes them.
LEAPLINE_FORWARD(OnLevelStarted, levelStarted, (int level), (level))
LEAPLINE_FORWARD(OnLevelFinished, levelFinished, (int level), (level))
LEAPLINE_FORWARD(OnLevelSucceed, levelSucceed, (int level, int s), (level, s))
LEAPLINE_FORWARD(OnLevelFailed, levelFailed, (int level, int s), (level, s))
LEAPLINE_FORWARD(OnStageStarted, stageStarted, (int level, int stage), (level, stage))
LEAPLINE_FORWARD(OnStageFinished, stageFinished, (int level, int stage), (level, stage))
LEAPLINE_FORWARD(OnStageSucceed, stageSucceed, (int level, int stage), (level, stage))
LEAPLINE_FORWARD(OnStageFailed, stageFailed, (int level, int stage), (level, stage))
#undef LEAPLINE_FORWARD

}  // namespace services
}  // namespace vantor::framework

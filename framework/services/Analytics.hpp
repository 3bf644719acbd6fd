#pragma once
// Level and stage events passed on to whichever analytics package is linked, and the
// game's own events, declared in "Settings/settings.analytics", looked up by id, given
// parameter values and broadcast as AnalyticsRequest.
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Fields.hpp"
#include "framework/services/Slot.hpp"

namespace vantor::framework {

// A parameter's value: unset, a number or a text.
using AnalyticsValue = std::variant<std::monostate, int, float, std::string>;

struct AnalyticsParameter : engine::Fields {
    std::string name;
    std::string description;
    AnalyticsValue value;
    void VisitFields(engine::FieldVisitor& v) override;
};

struct AnalyticsEvent : engine::Fields {
    std::string id;
    std::string name;
    std::string description;
    std::vector<AnalyticsParameter> parameters;
    void VisitFields(engine::FieldVisitor& v) override;

    // Throw std::out_of_range naming the parameter when the event has none of that name.
    const AnalyticsValue& GetParameter(const std::string& parameterName) const;
    void SetParameter(const std::string& parameterName, AnalyticsValue value);
};

namespace services {

class Analytics {
public:
    struct Data : engine::Fields {
        std::vector<AnalyticsEvent> events;
        void VisitFields(engine::FieldVisitor& v) override;
    };
    static constexpr const char* path = "Settings/settings.analytics";
    static constexpr int score = 0;

    static inline Slot<void(int)> levelStarted{"Analytics.levelStarted"};
    static inline Slot<void(int)> levelFinished{"Analytics.levelFinished"};
    static inline Slot<void(int, int)> levelSucceed{"Analytics.levelSucceed"};
    static inline Slot<void(int, int)> levelFailed{"Analytics.levelFailed"};
    static inline Slot<void(int, int)> stageStarted{"Analytics.stageStarted"};
    static inline Slot<void(int, int)> stageFinished{"Analytics.stageFinished"};
    static inline Slot<void(int, int)> stageSucceed{"Analytics.stageSucceed"};
    static inline Slot<void(int, int)> stageFailed{"Analytics.stageFailed"};

    // Loads the events file, then forwards the level and stage events.
    static void Initialise();
    // Replaces the event list with a text's (tests; `label` names it in messages).
    static void LoadFromYaml(std::string_view text, const std::string& label);
    static const Data& data() { return data_; }

    // The first event of the file with this id; std::out_of_range when there is none.
    static AnalyticsEvent& GetEvent(const std::string& id);
    static AnalyticsEvent& GetEventWithParameter(const std::string& id, const std::string& parameter,
                                                 AnalyticsValue value);
    static void SendEvent(const AnalyticsEvent& e);
    static void SendEvent(const std::string& id);
    static void SendEventWithParameter(const std::string& id, const std::string& parameter, AnalyticsValue value);

    class Internal {
    public:
        static void AddDependenciesMethods();
    };
    static void Internal_RuntimeInitialize() { Internal::AddDependenciesMethods(); }

private:
    static void OnLevelStarted(int level);
    static void OnLevelFinished(int level);
    static void OnLevelSucceed(int level, int score);
    static void OnLevelFailed(int level, int score);
    static void OnStageStarted(int level, int stage);
    static void OnStageFinished(int level, int stage);
    static void OnStageSucceed(int level, int stage);
    static void OnStageFailed(int level, int stage);
    static inline Data data_;
};

}  // namespace services
}  // namespace vantor::framework

#pragma once
// The framework configuration record, read once at start-up from the YAML text
// "Settings/settings". The text is a nested map whose keys are the record and field
// names below (ad: interstitial: display: Display); enumerations are written by name.
// Absent keys keep the defaults (zero, false, empty); unknown keys are ignored.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Fields.hpp"
#include "engine/io/DataNode.hpp"

namespace vantor::framework {

struct Settings : engine::Fields {
    enum class Display { None = 0,
                         Display = 1 };

    struct Interstitial : engine::Fields {
        Settings::Display display = Settings::Display::None;
        void VisitFields(engine::FieldVisitor& v) override;
    };
    struct Incentivized : engine::Fields {
        Settings::Display display = Settings::Display::None;
        void VisitFields(engine::FieldVisitor& v) override;
    };
    struct Banner : engine::Fields {
        enum class Display { None = 0,
                             OnStart = 1,
                             OnMenuState = 2,
                             OnGameState = 3,
                             OnFinishState = 4 };
        Display display = Display::None;
        void VisitFields(engine::FieldVisitor& v) override;
    };
    struct Ad : engine::Fields {
        Interstitial interstitial;
        Incentivized incentivized;
        Banner banner;
        void VisitFields(engine::FieldVisitor& v) override;
    };
    struct Data : engine::Fields {
        // The application's identifier for the platform services.
        std::string index;
        void VisitFields(engine::FieldVisitor& v) override;
    };
    struct Switch : engine::Fields {
        bool isEnableByDefault = false;
        void VisitFields(engine::FieldVisitor& v) override;
    };
    struct Audio : engine::Fields {
        Switch sound;
        Switch music;
        void VisitFields(engine::FieldVisitor& v) override;
    };
    struct Services : engine::Fields {
        std::vector<std::string> leaderboards;  // by index
        std::vector<std::string> achievements;
        void VisitFields(engine::FieldVisitor& v) override;
    };
    struct Purchases : engine::Fields {
        std::vector<std::string> products;  // validated at start
        void VisitFields(engine::FieldVisitor& v) override;
    };

    static constexpr const char* folder = "Settings";
    static constexpr const char* name = "settings";

    Ad ad;
    Data data;
    Audio audio;
    Switch vibration;
    Services services;
    Purchases purchases;

    void VisitFields(engine::FieldVisitor& v) override;

    // Reads the resource "Settings/settings"; a missing or unreadable text throws (the
    // game cannot start without it).
    static Settings Load();
    // Reads a YAML text; `label` names it in messages.
    static Settings FromYaml(std::string_view text, const std::string& label);
    static Settings FromNode(const engine::DataNode& root);
};

}  // namespace vantor::framework

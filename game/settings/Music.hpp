#pragma once
// The game's music settings asset "settings.music": the main theme and the low-pass
// filter that muffles it outside the race (cutoffs in hertz, the fade in seconds).
// Authored in assets/Settings/settings.music.yaml; MusicManager reads it.
#include "framework/entities/AudioNode.hpp"
#include "framework/managers/AudioSettings.hpp"

namespace vantor::application::settings {

class Music : public framework::MusicSettings {
public:
    static constexpr const char* className = "Vantor.Application.Settings.Music";

    void VisitFields(engine::FieldVisitor& v) override {
        v.Field("mainTheme", mainTheme);
        v.Field("lowpassFilterEnabledValue", lowpassFilterEnabledValue, 10.0f, 22000.0f);
        v.Field("lowpassFilterDisabledValue", lowpassFilterDisabledValue, 10.0f, 22000.0f);
        v.Field("lowpassFilterDuration", lowpassFilterDuration, 0.0f, 60.0f);
    }

    framework::Reference mainTheme;
    // While muffled (everywhere but the race) and during the race.
    float lowpassFilterEnabledValue = 300.0f;
    float lowpassFilterDisabledValue = 22000.0f;
    float lowpassFilterDuration = 0.5f;
};

}  // namespace vantor::application::settings

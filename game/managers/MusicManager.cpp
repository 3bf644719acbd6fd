#include "game/managers/MusicManager.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/audio/AudioMixer.hpp"
#include "engine/tween/Tween.hpp"
#include "framework/services/Switches.hpp"
#include "game/Events.hpp"
#include "game/managers/SettingsManager.hpp"
#include "game/managers/StatesManager.hpp"
#include "game/settings/Music.hpp"

namespace vantor::application::managers {

settings::Music& MusicManager::settings() { return SettingsManager::music(); }

void MusicManager::Initialise() {
    settings::Music& s = settings();
    framework::ResolveReferences(s);
    engine::AudioMixerGroup* group = s.mainTheme.outputGroup;
    // The filter is the group's: on the master group it would muffle every sound.
    if (!group || group == &group->mixer().master())
        throw std::logic_error(
            "The main theme of settings.music needs an <b>output</b> group of its own for the "
            "low-pass filter (it has '" +
            s.mainTheme.output + "').");
    if (!group->mixer().HasParameter(lowpassFilterKey))
        group->mixer().ExposeParameter(std::string(lowpassFilterKey), *group, engine::MixerParameter::LowpassCutoff);
    music_ = nullptr;

    using framework::Function;
    Events::ApplicationStarted += Function<&MusicManager::OnApplicationStarted>();
    Events::MusicEnabled += Function<&MusicManager::OnMusicEnabled>();
    Events::MusicStopped += Function<&MusicManager::OnMusicStopped>();
    Events::StateChanged += Function<&MusicManager::OnStateChanged>();
}

void MusicManager::PlayMainTheme() {
    if (music_) music_->Destroy();
    music_ = framework::services::Music::Play(settings().mainTheme, true);
    SetFilter(settings().lowpassFilterEnabledValue, false);
}

void MusicManager::OnApplicationStarted() { PlayMainTheme(); }
void MusicManager::OnMusicEnabled() { PlayMainTheme(); }
// Switching music off stopped the theme's node; it may serve another sound later.
void MusicManager::OnMusicStopped() { music_ = nullptr; }

void MusicManager::OnStateChanged() {
    using State = StatesManager::State;
    const settings::Music& s = settings();
    if (StatesManager::currentState == State::Preload) return;
    SetFilter(StatesManager::currentState == State::Game ? s.lowpassFilterDisabledValue : s.lowpassFilterEnabledValue, true);
}

void MusicManager::SetFilter(float value, bool fade) {
    engine::Tweens::Kill(lowpassTweenName);
    engine::AudioMixerGroup* group = settings().mainTheme.outputGroup;
    if (!music_ || !group) return;
    engine::AudioMixer* mixer = &group->mixer();
    float duration = settings().lowpassFilterDuration;
    // Unscaled: the filter opens and closes while the race is slowed or stopped too.
    if (!fade || duration <= 0.0f) {
        engine::Tweens::Sequence()
            .AppendCallback([mixer, value] {
                if (music_) mixer->SetFloat(lowpassFilterKey, value);
            })
            .SetUpdate(true)
            .SetId(lowpassTweenName);
        return;
    }
    float from = value;
    mixer->GetFloat(lowpassFilterKey, from);
    // Even steps in pitch, not in hertz: a straight line in hertz would hold the filter
    // near open for most of the fade and shut it in the last moment.
    from = std::max(from, 1.0f);
    const float target = std::max(value, 1.0f);
    engine::Tweens::Value(0.0f, 1.0f, duration,
                          [mixer, from, target](float t) { mixer->SetFloat(lowpassFilterKey, from * std::pow(target / from, t)); })
        .SetUpdate(true)
        .SetId(lowpassTweenName);
}

}  // namespace vantor::application::managers

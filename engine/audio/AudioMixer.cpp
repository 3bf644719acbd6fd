/*
 * Builds a mixer's group tree and maps exposed names to a group's volume or cutoff. The
 * constructor puts the master group first in groups_, and AddGroup relies on that when no parent
 * is given. SetFloat and GetFloat resolve a name with Find, then go through the group's own
 * accessors, so the group's clamping holds for named access too. The static functions turn
 * decibels and hertz into gains.
 */
#include "engine/audio/AudioMixer.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine {

namespace {
constexpr float kShelfReference = 5000.0f;  // where the device's low-pass shelf begins

// A cutoff of 5000 gives r = 1 and a gain of about 0.707. The cutoff must be above zero;
// LowpassGainHF clamps it first.
float FirstOrderGainAtShelf(float cutoff) {
    float r = kShelfReference / cutoff;
    return 1.0f / std::sqrt(1.0f + r * r);
}
}  // namespace

AudioMixer::AudioMixer(std::string name) : name_(std::move(name)) {
    // The group's constructor is private and reachable here through friendship, which
    // std::make_unique would not have.
    groups_.push_back(std::unique_ptr<AudioMixerGroup>(new AudioMixerGroup(*this, "Master", nullptr)));
}

AudioMixer& AudioMixer::Default() {
    static AudioMixer* mixer = [] {
        auto* m = new AudioMixer("Default");
        AudioMixerGroup& music = m->AddGroup("Music");
        AudioMixerGroup& gameplay = m->AddGroup("Gameplay");
        AudioMixerGroup& ui = m->AddGroup("UI");
        m->ExposeParameter("MasterVolume", m->master(), MixerParameter::VolumeDb);
        m->ExposeParameter("MusicVolume", music, MixerParameter::VolumeDb);
        m->ExposeParameter("GameplayVolume", gameplay, MixerParameter::VolumeDb);
        m->ExposeParameter("UIVolume", ui, MixerParameter::VolumeDb);
        m->ExposeParameter("MusicLowpass", music, MixerParameter::LowpassCutoff);
        return m;
    }();
    // Never destroyed: sources anywhere may still point at its groups at exit.
    return *mixer;
}

AudioMixerGroup& AudioMixer::AddGroup(std::string name, AudioMixerGroup* parent) {
    if (FindGroup(name)) throw std::invalid_argument("audio mixer '" + name_ + "' already has a group '" + name + "'");
    if (parent && &parent->mixer() != this)
        throw std::invalid_argument("audio mixer '" + name_ + "': parent of group '" + name + "' belongs to mixer '" +
                                    parent->mixer().name() + "'");
    // Each group is its own allocation, so growing the vector leaves the pointers held by child
    // groups, exposed parameters and sources valid. A parent has to exist before its child, so
    // every parent chain ends at the master.
    groups_.push_back(std::unique_ptr<AudioMixerGroup>(new AudioMixerGroup(*this, std::move(name), parent ? parent : &master())));
    return *groups_.back();
}

AudioMixerGroup* AudioMixer::FindGroup(std::string_view name) const {
    for (auto& g : groups_)
        if (g->name() == name) return g.get();
    return nullptr;
}

AudioMixerGroup& AudioMixer::GetGroup(std::string_view name) const {
    if (AudioMixerGroup* g = FindGroup(name)) return *g;
    throw std::out_of_range("audio mixer '" + name_ + "' has no group '" + std::string(name) + "'");
}

void AudioMixer::ExposeParameter(std::string parameter, AudioMixerGroup& group, MixerParameter what) {
    if (Find(parameter))
        throw std::invalid_argument("audio mixer '" + name_ + "' already exposes '" + parameter + "'");
    if (&group.mixer() != this)
        throw std::invalid_argument("audio mixer '" + name_ + "': parameter '" + parameter + "' names group '" +
                                    group.name() + "' of mixer '" + group.mixer().name() + "'");
    exposed_.push_back({std::move(parameter), &group, what});
}

const AudioMixer::Exposed* AudioMixer::Find(std::string_view parameter) const {
    for (auto& e : exposed_)
        if (e.name == parameter) return &e;
    return nullptr;
}

bool AudioMixer::SetFloat(std::string_view parameter, float value) {
    const Exposed* e = Find(parameter);
    if (!e) return false;
    if (e->what == MixerParameter::VolumeDb)
        e->group->SetVolumeDb(value);
    else
        e->group->SetLowpassCutoff(value);
    return true;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& value) const {
    const Exposed* e = Find(parameter);
    if (!e) return false;
    // Reads what the group stored, not what was asked for: after setting a volume of 30 dB this
    // gives 20.
    value = e->what == MixerParameter::VolumeDb ? e->group->volumeDb() : e->group->lowpassCutoff();
    return true;
}

float AudioMixer::DbToLinear(float db) {
    // The formula would still give 0.0001 at -80 dB; the floor has to be exactly zero to be
    // silent. Above it, -20 dB gives 0.1 and 20 dB gives 10.
    if (db <= AudioMixerGroup::kMinVolumeDb) return 0.0f;
    return std::pow(10.0f, db / 20.0f);
}

float AudioMixer::LinearToDb(float linear) {
    // 0.0001 is -80 dB, so the floor maps back to itself, and zero or negative gains never reach
    // log10. There is no upper limit here: 100 gives 40 dB, which SetVolumeDb would cut to 20.
    if (linear <= 0.0001f) return AudioMixerGroup::kMinVolumeDb;
    return std::max(AudioMixerGroup::kMinVolumeDb, 20.0f * std::log10(linear));
}

float AudioMixer::LowpassGainHF(float cutoffHz) {
    float fc = std::clamp(cutoffHz, AudioMixerGroup::kMinCutoff, AudioMixerGroup::kOpenCutoff);
    // A cutoff of 5000 gives 0.707 / 0.975, about 0.725. The min keeps rounding from lifting the
    // result above 1.
    return std::min(1.0f, FirstOrderGainAtShelf(fc) / FirstOrderGainAtShelf(AudioMixerGroup::kOpenCutoff));
}

}  // namespace engine

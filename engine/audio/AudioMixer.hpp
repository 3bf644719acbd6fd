#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioMixerGroup.hpp"

namespace engine {

// What an exposed parameter drives on its group.
enum class MixerParameter { VolumeDb,
                            LowpassCutoff };

// A tree of groups under "Master" and named parameters exposed on them, which the game
// sets and reads (and tweens) by name. Volumes are in decibels, cutoffs in hertz.
class AudioMixer {
public:
    explicit AudioMixer(std::string name = "Mixer");
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // The game's mixer: Master with the children Music, Gameplay and UI, exposing
    // "MasterVolume", "MusicVolume", "GameplayVolume", "UIVolume" (dB) and
    // "MusicLowpass" (Hz). Sources with no output group play through its Master.
    static AudioMixer& Default();

    const std::string& name() const { return name_; }
    AudioMixerGroup& master() const { return *groups_.front(); }
    // A new group under `parent` (the master group when null). Throws
    // std::invalid_argument when the name is taken or the parent is another mixer's.
    AudioMixerGroup& AddGroup(std::string name, AudioMixerGroup* parent = nullptr);
    AudioMixerGroup* FindGroup(std::string_view name) const;
    // Throws std::out_of_range naming the group when there is none.
    AudioMixerGroup& GetGroup(std::string_view name) const;
    const std::vector<std::unique_ptr<AudioMixerGroup>>& groups() const { return groups_; }

    // Exposes `what` of `group` as `parameter`. Throws std::invalid_argument when the
    // name is taken or the group is another mixer's.
    void ExposeParameter(std::string parameter, AudioMixerGroup& group, MixerParameter what);
    bool HasParameter(std::string_view parameter) const { return Find(parameter) != nullptr; }
    // False (and nothing changes) for a name that is not exposed.
    bool SetFloat(std::string_view parameter, float value);
    bool GetFloat(std::string_view parameter, float& value) const;

    static float DbToLinear(float db);
    static float LinearToDb(float linear);
    // The gain at high frequencies for a cutoff: the device's low-pass is a shelf whose
    // high band starts at 5 kHz, so a cutoff fc becomes the attenuation that a
    // first-order low-pass at fc has at 5 kHz, 1 / sqrt(1 + (5000 / fc)^2), scaled so
    // that the open cutoff (22 kHz) gives exactly 1.
    static float LowpassGainHF(float cutoffHz);

private:
    struct Exposed {
        std::string name;
        AudioMixerGroup* group;
        MixerParameter what;
    };
    const Exposed* Find(std::string_view parameter) const;

    std::string name_;
    std::vector<std::unique_ptr<AudioMixerGroup>> groups_;
    std::vector<Exposed> exposed_;
};

}  // namespace engine

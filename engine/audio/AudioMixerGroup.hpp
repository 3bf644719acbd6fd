#pragma once
#include <string>

namespace engine {

class AudioMixer;

// One bus of a mixer. A group's volume multiplies its parent's, and a source routed to
// it hears the lowest low-pass cutoff found on the way up to the master group.
class AudioMixerGroup {
public:
    AudioMixerGroup(const AudioMixerGroup&) = delete;
    AudioMixerGroup& operator=(const AudioMixerGroup&) = delete;

    static constexpr float kMinVolumeDb = -80.0f;  // and below: silent
    static constexpr float kMaxVolumeDb = 20.0f;
    static constexpr float kMinCutoff = 10.0f;
    static constexpr float kOpenCutoff = 22000.0f;  // and above: no filtering

    const std::string& name() const { return name_; }
    AudioMixerGroup* parent() const { return parent_; }
    AudioMixer& mixer() const { return *mixer_; }

    float volumeDb() const { return volumeDb_; }
    // Clamped to [kMinVolumeDb, kMaxVolumeDb].
    void SetVolumeDb(float db);
    float lowpassCutoff() const { return cutoff_; }
    // Hertz, clamped to [kMinCutoff, kOpenCutoff].
    void SetLowpassCutoff(float hz);

    // This group's volume times every parent's, as a linear gain.
    float EffectiveVolume() const;
    // The lowest cutoff on the path to the master group.
    float EffectiveLowpassCutoff() const;

private:
    friend class AudioMixer;
    AudioMixerGroup(AudioMixer& mixer, std::string name, AudioMixerGroup* parent)
        : mixer_(&mixer), parent_(parent), name_(std::move(name)) {}

    AudioMixer* mixer_;
    AudioMixerGroup* parent_;
    std::string name_;
    float volumeDb_ = 0.0f;
    float cutoff_ = kOpenCutoff;
};

}  // namespace engine

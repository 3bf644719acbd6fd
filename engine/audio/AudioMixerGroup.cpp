/*
 * Holds one group's settings and combines them up the parent chain on each call, so a parent's
 * change shows at the next read.
 */
#include "engine/audio/AudioMixerGroup.hpp"

#include <algorithm>

#include "engine/audio/AudioMixer.hpp"

namespace engine {

void AudioMixerGroup::SetVolumeDb(float db) {
    // NaN fails db == db and becomes 0 dB; std::clamp would pass it through.
    volumeDb_ = std::clamp(db == db ? db : 0.0f, kMinVolumeDb, kMaxVolumeDb);
}

void AudioMixerGroup::SetLowpassCutoff(float hz) {
    cutoff_ = std::clamp(hz == hz ? hz : kOpenCutoff, kMinCutoff, kOpenCutoff);
}

float AudioMixerGroup::EffectiveVolume() const {
    float gain = 1.0f;
    for (const AudioMixerGroup* g = this; g; g = g->parent_) gain *= AudioMixer::DbToLinear(g->volumeDb_);
    return gain;
}

float AudioMixerGroup::EffectiveLowpassCutoff() const {
    float cutoff = kOpenCutoff;
    for (const AudioMixerGroup* g = this; g; g = g->parent_) cutoff = std::min(cutoff, g->cutoff_);
    return cutoff;
}

}  // namespace engine

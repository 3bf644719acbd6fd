/*
 * Passes playback calls on to the AudioSystem the source is registered with, which owns the voices
 * and the clock and updates this object's state. Going live registers the source and going dead
 * stops and removes it. Without a system, calls that start sound do nothing, while Stop and
 * SetTime still update the stored fields.
 */
#include "engine/audio/AudioSource.hpp"

#include <algorithm>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioMixer.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/core/Log.hpp"

namespace engine {

AudioSource::~AudioSource() {
    if (system_) system_->RemoveSource(*this);
}

void AudioSource::VisitFields(FieldVisitor& v) {
    v.Field("volume", volume);
    v.Field("pitch", pitch);
    v.Field("loop", loop);
    v.Field("playOnAwake", playOnAwake);
    v.Field("mute", mute);
    v.Field("spatialBlend", spatialBlend);
    v.Field("minDistance", minDistance);
    v.Field("maxDistance", maxDistance);
    v.Enum("rolloff", rolloff, {{"Logarithmic", AudioRolloff::Logarithmic}, {"Linear", AudioRolloff::Linear}});
    v.Field("priority", priority);
    std::string before = outputName_;
    v.Field("output", outputName_);
    // The group is looked up only when the visit changed the name, so an output assigned directly
    // in code survives a visit that leaves the name alone.
    if (outputName_ != before) {
        output = outputName_.empty() ? nullptr : AudioMixer::Default().FindGroup(outputName_);
        if (!output && !outputName_.empty())
            Log::Warning("audio: AudioSource output: no mixer group '" + outputName_ + "', playing through Master");
    }
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    if (clip == clip_) return;
    // Stop also resets the start time. On a stopped source that step is skipped, so a time set
    // beforehand carries over to the new clip and running one-shots go on.
    if (state_ != State::Stopped) Stop();
    clip_ = std::move(clip);
}

void AudioSource::Play() {
    if (system_) system_->StartSource(*this, 0);
}

void AudioSource::PlayDelayed(float seconds) {
    if (system_) system_->StartSource(*this, std::max(0.0f, seconds));
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale) {
    if (system_ && clip) system_->StartOneShot(*this, clip, volumeScale);
}

void AudioSource::Pause() {
    if (system_) system_->PauseSource(*this);
}

void AudioSource::UnPause() {
    if (system_) system_->UnPauseSource(*this);
}

void AudioSource::Stop() {
    if (system_)
        system_->StopSource(*this);
    else
        state_ = State::Stopped;
    // StopSource leaves startTime_ as it is, so the rewind happens here.
    startTime_ = 0;
}

float AudioSource::time() const {
    return system_ ? static_cast<float>(system_->SourceTime(*this)) : static_cast<float>(startTime_);
}

void AudioSource::SetTime(float seconds) {
    if (system_)
        system_->SetSourceTime(*this, std::max(0.0f, seconds));
    else
        startTime_ = std::max(0.0f, seconds);
}

void AudioSource::OnLiveChanged(bool live) {
    if (live) {
        if (AudioSystem* s = AudioSystem::Current()) s->AddSource(*this);
        // Has to follow AddSource, which sets the system_ that Play needs.
        if (playOnAwake && clip_) Play();
    } else if (system_) {
        system_->StopSource(*this);
        startTime_ = 0;
        system_->RemoveSource(*this);
    }
}

}  // namespace engine

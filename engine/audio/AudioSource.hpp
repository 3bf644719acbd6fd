#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Component.hpp"

namespace engine {

class AudioClip;
class AudioMixerGroup;
class AudioSystem;

// How a fully spatial sound fades between minDistance and maxDistance.
enum class AudioRolloff : uint8_t {
    Logarithmic,  // minDistance / distance: -6 dB per doubling, held beyond maxDistance
    Linear,       // full at minDistance, silent at maxDistance
};

// Plays a clip at its object's position. The settings below are public and read by the
// audio system every frame, so they can be changed (or tweened) while a sound plays.
// A source plays through the current AudioSystem; with none, Play does nothing.
// Deactivating the object (or disabling the source) stops it.
class AudioSource final : public Component {
public:
    AudioSource() = default;
    ~AudioSource() override;

    std::string_view TypeName() const override { return "AudioSource"; }
    // volume, pitch, loop, playOnAwake, mute, spatialBlend, minDistance, maxDistance,
    // rolloff, priority and output (a group name of the default mixer).
    void VisitFields(FieldVisitor& v) override;

    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    // A different clip stops what the source is playing.
    void SetClip(std::shared_ptr<AudioClip> clip);

    float volume = 1.0f;
    // Playback rate: 2 plays an octave higher and twice as fast. Clamped to [0, 8].
    float pitch = 1.0f;
    bool loop = false;
    // Plays each time the source becomes active and enabled.
    bool playOnAwake = false;
    bool mute = false;
    // 0: a flat 2D sound; 1: positioned, panned and attenuated with distance from the
    // listener; values between blend the two.
    float spatialBlend = 0.0f;
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
    AudioRolloff rolloff = AudioRolloff::Logarithmic;
    // 0 is the most important, 256 the least. When every voice is busy, a new sound
    // takes the voice of the least important one if that is no more important.
    int priority = 128;
    // Null plays through the default mixer's Master group.
    AudioMixerGroup* output = nullptr;

    // Starts the clip from `time()` (0 unless set), restarting it if it plays.
    void Play();
    // Starts after `seconds` of audio time (sample-exact on the loopback device).
    void PlayDelayed(float seconds);
    // Plays `clip` once on a voice of its own with this source's position, pitch and
    // output, at volume * volumeScale; it does not interrupt the main clip. Stop and
    // Pause act on these too.
    void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1.0f);
    void Pause();
    void UnPause();
    // Stops the main clip and the one-shots and rewinds to 0.
    void Stop();

    // The main clip is playing or waiting for its delay (not paused, one-shots aside).
    bool isPlaying() const { return state_ == State::Playing || state_ == State::Scheduled; }
    bool isPaused() const { return state_ == State::Paused; }
    // Playback position of the main clip in seconds of the clip.
    float time() const;
    void SetTime(float seconds);

protected:
    void OnLiveChanged(bool live) override;

private:
    friend class AudioSystem;
    enum class State : uint8_t { Stopped,
                                 Scheduled,
                                 Playing,
                                 Paused };

    std::shared_ptr<AudioClip> clip_;
    std::string outputName_;  // authored; resolved on the default mixer
    AudioSystem* system_ = nullptr;
    int registryIndex_ = -1;
    int voice_ = -1;  // the main clip's voice, -1 when none
    State state_ = State::Stopped;
    State pausedFrom_ = State::Stopped;
    int64_t startSample_ = 0;  // when Scheduled: the system clock sample it starts at
    int64_t pausedDelay_ = 0;  // when paused while Scheduled: samples still to wait
    double startTime_ = 0;     // clip seconds a Play starts from
    double virtualTime_ = 0;   // clip seconds while playing without a voice
};

}  // namespace engine

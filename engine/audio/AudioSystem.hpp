#pragma once
// engine/audio: sound clips (WAV, OGG Vorbis), sources with volume, pitch, loop,
// delays, one-shots and a 2D-to-3D spatial blend, one listener, and mixers whose groups
// multiply down a tree and expose volume (dB) and low-pass cutoff (Hz) parameters by
// name. On OpenAL Soft (EFX low-pass filters, the loopback device); OpenAL stays
// inside this module's .cpp files.
//
// Without a sound card the system runs on the loopback device and renders each frame's
// audio into a scratch buffer itself, so playback time, delays and clip ends advance
// exactly with the frames, the same on every run. Tests read that rendered audio.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Module.hpp"

namespace engine {

class AudioClip;
class AudioListener;
class AudioSource;

enum class AudioDevice {
    Default,   // the system's sound output; the loopback device when there is none
    Loopback,  // no output at all (headless runs, tests)
};

struct AudioSettings {
    AudioDevice device = AudioDevice::Default;
    int sampleRate = 48000;  // of the loopback device
    int voices = 32;         // sounds that can play at once
    // Whether a clip keeps its decoded samples once the device has a copy. The game has
    // one device for the whole run and drops them (the music alone is megabytes); tools
    // and tests that open several devices in turn keep them to upload again.
    bool keepUploadedSamples = true;
};

// Owns the device, the voices and the frame step. Meant to be one at a time: the last
// one made is the Current() one. Sources and listeners join it when they become live;
// those already live in the current world join when it is made.
class AudioSystem final : public Module {
public:
    explicit AudioSystem(const AudioSettings& settings = {});
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    static AudioSystem* Current();

    // After tweens, animators and the behaviours' LateUpdate, so it sees this frame's
    // mixer values, camera and object positions.
    int Order() const override { return 100; }
    void OnLateUpdate() override;
    // Losing the window's focus or minimising it pauses every sound, like a phone app
    // sent to the background; both must be back before the sound goes on.
    void OnPause(bool paused) override;
    void OnFocus(bool focused) override;
    void OnQuit() override;

    // One frame of `seconds` of audio time: follows listener and sources, applies
    // group volumes and filters, starts delayed sounds that are due, and on the
    // loopback device renders that much audio. OnLateUpdate calls it with the
    // unscaled frame time.
    void Step(float seconds);
    // Pauses every sound (and, on the loopback device, the audio clock) until resumed.
    void SetPaused(bool paused);
    bool paused() const;

    // True when nothing can be heard: the loopback device is in use.
    bool loopback() const;
    int sampleRate() const;
    int voiceCount() const;
    // Voices playing or paused.
    int activeVoiceCount() const;
    // Audio time rendered or stepped so far, in samples.
    int64_t clockSamples() const;

    // Loopback device only: while set, every rendered frame is appended to `capture` as
    // interleaved stereo floats (left, right). Null stops the capture. Without one the
    // loopback device mixes at zero gain, which is cheaper: clocks, voice times and clip
    // ends come out the same either way.
    void SetCapture(std::vector<float>* capture);

private:
    friend class AudioSource;
    friend class AudioListener;
    friend class AudioClip;
    struct Impl;

    void AddSource(AudioSource& s);
    void RemoveSource(AudioSource& s);
    void AddListener(AudioListener& l);
    void RemoveListener(AudioListener& l);
    void StartSource(AudioSource& s, float delaySeconds);
    void StartOneShot(AudioSource& s, const std::shared_ptr<AudioClip>& clip, float volumeScale);
    void PauseSource(AudioSource& s);
    void UnPauseSource(AudioSource& s);
    void StopSource(AudioSource& s);
    double SourceTime(const AudioSource& s) const;
    void SetSourceTime(AudioSource& s, double seconds);
    void ReleaseClip(const AudioClip& clip);

    std::unique_ptr<Impl> impl_;
};

}  // namespace engine

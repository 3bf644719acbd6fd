#include "engine/audio/AudioSystem.hpp"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/efx.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioListener.hpp"
#include "engine/audio/AudioMixer.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/math/Math.hpp"

namespace engine {

namespace {

AudioSystem* g_current = nullptr;
// Live systems, oldest first; the newest is the current one.
std::vector<AudioSystem*> g_live;
constexpr int kRenderChunk = 1024;  // frames per loopback render call
constexpr float kMaxPitch = 8.0f;
// A streamed clip plays from a queue of this many buffers of kStreamFrames frames each,
// refilled every frame (and between loopback render calls): about 1.5 s ahead at 44.1 kHz,
// far more than one render call takes even at the highest pitch.
constexpr int kStreamBuffers = 4;
constexpr int kStreamFrames = 16384;
// OpenAL's mixer keeps a voice's place in its clip in fixed point with this many
// fraction bits, and moves it by the pitch times the clip's rate over the device's.
constexpr int kFracBits = 12;

// OpenAL's backends print their failed probes (no ALSA card, no PulseAudio server)
// straight to stderr; the game says what happened in one line of its own instead.
class QuietStderr {
public:
    QuietStderr() {
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        int null = open("/dev/null", O_WRONLY);
        if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) close(null);
    }
    ~QuietStderr() {
        std::fflush(stderr);
        if (saved_ >= 0) {
            dup2(saved_, STDERR_FILENO);
            close(saved_);
        }
    }

private:
    int saved_ = -1;
};

void LogSilentOnce() {
    static bool said = false;
    if (said) return;
    said = true;
    Log::Info("audio: no sound device, running silently");
}

}  // namespace

struct AudioSystem::Impl {
    // A streamed clip's queue on a voice: buffers never cross the clip's end, so each
    // queued one knows the clip frame it starts at.
    struct Stream {
        ALuint buffers[kStreamBuffers] = {};  // made the first time the voice streams
        int start[kStreamBuffers] = {};
        int frames[kStreamBuffers] = {};
        int head = 0, queued = 0;  // the oldest queued buffer and how many are
        int next = 0;              // the clip frame the next buffer starts at
    };

    struct Voice {
        ALuint source = 0;
        ALuint filter = 0;
        AudioSource* owner = nullptr;
        std::shared_ptr<AudioClip> clip;
        bool active = false;
        bool oneShot = false;
        bool userPaused = false;
        float volumeScale = 1.0f;
        int priority = 128;
        uint64_t order = 0;
        // What was last handed to OpenAL, so unchanged values are not sent again.
        float gain = -1, pitch = -1, gainHF = -1;
        int looping = -1;
        Vector3 position{1e30f};
        bool streaming = false;
        Stream stream;
        // Where the mixer has the voice, kept here as it does, so a device nobody hears
        // need not mix at all: the place in the clip (fixed point) and whether it moves.
        int64_t place = 0;
        ALint run = AL_STOPPED;  // AL_PLAYING, AL_PAUSED or AL_STOPPED
    };

    AudioSettings settings;
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool isLoopback = false;
    bool efx = false;
    int rate = 48000;
    std::vector<Voice> voices;
    std::vector<AudioSource*> sources;
    std::vector<AudioListener*> listeners;
    std::vector<AudioClip*> uploaded;
    std::vector<float> scratch;
    std::vector<uint8_t> streamScratch;
    std::vector<float>* capture = nullptr;
    int64_t clock = 0;
    double fraction = 0;
    bool paused = false;
    bool minimised = false, unfocused = false;
    uint64_t nextOrder = 1;
    Vector3 listenerPosition{0.0f};
    Quaternion listenerInverse = math::Identity();

    // No auxiliary sends: the game uses no effect slots (its filters are direct ones), and
    // OpenAL gives each of its 256 voices room for every send asked for (2 by default).
    bool OpenDefault() {
        QuietStderr quiet;
        device = alcOpenDevice(nullptr);
        if (!device) return false;
        ALCint attrs[] = {ALC_HRTF_SOFT, ALC_FALSE, ALC_MONO_SOURCES, settings.voices,
                          ALC_MAX_AUXILIARY_SENDS, 0, 0};
        context = alcCreateContext(device, attrs);
        if (!context) {
            alcCloseDevice(device);
            device = nullptr;
            return false;
        }
        return true;
    }

    bool OpenLoopback() {
        QuietStderr quiet;
        if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return false;
        device = alcLoopbackOpenDeviceSOFT(nullptr);
        if (!device) return false;
        rate = std::max(8000, settings.sampleRate);
        if (!alcIsRenderFormatSupportedSOFT(device, rate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
            alcCloseDevice(device);
            device = nullptr;
            return false;
        }
        ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                          ALC_FREQUENCY, rate, ALC_HRTF_SOFT, ALC_FALSE, ALC_MONO_SOURCES, settings.voices,
                          ALC_MAX_AUXILIARY_SENDS, 0, 0};
        context = alcCreateContext(device, attrs);
        if (!context) {
            alcCloseDevice(device);
            device = nullptr;
            return false;
        }
        isLoopback = true;
        scratch.assign(static_cast<size_t>(kRenderChunk) * 2, 0.0f);
        return true;
    }

    void CreateVoices() {
        alcMakeContextCurrent(context);
        alDistanceModel(AL_NONE);  // distance attenuation is ours, to blend it with 2D
        efx = alcIsExtensionPresent(device, "ALC_EXT_EFX") == ALC_TRUE;
        if (!isLoopback) {
            ALCint f = 0;
            alcGetIntegerv(device, ALC_FREQUENCY, 1, &f);
            if (f > 0) rate = f;
        }
        voices.reserve(static_cast<size_t>(std::max(0, settings.voices)));
        for (int i = 0; i < settings.voices; ++i) {
            alGetError();
            Voice v;
            alGenSources(1, &v.source);
            if (alGetError() != AL_NO_ERROR) break;  // the device gives no more
            alSourcei(v.source, AL_SOURCE_RELATIVE, AL_TRUE);
            alSourcef(v.source, AL_ROLLOFF_FACTOR, 0.0f);
            alSourcef(v.source, AL_MAX_GAIN, 16.0f);  // lets groups above 0 dB amplify
            if (efx) {
                alGenFilters(1, &v.filter);
                alFilteri(v.filter, AL_FILTER_TYPE, AL_FILTER_LOWPASS);
                alFilterf(v.filter, AL_LOWPASS_GAIN, 1.0f);
                alFilterf(v.filter, AL_LOWPASS_GAINHF, 1.0f);
            }
            alGetError();
            voices.push_back(v);
        }
    }

    ALuint Upload(const std::shared_ptr<AudioClip>& clip, AudioSystem* self) {
        if (clip->buffer_ && clip->uploader_ == self) return clip->buffer_;
        if (clip->frames_ <= 0) return 0;
        if (!clip->HasSamples()) {
            Log::Warning("audio: clip '" + clip->name_ + "': its samples were released after an earlier device took them");
            return 0;
        }
        ALuint buffer = 0;
        alGetError();
        alGenBuffers(1, &buffer);
        bool stereo = clip->channels_ == 2;
        if (!clip->pcm16_.empty())
            alBufferData(buffer, stereo ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, clip->pcm16_.data(),
                         static_cast<ALsizei>(clip->pcm16_.size() * sizeof(int16_t)), clip->frequency_);
        else
            alBufferData(buffer, stereo ? AL_FORMAT_STEREO_FLOAT32 : AL_FORMAT_MONO_FLOAT32, clip->pcmFloat_.data(),
                         static_cast<ALsizei>(clip->pcmFloat_.size() * sizeof(float)), clip->frequency_);
        if (alGetError() != AL_NO_ERROR) {
            alDeleteBuffers(1, &buffer);
            Log::Warning("audio: clip '" + clip->name_ + "': the device refused its sample data");
            return 0;
        }
        clip->buffer_ = buffer;
        clip->uploader_ = self;
        uploaded.push_back(clip.get());
        if (!settings.keepUploadedSamples) clip->ReleaseSamples();
        return buffer;
    }

    // The voice a new sound of `priority` gets: a free one, else the least important
    // busy one if it matters no more than the newcomer (one-shots and older sounds
    // go first among equals); -1 when the sound has to do without.
    int Acquire(int priority) {
        int best = -1;
        for (int i = 0; i < static_cast<int>(voices.size()); ++i) {
            const Voice& v = voices[i];
            if (!v.active) return i;
            if (best < 0) {
                best = i;
                continue;
            }
            const Voice& b = voices[best];
            if (v.priority != b.priority) {
                if (v.priority > b.priority) best = i;
            } else if (v.oneShot != b.oneShot) {
                if (v.oneShot) best = i;
            } else if (v.order < b.order) {
                best = i;
            }
        }
        if (best < 0 || voices[best].priority < priority) return -1;
        Steal(best);
        return best;
    }

    // A stolen main voice leaves its source playing on without sound, so its time and
    // end still follow the clip.
    void Steal(int index) {
        Voice& v = voices[index];
        if (!v.oneShot && v.owner) {
            v.owner->virtualTime_ = VoiceTime(v);
            v.owner->voice_ = -1;
        }
        Free(index);
    }

    void Free(int index) {
        Voice& v = voices[index];
        if (!v.oneShot && v.owner && v.owner->voice_ == index) v.owner->voice_ = -1;
        alSourceStop(v.source);
        alSourcei(v.source, AL_BUFFER, 0);
        ResetStream(v);
        v.run = AL_STOPPED;
        v.place = 0;
        v.clip.reset();
        v.owner = nullptr;
        v.active = false;
        v.userPaused = false;
    }

    double VoiceTime(const Voice& v) const {
        if (!v.clip) return 0;
        ALint offset = 0;
        if (!Heard()) return static_cast<double>(v.place >> kFracBits) / v.clip->frequency_;
        alGetSourcei(v.source, AL_SAMPLE_OFFSET, &offset);
        if (v.streaming) {
            // The offset counts from the oldest buffer still queued.
            const Stream& q = v.stream;
            int frame = q.next;
            for (int i = 0, b = q.head; i < q.queued; ++i, b = (b + 1) % kStreamBuffers) {
                if (offset < q.frames[b]) {
                    frame = q.start[b] + offset;
                    break;
                }
                offset -= q.frames[b];
            }
            return static_cast<double>(frame) / v.clip->frequency_;
        }
        return static_cast<double>(offset) / v.clip->frequency_;
    }

    void ResetStream(Voice& v) {
        Stream& q = v.stream;
        q.head = q.queued = q.next = 0;
        v.streaming = false;
    }

    // Hands the buffers the voice has played back and queues the clip's next frames in
    // them, wrapping to its start while the source loops.
    void Refill(Voice& v) {
        Stream& q = v.stream;
        ALint processed = 0;
        alGetSourcei(v.source, AL_BUFFERS_PROCESSED, &processed);
        for (; processed > 0 && q.queued > 0; --processed) {
            ALuint done = 0;
            alSourceUnqueueBuffers(v.source, 1, &done);
            q.head = (q.head + 1) % kStreamBuffers;
            --q.queued;
        }
        const AudioClip& clip = *v.clip;
        ALenum format = clip.floatSamples() ? (clip.channels_ == 2 ? AL_FORMAT_STEREO_FLOAT32 : AL_FORMAT_MONO_FLOAT32)
                                            : (clip.channels_ == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16);
        while (q.queued < kStreamBuffers) {
            if (q.next >= clip.frames_) {
                if (v.oneShot || !v.owner || !v.owner->loop) break;
                q.next = 0;
            }
            int n = clip.ReadDeviceFrames(q.next, kStreamFrames, streamScratch);
            if (n <= 0) break;
            int b = (q.head + q.queued) % kStreamBuffers;
            alBufferData(q.buffers[b], format, streamScratch.data(), static_cast<ALsizei>(streamScratch.size()),
                         clip.frequency_);
            alSourceQueueBuffers(v.source, 1, &q.buffers[b]);
            q.start[b] = q.next;
            q.frames[b] = n;
            q.next += n;
            ++q.queued;
        }
    }

    // Queues a streamed clip from `frame` on a stopped voice.
    bool StartStream(Voice& v, int frame) {
        Stream& q = v.stream;
        alGetError();
        if (!q.buffers[0]) alGenBuffers(kStreamBuffers, q.buffers);
        if (alGetError() != AL_NO_ERROR) {
            q.buffers[0] = 0;
            Log::Warning("audio: clip '" + v.clip->name_ + "': the device gives no buffers to stream it");
            return false;
        }
        alSourcei(v.source, AL_BUFFER, 0);
        alSourcei(v.source, AL_LOOPING, AL_FALSE);  // the queue would loop as a whole
        ResetStream(v);
        v.streaming = true;
        q.next = std::clamp(frame, 0, v.clip->frames_);
        Refill(v);
        return true;
    }

    // Starts a playing streamed voice over from `frame`, playing or paused as it was.
    void Restream(Voice& v, int frame) {
        alSourceStop(v.source);
        StartStream(v, frame);
        alSourcePlay(v.source);
        if (paused || v.userPaused) alSourcePause(v.source);
    }

    // Keeps every streamed voice fed; one that ran dry while the game stalled goes on
    // from where it stopped.
    void FeedStreams() {
        for (auto& v : voices) {
            if (!v.active || !v.streaming) continue;
            Refill(v);
            ALint state = AL_STOPPED;
            alGetSourcei(v.source, AL_SOURCE_STATE, &state);
            if (state == AL_STOPPED && v.stream.queued > 0) {
                alSourcePlay(v.source);
                if (paused || v.userPaused) alSourcePause(v.source);
            }
        }
    }

    ALint StateOf(const Voice& v) const {
        ALint state = AL_STOPPED;
        if (Heard()) alGetSourcei(v.source, AL_SOURCE_STATE, &state);
        else
            state = v.run;
        return state;
    }

    // alSourcePlay, alSourcePause and AL_SAMPLE_OFFSET, on the voice and on its copy
    // here: playing again restarts a playing or stopped voice and resumes a paused one.
    void Play(Voice& v) {
        alSourcePlay(v.source);
        if (v.run != AL_PAUSED) v.place = 0;
        v.run = AL_PLAYING;
    }
    void Pause(Voice& v) {
        alSourcePause(v.source);
        if (v.run == AL_PLAYING) v.run = AL_PAUSED;
    }
    void Seek(Voice& v, int frame) {
        if (v.streaming)
            Restream(v, frame);
        else
            alSourcei(v.source, AL_SAMPLE_OFFSET, frame);
        v.place = static_cast<int64_t>(frame) << kFracBits;
    }

    // Moves every playing voice on by `frames` of the device, as the mixer does: by a
    // step rounded to its fixed point, wrapping a looping clip and stopping at the end
    // of any other.
    void Advance(int64_t frames) {
        for (Voice& v : voices) {
            if (!v.active || v.run != AL_PLAYING || !v.clip) continue;
            float pitch = std::max(v.pitch, 0.0f) * (static_cast<float>(v.clip->frequency_) / static_cast<float>(rate));
            int64_t step = std::max<int64_t>(std::lrint(pitch * static_cast<float>(1 << kFracBits)), 1);
            v.place += step * frames;
            int64_t whole = v.place >> kFracBits, length = v.clip->frames_;
            if (whole < length) continue;
            if (v.looping == 1 && length > 0) {
                v.place = ((whole % length) << kFracBits) | (v.place & ((int64_t{1} << kFracBits) - 1));
            } else {
                v.run = AL_STOPPED;
                v.place = 0;
            }
        }
    }

    bool Start(int index, AudioSource& owner, const std::shared_ptr<AudioClip>& clip, bool oneShot, float scale,
               double offsetSeconds, AudioSystem* self) {
        ALuint buffer = clip->streamed() ? 0 : Upload(clip, self);
        if (!buffer && !clip->streamed()) return false;
        Voice& v = voices[index];
        v.owner = &owner;
        v.clip = clip;
        v.active = true;
        v.oneShot = oneShot;
        v.userPaused = false;
        v.volumeScale = scale;
        v.priority = owner.priority;
        v.order = nextOrder++;
        int frame = static_cast<int>(offsetSeconds * clip->frequency_);
        if (clip->streamed()) {
            if (!StartStream(v, frame < clip->frames_ ? frame : 0)) return false;
        } else {
            alSourcei(v.source, AL_BUFFER, static_cast<ALint>(buffer));
        }
        v.gain = v.pitch = v.gainHF = -1;
        v.looping = -1;
        v.position = Vector3(1e30f);
        Apply(v);
        bool seek = frame > 0 && frame < clip->frames_;
        if (seek && !clip->streamed()) alSourcei(v.source, AL_SAMPLE_OFFSET, frame);  // taken up by the play
        alSourcePlay(v.source);
        v.place = seek ? static_cast<int64_t>(frame) << kFracBits : 0;
        v.run = AL_PLAYING;
        // While the game is paused it waits, and starts when the game resumes.
        if (paused) Pause(v);
        return true;
    }

    void UpdateListener() {
        listenerPosition = Vector3(0.0f);
        listenerInverse = math::Identity();
        if (listeners.empty()) return;
        Transform& t = listeners.back()->transform();
        listenerPosition = t.position();
        listenerInverse = glm::conjugate(t.rotation());
    }

    static float Attenuation(const AudioSource& s, float distance) {
        float minD = std::max(0.01f, s.minDistance);
        float maxD = std::max(minD, s.maxDistance);
        if (s.rolloff == AudioRolloff::Linear) {
            if (maxD <= minD) return distance <= minD ? 1.0f : 0.0f;
            return std::clamp((maxD - distance) / (maxD - minD), 0.0f, 1.0f);
        }
        return minD / std::clamp(distance, minD, maxD);
    }

    void Apply(Voice& v) {
        AudioSource& s = *v.owner;
        const AudioMixerGroup& group = s.output ? *s.output : AudioMixer::Default().master();
        float blend = std::clamp(s.spatialBlend, 0.0f, 1.0f);

        // 2D sounds sit straight ahead of the listener (centred); spatial ones turn
        // towards their direction as the blend grows. OpenAL looks down -z where we
        // look down +z.
        Vector3 position(0.0f, 0.0f, -1.0f);
        float attenuation = 1.0f;
        if (blend > 0.0f) {
            Vector3 local = listenerInverse * (s.transform().position() - listenerPosition);
            float distance = glm::length(local);
            attenuation = Attenuation(s, distance);
            if (distance > 1e-4f) {
                Vector3 dir = local / distance;
                Vector3 al(dir.x, dir.y, -dir.z);
                position = position + (al - position) * blend;
                if (glm::length(position) < 1e-3f) position = Vector3(0.0f, 0.0f, -1.0f);
            }
        }
        float gain = s.mute ? 0.0f
                            : std::max(0.0f, s.volume) * std::max(0.0f, v.volumeScale) * group.EffectiveVolume() *
                                  (1.0f + (attenuation - 1.0f) * blend);
        float pitch = std::clamp(s.pitch == s.pitch ? s.pitch : 1.0f, 0.0f, kMaxPitch);
        int looping = (!v.oneShot && s.loop) ? 1 : 0;

        if (gain != v.gain) alSourcef(v.source, AL_GAIN, v.gain = gain);
        if (pitch != v.pitch) alSourcef(v.source, AL_PITCH, v.pitch = pitch);
        if (looping != v.looping && v.streaming) {
            // A streamed clip loops by queueing its start again after its end: one that
            // stops looping drops the start it has queued already.
            bool wrapped = false;
            for (int i = 1, b = v.stream.head; i < v.stream.queued; ++i, b = (b + 1) % kStreamBuffers)
                wrapped = wrapped || v.stream.start[(b + 1) % kStreamBuffers] < v.stream.start[b];
            if (!looping && v.looping == 1 && wrapped)
                Restream(v, static_cast<int>(std::lround(VoiceTime(v) * v.clip->frequency_)));
            v.looping = looping;
        } else if (looping != v.looping) {
            alSourcei(v.source, AL_LOOPING, (v.looping = looping) ? AL_TRUE : AL_FALSE);
        }
        if (position != v.position) {
            v.position = position;
            alSource3f(v.source, AL_POSITION, position.x, position.y, position.z);
        }
        if (efx) {
            float hf = Heard() ? AudioMixer::LowpassGainHF(group.EffectiveLowpassCutoff()) : 1.0f;
            if (hf != v.gainHF) {
                v.gainHF = hf;
                alFilterf(v.filter, AL_LOWPASS_GAINHF, hf);
                // A source copies the filter's settings when it is attached.
                alSourcei(v.source, AL_DIRECT_FILTER, static_cast<ALint>(v.filter));
            }
        }
    }

    // Nobody hears the loopback device unless its output is captured: until then the
    // listener is silent and the voices unfiltered, so the mixer still moves every voice
    // along its clip exactly as before (positions and ends depend on neither) but skips
    // most of the work on samples nobody reads. A capture hears it all.
    bool Heard() const { return !isLoopback || capture; }
    void ApplyListening() {
        if (!isLoopback || !context) return;
        alListenerf(AL_GAIN, capture ? 1.0f : 0.0f);
        for (auto& v : voices)
            if (v.active) Apply(v);
    }

    void Render(int64_t frames) {
        while (frames > 0) {
            int n = static_cast<int>(std::min<int64_t>(frames, kRenderChunk));
            // Unheard, the mixer would only move the voices along: that is done here.
            if (Heard()) {
                FeedStreams();
                alcRenderSamplesSOFT(device, scratch.data(), n);
            }
            Advance(n);
            if (capture) capture->insert(capture->end(), scratch.begin(), scratch.begin() + 2 * n);
            frames -= n;
            clock += n;
        }
    }

    // The scheduled source that starts first before `end`, or null.
    AudioSource* NextDue(int64_t end) const {
        AudioSource* next = nullptr;
        for (AudioSource* s : sources)
            if (s->state_ == AudioSource::State::Scheduled && s->startSample_ < end &&
                (!next || s->startSample_ < next->startSample_))
                next = s;
        return next;
    }
};

AudioSystem::AudioSystem(const AudioSettings& settings) : impl_(std::make_unique<Impl>()) {
    impl_->settings = settings;
    impl_->sources.reserve(256);  // a race keeps about 30 sources live
    bool open = false;
    if (settings.device == AudioDevice::Default) {
        open = impl_->OpenDefault();
        if (!open) LogSilentOnce();
    }
    if (!open) open = impl_->OpenLoopback();
    if (open) {
        impl_->CreateVoices();
        impl_->ApplyListening();
    } else
        Log::Warning("audio: OpenAL gives no device at all, sounds only keep time");
    g_live.push_back(this);
    g_current = this;
    // Objects made before the system (a camera built first) join it now.
    if (World::HasCurrent()) {
        std::vector<AudioSource*> sources;
        std::vector<AudioListener*> listeners;
        for (auto& object : World::Current().objects()) {
            object->GetComponents(sources);
            object->GetComponents(listeners);
        }
        for (AudioSource* s : sources)
            if (s->isActiveAndEnabled()) AddSource(*s);
        for (AudioListener* l : listeners)
            if (l->isActiveAndEnabled()) AddListener(*l);
    }
}

AudioSystem::~AudioSystem() {
    Impl& m = *impl_;
    if (m.context) alcMakeContextCurrent(m.context);
    for (size_t i = 0; i < m.voices.size(); ++i)
        if (m.voices[i].active) m.Free(static_cast<int>(i));
    for (AudioSource* s : m.sources) {
        s->system_ = nullptr;
        s->registryIndex_ = -1;
        s->voice_ = -1;
        s->state_ = AudioSource::State::Stopped;
    }
    for (AudioListener* l : m.listeners) l->system_ = nullptr;
    if (m.context) {
        for (auto& v : m.voices) {
            alDeleteSources(1, &v.source);
            if (v.filter) alDeleteFilters(1, &v.filter);
            if (v.stream.buffers[0]) alDeleteBuffers(kStreamBuffers, v.stream.buffers);
        }
        for (AudioClip* c : m.uploaded) {
            alDeleteBuffers(1, &c->buffer_);
            c->buffer_ = 0;
            c->uploader_ = nullptr;
        }
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(m.context);
    }
    if (m.device) alcCloseDevice(m.device);
    g_live.erase(std::remove(g_live.begin(), g_live.end(), this), g_live.end());
    if (g_current == this) {
        g_current = g_live.empty() ? nullptr : g_live.back();
        if (g_current && g_current->impl_->context) alcMakeContextCurrent(g_current->impl_->context);
    }
}

AudioSystem* AudioSystem::Current() { return g_current; }

void AudioSystem::OnLateUpdate() { Step(Time::unscaledDeltaTime()); }
void AudioSystem::OnPause(bool paused) {
    impl_->minimised = paused;
    SetPaused(impl_->minimised || impl_->unfocused);
}

void AudioSystem::OnFocus(bool focused) {
    impl_->unfocused = !focused;
    SetPaused(impl_->minimised || impl_->unfocused);
}

void AudioSystem::OnQuit() {
    for (AudioSource* s : impl_->sources) StopSource(*s);
}

bool AudioSystem::paused() const { return impl_->paused; }
bool AudioSystem::loopback() const { return impl_->isLoopback || !impl_->context; }
int AudioSystem::sampleRate() const { return impl_->rate; }
int AudioSystem::voiceCount() const { return static_cast<int>(impl_->voices.size()); }
int64_t AudioSystem::clockSamples() const { return impl_->clock; }
void AudioSystem::SetCapture(std::vector<float>* capture) {
    Impl& m = *impl_;
    bool wasHeard = m.Heard();
    m.capture = capture;
    // The device did not mix while nobody heard it: its voices take up their places
    // from here (whole samples; the fraction starts again at zero).
    if (!wasHeard && m.Heard())
        for (auto& v : m.voices)
            if (v.active && v.run != AL_STOPPED) m.Seek(v, static_cast<int>(v.place >> kFracBits));
    m.ApplyListening();
}

int AudioSystem::activeVoiceCount() const {
    int n = 0;
    for (auto& v : impl_->voices) n += v.active ? 1 : 0;
    return n;
}

void AudioSystem::SetPaused(bool paused) {
    Impl& m = *impl_;
    if (m.paused == paused) return;
    m.paused = paused;
    for (auto& v : m.voices) {
        if (!v.active || v.userPaused) continue;
        ALint state = m.StateOf(v);
        if (paused && state == AL_PLAYING) m.Pause(v);
        // Only what the pause held: a voice that ended meanwhile must not start over.
        if (!paused && state == AL_PAUSED) m.Play(v);
    }
}

void AudioSystem::Step(float seconds) {
    Impl& m = *impl_;
    if (m.paused) return;
    m.UpdateListener();
    for (auto& v : m.voices)
        if (v.active) m.Apply(v);

    double exact = std::max(0.0, static_cast<double>(seconds)) * m.rate + m.fraction;
    int64_t frames = static_cast<int64_t>(std::floor(exact));
    m.fraction = exact - static_cast<double>(frames);
    int64_t end = m.clock + frames;

    // Delayed sounds start on their sample: on the loopback device the render stops
    // there, starts them and goes on; a real device starts them on the frame.
    if (m.isLoopback) {
        while (AudioSource* s = m.NextDue(end)) {
            if (s->startSample_ > m.clock) m.Render(s->startSample_ - m.clock);
            s->state_ = AudioSource::State::Stopped;
            StartSource(*s, 0);
        }
        m.Render(end - m.clock);
    } else {
        m.clock = end;
        while (AudioSource* s = m.NextDue(end + 1)) {
            s->state_ = AudioSource::State::Stopped;
            StartSource(*s, 0);
        }
        m.FeedStreams();
    }

    // Sources without a voice keep the clip's time themselves.
    for (AudioSource* s : m.sources) {
        if (s->state_ != AudioSource::State::Playing || s->voice_ >= 0) continue;
        double length = s->clip_ ? s->clip_->length() : 0.0;
        s->virtualTime_ += static_cast<double>(seconds) * std::clamp(s->pitch, 0.0f, kMaxPitch);
        if (s->virtualTime_ < length) continue;
        if (s->loop && length > 0) {
            s->virtualTime_ = std::fmod(s->virtualTime_, length);
        } else {
            s->state_ = AudioSource::State::Stopped;
            s->startTime_ = 0;
        }
    }

    for (size_t i = 0; i < m.voices.size(); ++i) {
        Impl::Voice& v = m.voices[i];
        if (!v.active) continue;
        if (m.StateOf(v) != AL_STOPPED) continue;
        if (!v.oneShot && v.owner) {
            v.owner->state_ = AudioSource::State::Stopped;
            v.owner->startTime_ = 0;
        }
        m.Free(static_cast<int>(i));
    }
}

void AudioSystem::AddSource(AudioSource& s) {
    if (s.system_ == this) return;
    if (s.system_) s.system_->RemoveSource(s);
    s.system_ = this;
    s.registryIndex_ = static_cast<int>(impl_->sources.size());
    impl_->sources.push_back(&s);
}

void AudioSystem::RemoveSource(AudioSource& s) {
    if (s.system_ != this) return;
    StopSource(s);
    auto& list = impl_->sources;
    int i = s.registryIndex_;
    list[i] = list.back();
    list[i]->registryIndex_ = i;
    list.pop_back();
    s.registryIndex_ = -1;
    s.system_ = nullptr;
}

void AudioSystem::AddListener(AudioListener& l) {
    auto& list = impl_->listeners;
    list.erase(std::remove(list.begin(), list.end(), &l), list.end());
    list.push_back(&l);
    l.system_ = this;
}

void AudioSystem::RemoveListener(AudioListener& l) {
    auto& list = impl_->listeners;
    list.erase(std::remove(list.begin(), list.end(), &l), list.end());
    l.system_ = nullptr;
}

void AudioSystem::StartSource(AudioSource& s, float delaySeconds) {
    Impl& m = *impl_;
    if (s.voice_ >= 0) m.Free(s.voice_);
    if (!s.clip_ || s.clip_->samples() <= 0) {
        s.state_ = AudioSource::State::Stopped;
        return;
    }
    if (delaySeconds > 0.0f) {
        s.state_ = AudioSource::State::Scheduled;
        s.startSample_ = m.clock + static_cast<int64_t>(std::llround(static_cast<double>(delaySeconds) * m.rate));
        return;
    }
    double from = std::clamp(s.startTime_, 0.0, static_cast<double>(s.clip_->length()));
    s.state_ = AudioSource::State::Playing;
    s.virtualTime_ = from;
    int voice = m.Acquire(s.priority);
    if (voice >= 0 && m.Start(voice, s, s.clip_, false, 1.0f, from, this)) s.voice_ = voice;
}

void AudioSystem::StartOneShot(AudioSource& s, const std::shared_ptr<AudioClip>& clip, float volumeScale) {
    Impl& m = *impl_;
    if (clip->samples() <= 0) return;
    int voice = m.Acquire(s.priority);
    if (voice >= 0 && !m.Start(voice, s, clip, true, volumeScale, 0.0, this)) m.Free(voice);
}

void AudioSystem::PauseSource(AudioSource& s) {
    Impl& m = *impl_;
    if (s.state_ == AudioSource::State::Playing) {
        if (s.voice_ >= 0) {
            m.Pause(m.voices[s.voice_]);
            m.voices[s.voice_].userPaused = true;
        }
        s.pausedFrom_ = AudioSource::State::Playing;
        s.state_ = AudioSource::State::Paused;
    } else if (s.state_ == AudioSource::State::Scheduled) {
        s.pausedDelay_ = std::max<int64_t>(0, s.startSample_ - m.clock);
        s.pausedFrom_ = AudioSource::State::Scheduled;
        s.state_ = AudioSource::State::Paused;
    }
    for (auto& v : m.voices)
        if (v.active && v.oneShot && v.owner == &s && !v.userPaused) {
            m.Pause(v);
            v.userPaused = true;
        }
}

void AudioSystem::UnPauseSource(AudioSource& s) {
    Impl& m = *impl_;
    if (s.state_ == AudioSource::State::Paused) {
        if (s.pausedFrom_ == AudioSource::State::Scheduled) {
            s.startSample_ = m.clock + s.pausedDelay_;
            s.state_ = AudioSource::State::Scheduled;
        } else {
            s.state_ = AudioSource::State::Playing;
            if (s.voice_ >= 0) {
                m.voices[s.voice_].userPaused = false;
                if (!m.paused) m.Play(m.voices[s.voice_]);
            }
        }
    }
    for (auto& v : m.voices)
        if (v.active && v.oneShot && v.owner == &s && v.userPaused) {
            v.userPaused = false;
            if (!m.paused) m.Play(v);
        }
}

void AudioSystem::StopSource(AudioSource& s) {
    Impl& m = *impl_;
    for (size_t i = 0; i < m.voices.size(); ++i)
        if (m.voices[i].active && m.voices[i].owner == &s) m.Free(static_cast<int>(i));
    s.voice_ = -1;
    s.state_ = AudioSource::State::Stopped;
}

double AudioSystem::SourceTime(const AudioSource& s) const {
    switch (s.state_) {
        case AudioSource::State::Playing:
        case AudioSource::State::Paused:
            if (s.voice_ >= 0) return impl_->VoiceTime(impl_->voices[s.voice_]);
            return s.pausedFrom_ == AudioSource::State::Scheduled && s.state_ == AudioSource::State::Paused
                       ? s.startTime_
                       : s.virtualTime_;
        default:
            return s.startTime_;
    }
}

void AudioSystem::SetSourceTime(AudioSource& s, double seconds) {
    double length = s.clip_ ? s.clip_->length() : 0.0;
    seconds = std::clamp(seconds, 0.0, std::max(0.0, length));
    bool running = s.state_ == AudioSource::State::Playing ||
                   (s.state_ == AudioSource::State::Paused && s.pausedFrom_ == AudioSource::State::Playing);
    if (!running) {
        s.startTime_ = seconds;
        return;
    }
    if (s.voice_ >= 0) {
        Impl::Voice& v = impl_->voices[s.voice_];
        int frame = std::min(static_cast<int>(seconds * v.clip->frequency_), std::max(0, v.clip->frames_ - 1));
        impl_->Seek(v, frame);
    } else {
        s.virtualTime_ = seconds;
    }
}

void AudioSystem::ReleaseClip(const AudioClip& clip) {
    // Voices hold their clips, so no voice plays a clip that is going away.
    auto& list = impl_->uploaded;
    list.erase(std::remove(list.begin(), list.end(), &clip), list.end());
    if (impl_->context) alDeleteBuffers(1, &clip.buffer_);
    clip.buffer_ = 0;
    clip.uploader_ = nullptr;
}

}  // namespace engine

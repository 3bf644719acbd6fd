/*
 * Plays one sound per node through the AudioSource on its object, and destroys the node when the
 * sound is over. Resolve turns a Reference's authored names into a clip and a mixer group; Play
 * reads only those resolved pointers, so Resolve has to run first unless they were set directly.
 */
#include "framework/entities/AudioNode.hpp"

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioMixer.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "framework/managers/Registries.hpp"

namespace vantor::framework {

// Built on the first call with a fixed seed, so each run draws the same sequence.
engine::Random& Reference::random() {
    static engine::Random r(0x5EEDu);
    return r;
}

// With randomPitch set, each call draws a new value, so keep the result if it is needed twice.
float Reference::GetTargetPitch() const { return randomPitch ? random().Range(minRandomPitch, maxRandomPitch) : pitch; }

void Reference::VisitFields(engine::FieldVisitor& v) {
    v.Field("clip", clipName);
    v.Field("volume", volume);
    v.Field("pitch", pitch);
    v.Field("delay", delay);
    v.Field("spatial", spatial);
    v.Field("randomPitch", randomPitch);
    v.Field("minRandomPitch", minRandomPitch);
    v.Field("maxRandomPitch", maxRandomPitch);
    v.Field("output", output);
}

void Reference::Resolve() {
    clip = clipName.empty() ? nullptr : SoundsManager::GetSoundByName(clipName);
    outputGroup = output.empty() ? nullptr : engine::AudioMixer::Default().FindGroup(output);
    // An unknown group is only logged: outputGroup stays null and the clip can still play.
    if (!output.empty() && !outputGroup)
        engine::Log::Warning("sound reference '" + clipName + "': unknown mixer group '" + output + "'");
}

void AudioNode::Awake() {
    if (!GetComponent<engine::AudioSource>()) gameObject().AddComponent<engine::AudioSource>();
}

engine::AudioSource* AudioNode::source() const { return GetComponent<engine::AudioSource>(); }

AudioNode* AudioNode::Play(const Reference& reference, float pitch, float volume, bool loop) {
    auto* s = source();
    if (!s) {
        Destroy();
        return nullptr;
    }
    s->SetClip(reference.clip);
    s->volume = volume;
    s->pitch = pitch;
    s->loop = loop;
    s->spatialBlend = reference.spatial ? 1.0f : 0.0f;
    s->output = reference.outputGroup;
    SetParent(static_cast<engine::Transform*>(nullptr), false);
    // Checked after the source is set up, so the source has already lost its previous clip.
    if (!reference.clip) {
        Destroy();
        return nullptr;
    }
    if (reference.delay > 0) {
        Sequence({Delay(reference.delay, [s] { s->Play(); })});
    } else {
        s->Play();
    }
    if (!loop) {
        // The delay counts towards the lifetime because playback starts after it: a 2 s clip
        // delayed by 0.5 s ends at 2.5 s. The tween is named so that SetLoop can cancel it.
        float life = reference.clip->length() + reference.delay;
        Sequence({Delay(life, [this] { Destroy(); }), Name(singleLoopTweenName)});
    }
    return this;
}

void AudioNode::SetVolume(float v) {
    if (auto* s = source()) s->volume = v;
}
void AudioNode::SetPitch(float p) {
    if (auto* s = source()) s->pitch = p;
}
void AudioNode::SetLoop(bool loop) {
    if (auto* s = source()) s->loop = loop;
    // Otherwise the timer started by Play would destroy the node while it loops.
    StopTween(singleLoopTweenName, false);
}

void AudioNode::OnDestroy() {
    if (auto* s = source()) {
        s->Stop();
        s->SetClip(nullptr);
    }
}

void AudioNode::Pause() {
    Node::Pause();
    if (auto* s = source()) s->Pause();
}

void AudioNode::Resume() {
    Node::Resume();
    if (auto* s = source()) s->UnPause();
}

}  // namespace vantor::framework

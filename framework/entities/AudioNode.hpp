#pragma once
// Audio nodes: pooled objects that play one sound each and go back to their pool when
// it ends. `Reference` is the authored description of a sound.
#include <memory>
#include <string>

#include "framework/entities/Node.hpp"

namespace engine {
class AudioClip;
class Random;
class AudioMixerGroup;
class AudioSource;
}  // namespace engine

namespace vantor::framework {

struct Reference : engine::Fields {
    std::shared_ptr<engine::AudioClip> clip;
    std::string clipName;  // authored: a clip of the "Sounds" folder
    float volume = 1.0f;
    float pitch = 1.0f;
    float delay = 0.0f;
    bool spatial = false;
    bool randomPitch = false;
    float minRandomPitch = 0.95f;
    float maxRandomPitch = 1.05f;
    std::string output;  // mixer group name; empty = master
    engine::AudioMixerGroup* outputGroup = nullptr;

    virtual ~Reference() = default;
    virtual float GetTargetVolume() const { return volume; }
    virtual float GetTargetPitch() const;
    // The draws of random pitches and random clips: a generator of its own, so that
    // switching sound on or off never changes what the seeded game does.
    static engine::Random& random();
    // Reads the authored fields and resolves the clip and the group by name.
    void VisitFields(engine::FieldVisitor& v) override;
    void Resolve();
};

class AudioNode : public Node, public IPoolable {
public:
    static constexpr std::string_view singleLoopTweenName = "audio.singleLoopTween";

    engine::AudioSource* source() const;
    // Null (and the node goes back to its pool) when the reference has no clip.
    AudioNode* Play(const Reference& reference, float pitch, float volume, bool loop);
    AudioNode* Play(const Reference& reference, float pitch) { return Play(reference, pitch, reference.volume, false); }
    AudioNode* Play(const Reference& reference) { return Play(reference, reference.pitch, reference.volume, false); }
    void SetVolume(float volume);
    void SetPitch(float pitch);
    void SetLoop(bool loop);
    void Stop() { Destroy(); }

    void OnDestroy() override;
    void Pause() override;
    void Resume() override;

protected:
    void Awake() override;
};

class Sound : public AudioNode {
public:
    std::string_view TypeName() const override { return "Vantor.Framework.Audio.Sound"; }
    int GetPoolStartElementsCount() const override { return 20; }
};

class SoundSpatial : public Sound {
public:
    std::string_view TypeName() const override { return "Vantor.Framework.Audio.SoundSpatial"; }
    int GetPoolStartElementsCount() const override { return 20; }
};

class Music : public AudioNode {
public:
    std::string_view TypeName() const override { return "Vantor.Framework.Audio.Music"; }
    int GetPoolStartElementsCount() const override { return 5; }
};

}  // namespace vantor::framework

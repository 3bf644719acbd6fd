// One audio frame with a race's worth of sounds: moving spatial loops, a listener on a
// moving camera, one-shots started every frame and a mixer fade. Rendering goes
// through the loopback device, as in headless runs.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench/support/AllocationCounter.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioListener.hpp"
#include "engine/audio/AudioMixer.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"

using namespace engine;

namespace {

// Fills the clip with a sine wave peaking at 0.3, at 48000 samples a second; a length of 0.05 s
// makes 2400 samples.
std::shared_ptr<AudioClip> Tone(float hz, float seconds) {
    std::vector<float> s(static_cast<size_t>(seconds * 48000));
    for (size_t i = 0; i < s.size(); ++i) s[i] = 0.3f * std::sin(6.2831853f * hz * float(i) / 48000.0f);
    return AudioClip::Create("tone", 1, 48000, s);
}

void BM_AudioFrame(benchmark::State& state) {
    const int loops = static_cast<int>(state.range(0));
    World world;
    AudioSystem audio(AudioSettings{AudioDevice::Loopback, 48000, 32});
    AudioMixer& mixer = AudioMixer::Default();
    auto& camera = world.CreateObject("camera");
    camera.AddComponent<AudioListener>();
    auto loopClip = Tone(220, 1.0f), shot = Tone(880, 0.05f);
    std::vector<AudioSource*> sources;
    for (int i = 0; i < loops; ++i) {
        auto& s = world.CreateObject("saw").AddComponent<AudioSource>();
        s.SetClip(loopClip);
        // The clip lasts one second, so without looping the saws would run out after 60 steps and
        // the loop would time idle sources.
        s.loop = true;
        s.spatialBlend = 1;
        s.output = &mixer.GetGroup("Gameplay");
        s.transform().SetPosition({static_cast<float>(i % 5) - 2, 0, 3.0f * float(i)});
        s.Play();
        sources.push_back(&s);
    }
    auto& ui = world.CreateObject("ui").AddComponent<AudioSource>();
    ui.output = &mixer.GetGroup("UI");
    // Warm up: the first plays upload the clips.
    for (int i = 0; i < 10; ++i) {
        ui.PlayOneShot(shot);
        audio.Step(1.0f / 60.0f);
    }
    int frame = 0;
    // Read after the ten warm-up steps, so set-up allocations stay out of the reported figure.
    uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        ++frame;
        camera.transform().SetPosition({0, 2, 0.1f * float(frame)});
        // Each saw swings between -1 and 1 in x by 0.05 radians a frame; adding i shifts the phase
        // so they don't move in step.
        for (size_t i = 0; i < sources.size(); ++i)
            sources[i]->transform().SetPosition({std::sin(0.05f * float(frame + i)), 0, 3.0f * float(i)});
        // Both settings change on each frame: over 60 frames the volume slides from 0 to about
        // -9.8 and the low-pass from 500 to 6400, then both jump back.
        mixer.SetFloat("GameplayVolume", -10.0f * float(frame % 60) / 60.0f);
        mixer.SetFloat("MusicLowpass", 500.0f + 100.0f * float(frame % 60));
        // Four frames last about 0.067 s, longer than the 0.05 s clip, so one shot runs out before
        // the next starts.
        if (frame % 4 == 0) ui.PlayOneShot(shot);
        audio.Step(1.0f / 60.0f);
    }
    LEAPLINE_COUNT_ALLOCATIONS(state, before);
    // The count after the last step, not an average over the run.
    state.counters["voices"] = audio.activeVoiceCount();
}
BENCHMARK(BM_AudioFrame)->Arg(8)->Arg(24);

}  // namespace

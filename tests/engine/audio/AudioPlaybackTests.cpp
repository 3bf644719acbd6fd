// Sound rendered through the loopback device and measured.
#include <gtest/gtest.h>

#include "engine/core/Log.hpp"
#include "tests/engine/audio/AudioTestSupport.hpp"

using namespace engine;
using namespace audiotest;

using AudioPlayback = AudioRig;

TEST_F(AudioPlayback, LowpassCutoffTakesTheHighsOutOfWhiteNoise) {
    AudioMixer& mixer = AudioMixer::Default();
    auto& s = MakeSource(Noise(1.0f));
    s.output = &mixer.GetGroup("Music");
    s.loop = true;
    s.Play();
    Run(0.5f);
    auto open = Channel(out, 0);
    out.clear();

    ASSERT_TRUE(mixer.SetFloat("MusicLowpass", 1000));
    Run(0.5f);
    auto muffled = Channel(out, 0);

    double highDrop = Db(std::sqrt(BandEnergy(muffled, 8000, 20000) / BandEnergy(open, 8000, 20000)));
    double lowDrop = Db(std::sqrt(BandEnergy(muffled, 50, 400) / BandEnergy(open, 50, 400)));
    EXPECT_LT(highDrop, -10.0);           // the highs go
    EXPECT_GT(lowDrop, -1.5);             // the lows stay
    EXPECT_LT(highDrop, lowDrop - 10.0);  // a filter, not a volume change
}

class PitchRatio : public AudioRig, public ::testing::WithParamInterface<float> {};

TEST_P(PitchRatio, ScalesATonesFrequencyAndShortensItsPlay) {
    float pitch = GetParam();
    auto& s = MakeSource(Tone(1000.0f, 1.0f));
    s.pitch = pitch;
    s.Play();
    Run(0.4f);
    auto left = Channel(out, 0);
    EXPECT_NEAR(Frequency(left) / 1000.0, pitch, 0.002 * pitch);
    EXPECT_NEAR(s.time(), 0.4f * pitch, 2.0f / kRate);
}

INSTANTIATE_TEST_SUITE_P(Audio, PitchRatio, ::testing::Values(0.5f, 1.5f, 2.0f));

struct GroupCase {
    const char* name;
    std::vector<std::pair<const char*, float>> parameters;
    const char* group;
    double expectedDb;
    friend void PrintTo(const GroupCase& c, std::ostream* os) { *os << c.name; }
};

class GroupVolume : public AudioRig, public ::testing::WithParamInterface<GroupCase> {};

TEST_P(GroupVolume, LowersTheLevelByItsDecibels) {
    const GroupCase& c = GetParam();
    AudioMixer& mixer = AudioMixer::Default();
    auto& s = MakeSource(Tone(440.0f, 1.0f, 0.5f));
    s.output = &mixer.GetGroup(c.group);
    s.loop = true;
    s.Play();
    Run(0.25f);
    double before = Rms(Channel(out, 0, 2400));
    out.clear();
    for (auto& [name, value] : c.parameters) ASSERT_TRUE(mixer.SetFloat(name, value)) << name;
    Run(0.25f);
    double after = Rms(Channel(out, 0, 2400));  // past the device's gain ramp
    EXPECT_NEAR(Db(after / before), c.expectedDb, 0.5) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Audio, GroupVolume,
    ::testing::Values(GroupCase{"MusicDown20", {{"MusicVolume", -20}}, "Music", -20},
                      GroupCase{"ParentAndChildAdd", {{"MasterVolume", -6}, {"MusicVolume", -14}}, "Music", -20},
                      GroupCase{"SiblingUntouched", {{"GameplayVolume", -20}}, "Music", 0},
                      GroupCase{"GameplayUp6", {{"GameplayVolume", 6}}, "Gameplay", 6}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(AudioPlayback, DelayedPlayStartsOnTheDelaysSample) {
    const float delay = 0.2537f;  // not a whole number of frames
    auto& s = MakeSource(Constant(0.5f, 0.2f));
    s.PlayDelayed(delay);
    Run(0.2f);
    EXPECT_TRUE(s.isPlaying());  // waiting counts as playing
    EXPECT_EQ(s.time(), 0.0f);
    Run(0.2f);
    auto [first, last] = AudibleSpan(out);
    EXPECT_NEAR(double(first), delay * kRate, 1.0);
    EXPECT_NEAR(s.time(), 0.4f - delay, 2.0f / kRate);
}

TEST_F(AudioPlayback, NonLoopingSourceEndsAtItsClipsLength) {
    auto& s = MakeSource(Constant(0.5f, 0.5f));
    s.Play();
    Run(0.25f);
    EXPECT_NEAR(s.time(), 0.25f, 1.0f / kRate);
    Run(0.5f - kFrame - 0.25f);
    EXPECT_TRUE(s.isPlaying());
    Run(2 * kFrame);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(s.time(), 0.0f);
    EXPECT_EQ(audio.activeVoiceCount(), 0);
    auto [first, last] = AudibleSpan(out);
    EXPECT_EQ(first, 0);
    EXPECT_NEAR(double(last), 0.5 * kRate - 1, 1.0);
}

TEST_F(AudioPlayback, LoopingSourceWrapsAndKeepsPlaying) {
    auto& s = MakeSource(Constant(0.5f, 0.3f));
    s.loop = true;
    s.Play();
    Run(1.0f);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 0.1f, 2.0f / kRate);
    auto [first, last] = AudibleSpan(out);
    EXPECT_EQ(last, static_cast<long>(out.size() / 2 - 1));
}

TEST_F(AudioPlayback, SpatialBlendAttenuatesWithDistanceAndPans) {
    auto& listenerObject = world.CreateObject("camera");
    listenerObject.AddComponent<AudioListener>();
    auto tone = Tone(440.0f, 1.0f);
    auto level = [&](float blend, Vector3 where, int channel) {
        auto& s = MakeSource(tone);
        s.transform().SetPosition(where);
        s.spatialBlend = blend;
        s.minDistance = 1;
        s.maxDistance = 100;
        s.loop = true;
        out.clear();
        s.Play();
        Run(0.1f);
        s.Stop();
        return Rms(Channel(out, channel, 1200));
    };
    // Twice as far is 6 dB down: 2 m against 8 m is 12 dB.
    double nearLevel = level(1, {0, 0, 2}, 0), farLevel = level(1, {0, 0, 8}, 0);
    EXPECT_NEAR(Db(farLevel / nearLevel), -12.0, 0.5);
    // A 2D sound ignores the distance and sits in the middle.
    EXPECT_NEAR(Db(level(0, {0, 0, 8}, 0) / level(0, {0, 0, 2}, 0)), 0.0, 0.1);
    EXPECT_NEAR(Db(level(0, {5, 0, 0}, 1) / level(0, {5, 0, 0}, 0)), 0.0, 0.1);
    // On the right of the listener is louder on the right.
    double rightPan = Db(level(1, {5, 0, 0}, 1) / level(1, {5, 0, 0}, 0));
    EXPECT_GT(rightPan, 10.0);
    // Half a blend still pans, but keeps some of the far side, and its gain goes half
    // the way to the attenuated one: 1 - (1 - 1/8) / 2 against 1 - (1 - 1/2) / 2.
    double halfRight = level(0.5f, {5, 0, 0}, 1), halfLeft = level(0.5f, {5, 0, 0}, 0);
    EXPECT_GT(Db(halfRight / halfLeft), 1.0);
    EXPECT_GT(Db(halfLeft / halfRight), -40.0);
    EXPECT_NEAR(Db(level(0.5f, {0, 0, 8}, 0) / level(0.5f, {0, 0, 2}, 0)), Db(0.5625 / 0.75), 0.3);
    // The listener follows its transform: turned around, the right side is its left.
    listenerObject.transform().SetEulerAngles({0, 180, 0});
    EXPECT_LT(Db(level(1, {5, 0, 0}, 1) / level(1, {5, 0, 0}, 0)), -10.0);
    listenerObject.transform().SetEulerAngles({0, 0, 0});
    listenerObject.transform().SetPosition({5, 0, -7});  // the source now 7 m ahead
    double moved = level(1, {5, 0, 0}, 0);
    EXPECT_NEAR(Db(moved / nearLevel), Db(2.0 / 7.0), 0.5);
}

TEST_F(AudioPlayback, SourceFollowsItsTransformWhilePlaying) {
    world.CreateObject("camera").AddComponent<AudioListener>();
    auto& s = MakeSource(Tone(440.0f, 1.0f));
    s.spatialBlend = 1;
    s.loop = true;
    s.transform().SetPosition({-5, 0, 0});
    s.Play();
    Run(0.1f);
    double leftFirst = Db(Rms(Channel(out, 0, 1200)) / Rms(Channel(out, 1, 1200)));
    out.clear();
    s.transform().SetPosition({5, 0, 0});
    Run(0.1f);
    double leftAfter = Db(Rms(Channel(out, 0, 1200)) / Rms(Channel(out, 1, 1200)));
    EXPECT_GT(leftFirst, 10.0);
    EXPECT_LT(leftAfter, -10.0);
}

TEST_F(AudioPlayback, PauseHoldsTimeAndSilenceUntilUnpause) {
    auto& s = MakeSource(Constant(0.5f, 1.0f));
    s.Play();
    Run(0.2f);
    s.Pause();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(s.isPaused());
    float held = s.time();
    out.clear();
    Run(0.3f);
    EXPECT_EQ(AudibleSpan(out).first, -1);
    EXPECT_EQ(s.time(), held);
    s.UnPause();
    Run(0.2f);
    EXPECT_NEAR(s.time(), held + 0.2f, 2.0f / kRate);

    // The game's pause stops every sound and the audio clock with it.
    audio.OnPause(true);
    int64_t clock = audio.clockSamples();
    Run(0.5f);
    EXPECT_EQ(audio.clockSamples(), clock);
    audio.OnPause(false);
    EXPECT_TRUE(s.isPlaying());
    Run(0.2f);
    EXPECT_NEAR(s.time(), held + 0.4f, 2.0f / kRate);
}

TEST_F(AudioPlayback, PausingADelayedPlayKeepsWhatIsLeftOfTheDelay) {
    auto& s = MakeSource(Constant(0.5f, 0.2f));
    s.PlayDelayed(0.5f);
    Run(0.2f);
    s.Pause();
    Run(1.0f);
    s.UnPause();
    out.clear();
    Run(0.5f);
    EXPECT_NEAR(double(AudibleSpan(out).first), 0.3 * kRate, 1.0);
}

TEST_F(AudioPlayback, OneShotsLayerOverTheMainClipAndStopWithIt) {
    auto& s = MakeSource(Constant(0.25f, 1.0f));
    s.Play();
    s.PlayOneShot(Constant(0.25f, 0.1f), 2.0f);
    EXPECT_EQ(audio.activeVoiceCount(), 2);
    Run(0.05f);
    // 0.25 + 0.5 on one voice each, the mono sum panned to the middle.
    float both = out[2 * 1000];
    Run(0.1f);
    EXPECT_EQ(audio.activeVoiceCount(), 1);  // the one-shot ended by itself
    EXPECT_NEAR(out.back() / both, 1.0 / 3.0, 0.01);
    s.PlayOneShot(Constant(0.25f, 1.0f));
    s.Stop();
    EXPECT_EQ(audio.activeVoiceCount(), 0);
}

TEST_F(AudioPlayback, DeactivatingTheObjectStopsItsSound) {
    auto& s = MakeSource(Constant(0.5f, 1.0f));
    s.Play();
    s.PlayOneShot(Constant(0.5f, 1.0f));
    Run(0.1f);
    s.gameObject().SetActive(false);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(audio.activeVoiceCount(), 0);
    // playOnAwake starts it again on the next activation.
    s.playOnAwake = true;
    s.gameObject().SetActive(true);
    EXPECT_TRUE(s.isPlaying());
}

TEST(AudioVoices, BusyVoicesGoToTheMoreImportantSound) {
    World world;
    AudioSystem audio(AudioSettings{AudioDevice::Loopback, kRate, 4});
    ASSERT_EQ(audio.voiceCount(), 4);
    auto clip = Constant(0.1f, 1.0f);
    std::vector<AudioSource*> loops;
    for (int i = 0; i < 4; ++i) {
        auto& s = world.CreateObject("loop").AddComponent<AudioSource>();
        s.SetClip(clip);
        s.loop = true;
        s.Play();
        loops.push_back(&s);
        audio.Step(kFrame);
    }
    auto& important = world.CreateObject("important").AddComponent<AudioSource>();
    important.priority = 0;
    auto& minor = world.CreateObject("minor").AddComponent<AudioSource>();
    minor.priority = 255;
    minor.SetClip(clip);

    // A less important sound finds no voice but still keeps its time.
    minor.Play();
    EXPECT_TRUE(minor.isPlaying());
    audio.Step(kFrame);
    EXPECT_NEAR(minor.time(), kFrame, 1e-6f);
    // A more important one takes the oldest voice; that loop keeps time silently.
    important.PlayOneShot(Constant(0.5f, 0.05f));
    EXPECT_EQ(audio.activeVoiceCount(), 4);
    float stolenTime = loops[0]->time();
    audio.Step(kFrame);
    EXPECT_TRUE(loops[0]->isPlaying());
    EXPECT_NEAR(loops[0]->time(), stolenTime + kFrame, 1e-5f);
    for (int i = 1; i < 4; ++i) EXPECT_TRUE(loops[i]->isPlaying());
}

// Nobody hears a loopback device without a capture, so it does not mix: it moves the
// voices along itself. Times and ends must come out as the mixer's, sample for sample,
// through pitches that change, loops, seeks, pauses, one-shots and delays.
namespace {
struct Heard {
    std::vector<float> times;
    std::vector<int> playing, voices;
};

// Runs one script of sounds; `captureFrom` is the frame the capture starts (-1: never).
Heard RunScript(int captureFrom) {
    World world;
    AudioSystem audio(AudioSettings{AudioDevice::Loopback, kRate, 8});
    std::vector<float> out;
    if (captureFrom == 0) audio.SetCapture(&out);
    auto at44 = Tone(330.0f, 0.7f, 0.3f, 44100);
    auto shortClip = Constant(0.2f, 0.21f, 44100);
    std::vector<AudioSource*> s;
    for (int i = 0; i < 4; ++i) s.push_back(&world.CreateObject("s").AddComponent<AudioSource>());
    s[0]->SetClip(at44);
    s[0]->loop = true;
    s[1]->SetClip(shortClip);
    s[1]->pitch = 1.37f;
    s[2]->SetClip(at44);
    s[3]->SetClip(shortClip);
    s[0]->Play();
    Heard h;
    for (int f = 0; f < 150; ++f) {
        if (f == captureFrom) audio.SetCapture(&out);
        if (f % 20 == 3) s[1]->Play();
        s[0]->pitch = 0.94f + 0.004f * static_cast<float>(f % 31);
        if (f == 10) s[2]->PlayDelayed(0.0137f);
        if (f == 30) s[2]->SetTime(0.4f);
        if (f == 40) s[0]->Pause();
        if (f == 47) s[0]->UnPause();
        if (f % 17 == 5) s[3]->PlayOneShot(shortClip, 0.5f);
        if (f == 90) audio.SetPaused(true);
        if (f == 95) audio.SetPaused(false);
        audio.Step(kFrame);
        for (auto* x : s) {
            h.times.push_back(x->time());
            h.playing.push_back(x->isPlaying());
        }
        h.voices.push_back(audio.activeVoiceCount());
    }
    return h;
}
}  // namespace

TEST(AudioUnheard, KeepsTheMixersTimesAndEnds) {
    Heard mixed = RunScript(0), kept = RunScript(-1);
    EXPECT_EQ(kept.playing, mixed.playing);
    EXPECT_EQ(kept.voices, mixed.voices);
    ASSERT_EQ(kept.times.size(), mixed.times.size());
    for (size_t i = 0; i < kept.times.size(); ++i) EXPECT_EQ(kept.times[i], mixed.times[i]) << "at " << i;
    // A capture started late takes the voices up where they are, to the sample.
    Heard late = RunScript(60);
    EXPECT_EQ(late.playing, mixed.playing);
    for (size_t i = 0; i < late.times.size(); ++i) EXPECT_NEAR(late.times[i], mixed.times[i], 2.0f / 44100) << i;
}

TEST(AudioDeviceFallback, NoSoundCardRunsSilentlyAndSaysSoOnce) {
    LogCapture log;
    {
        AudioSystem first;
        if (!first.loopback()) GTEST_SKIP() << "this machine has a sound device";
        AudioSystem second;
        EXPECT_TRUE(second.loopback());
        EXPECT_EQ(second.voiceCount(), 32);
    }
    EXPECT_TRUE(log.Contains("audio: no sound device, running silently")) << log.Text();
    EXPECT_EQ(log.Count(), 1) << log.Text();
}

TEST(AudioWithoutSystem, PlayDoesNothing) {
    World world;
    auto& s = world.CreateObject("s").AddComponent<AudioSource>();
    s.SetClip(Constant(0.5f, 1.0f));
    s.Play();
    EXPECT_FALSE(s.isPlaying());
}

TEST(AudioJoining, ObjectsMadeBeforeTheSystemJoinIt) {
    World world;
    auto& camera = world.CreateObject("camera");
    camera.AddComponent<AudioListener>();
    camera.transform().SetEulerAngles({0, 180, 0});
    auto& s = world.CreateObject("s").AddComponent<AudioSource>();
    s.SetClip(Tone(440.0f, 1.0f));
    s.spatialBlend = 1;
    s.transform().SetPosition({5, 0, 0});

    AudioSystem audio(AudioSettings{AudioDevice::Loopback, kRate, 8});
    std::vector<float> out;
    audio.SetCapture(&out);
    s.Play();
    EXPECT_TRUE(s.isPlaying());
    for (int i = 0; i < 6; ++i) audio.Step(kFrame);
    // Heard by the turned-around camera: on its left.
    EXPECT_GT(Db(Rms(Channel(out, 0, 1200)) / Rms(Channel(out, 1, 1200))), 10.0);
}

// The game's device drops a clip's own samples once it has them: the clip still plays
// (and plays again) from the device's copy, and keeps its length.
TEST(AudioSamples, ADeviceThatKeepsNoSamplesPlaysFromItsOwnCopy) {
    World world;
    AudioSettings settings{AudioDevice::Loopback, kRate, 32};
    settings.keepUploadedSamples = false;
    AudioSystem audio{settings};
    std::vector<float> out;
    audio.SetCapture(&out);
    auto clip = Tone(440.0f, 0.25f);
    auto& s = world.CreateObject("source").AddComponent<AudioSource>();
    s.SetClip(clip);
    for (int round = 0; round < 2; ++round) {
        out.clear();
        s.Play();
        for (int i = 0; i < 12; ++i) audio.Step(kFrame);
        EXPECT_GT(Rms(Channel(out, 0)), 0.2) << "round " << round;
    }
    std::vector<float> back(16);
    EXPECT_EQ(clip->GetData(back), 0);
    EXPECT_EQ(clip->samples(), kRate / 4);
    EXPECT_FLOAT_EQ(clip->length(), 0.25f);
}

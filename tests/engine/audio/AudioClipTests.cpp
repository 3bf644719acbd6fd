#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "engine/core/Log.hpp"
#include "tests/engine/audio/AudioTestSupport.hpp"

using namespace engine;
using namespace audiotest;

namespace {

void Put16(std::vector<uint8_t>& b, uint16_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void PutTag(std::vector<uint8_t>& b, const char* tag) { b.insert(b.end(), tag, tag + 4); }

struct WavLayout {
    uint16_t tag;  // 1 PCM, 3 float
    uint16_t bits;
    uint16_t channels;
    bool extensible = false;
};

// A WAV file holding `samples` (interleaved, in [-1, 1]) in the given format, with a
// chunk before "fmt " that a reader must skip.
std::vector<uint8_t> MakeWav(const WavLayout& layout, uint32_t rate, const std::vector<float>& samples) {
    std::vector<uint8_t> data;
    for (float s : samples) {
        if (layout.tag == 3 && layout.bits == 32) {
            uint32_t u;
            std::memcpy(&u, &s, 4);
            Put32(data, u);
        } else if (layout.tag == 3) {
            double d = s;
            uint64_t u;
            std::memcpy(&u, &d, 8);
            Put32(data, static_cast<uint32_t>(u));
            Put32(data, static_cast<uint32_t>(u >> 32));
        } else if (layout.bits == 8) {
            data.push_back(static_cast<uint8_t>(std::lround(s * 127.0f) + 128));
        } else if (layout.bits == 16) {
            Put16(data, static_cast<uint16_t>(static_cast<int16_t>(std::lround(s * 32767.0f))));
        } else if (layout.bits == 24) {
            int32_t v = static_cast<int32_t>(std::lround(s * 8388607.0f));
            for (int i = 0; i < 3; ++i) data.push_back(static_cast<uint8_t>(v >> (8 * i)));
        } else {
            Put32(data, static_cast<uint32_t>(static_cast<int32_t>(std::lround(s * 2147483647.0))));
        }
    }
    std::vector<uint8_t> b;
    PutTag(b, "RIFF");
    Put32(b, 0);
    PutTag(b, "WAVE");
    PutTag(b, "LIST");  // odd-sized chunk: padded to an even size
    Put32(b, 3);
    b.insert(b.end(), {'a', 'b', 'c', 0});
    uint16_t block = static_cast<uint16_t>(layout.channels * layout.bits / 8);
    PutTag(b, "fmt ");
    Put32(b, layout.extensible ? 40 : 16);
    Put16(b, layout.extensible ? 0xFFFE : layout.tag);
    Put16(b, layout.channels);
    Put32(b, rate);
    Put32(b, rate * block);
    Put16(b, block);
    Put16(b, layout.bits);
    if (layout.extensible) {
        Put16(b, 22);
        Put16(b, layout.bits);
        Put32(b, layout.channels == 2 ? 3 : 4);
        Put16(b, layout.tag);  // sub-format GUID starts with the format tag
        const uint8_t rest[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
        b.insert(b.end(), rest, rest + 14);
    }
    PutTag(b, "data");
    Put32(b, static_cast<uint32_t>(data.size()));
    b.insert(b.end(), data.begin(), data.end());
    uint32_t riff = static_cast<uint32_t>(b.size() - 8);
    std::memcpy(&b[4], &riff, 4);
    return b;
}

std::vector<float> Ramp(int count) {
    std::vector<float> s(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) s[i] = -0.75f + 1.5f * float(i) / float(count - 1);
    return s;
}

}  // namespace

struct WavCase {
    const char* name;
    WavLayout layout;
    float tolerance;
    friend void PrintTo(const WavCase& c, std::ostream* os) { *os << c.name; }
};

class WavFormats : public ::testing::TestWithParam<WavCase> {};

TEST_P(WavFormats, DecodesSamplesRateChannelsAndLength) {
    const WavCase& c = GetParam();
    std::vector<float> samples = Ramp(882 * c.layout.channels);
    auto bytes = MakeWav(c.layout, 44100, samples);
    auto clip = AudioClip::FromMemory(bytes, std::string("Sounds/") + c.name + ".wav");
    ASSERT_TRUE(clip) << c.name;
    EXPECT_EQ(clip->name(), c.name);
    EXPECT_EQ(clip->channels(), c.layout.channels);
    EXPECT_EQ(clip->frequency(), 44100);
    EXPECT_EQ(clip->samples(), static_cast<int>(samples.size()) / c.layout.channels);
    EXPECT_NEAR(clip->length(), float(clip->samples()) / 44100.0f, 1e-6f);

    std::vector<float> back(samples.size());
    ASSERT_EQ(clip->GetData(back), clip->samples());
    for (size_t i = 0; i < samples.size(); i += 37) EXPECT_NEAR(back[i], samples[i], c.tolerance) << c.name << " " << i;
    // Reading from an offset continues in the same place.
    std::vector<float> tail(4 * c.layout.channels);
    ASSERT_EQ(clip->GetData(tail, clip->samples() - 2), 2);
    EXPECT_NEAR(tail[0], samples[samples.size() - 2 * c.layout.channels], c.tolerance);
}

INSTANTIATE_TEST_SUITE_P(
    Audio, WavFormats,
    ::testing::Values(WavCase{"pcm8_mono", {1, 8, 1}, 1.0f / 64}, WavCase{"pcm16_mono", {1, 16, 1}, 1e-4f},
                      WavCase{"pcm16_stereo", {1, 16, 2}, 1e-4f}, WavCase{"pcm24_stereo", {1, 24, 2}, 1e-5f},
                      WavCase{"pcm32_mono", {1, 32, 1}, 1e-5f}, WavCase{"float32_stereo", {3, 32, 2}, 1e-7f},
                      WavCase{"float64_mono", {3, 64, 1}, 1e-6f},
                      WavCase{"extensible16_stereo", {1, 16, 2, true}, 1e-4f}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(AudioClipErrors, DamagedWavWarnsWithFileAndFieldAndGivesNoClip) {
    auto good = MakeWav({1, 16, 1}, 22050, Ramp(100));
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* field;
    };
    std::vector<Case> cases;
    cases.push_back({"short header", std::vector<uint8_t>(good.begin(), good.begin() + 10), "RIFF header"});
    auto noData = MakeWav({1, 16, 1}, 22050, {});
    noData.resize(noData.size() - 8);  // drop the data chunk header
    cases.push_back({"no data chunk", noData, "data chunk"});
    cases.push_back({"three channels", MakeWav({1, 16, 3}, 22050, Ramp(99)), "channels"});
    cases.push_back({"adpcm", MakeWav({2, 4, 1}, 22050, {}), "format"});
    cases.push_back({"zero rate", MakeWav({1, 16, 1}, 0, Ramp(100)), "sample rate"});
    for (auto& c : cases) {
        LogCapture log;
        EXPECT_FALSE(AudioClip::FromMemory(c.bytes, "Sounds/bad.wav")) << c.what;
        EXPECT_TRUE(log.Contains("Sounds/bad.wav")) << c.what << ": " << log.Text();
        EXPECT_TRUE(log.Contains(c.field)) << c.what << ": " << log.Text();
    }
}

TEST(AudioClipErrors, TruncatedDataKeepsTheWholeFramesWithAWarning) {
    auto bytes = MakeWav({1, 16, 2}, 22050, Ramp(200));
    bytes.resize(bytes.size() - 7);  // 1 frame and 3 bytes short
    LogCapture log;
    auto clip = AudioClip::FromMemory(bytes, "cut.wav");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->samples(), 98);
    EXPECT_TRUE(log.Contains("cut.wav") && log.Contains("truncated")) << log.Text();
}

TEST(AudioClipErrors, MissingFileThrowsNamingIt) {
    try {
        AudioClip::Load("/nonexistent/Sounds/nothing.wav");
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("nothing.wav"), std::string::npos);
    }
}

TEST(AudioClipErrors, CreateRejectsBadShapes) {
    std::vector<float> three(3, 0.0f);
    EXPECT_THROW(AudioClip::Create("x", 3, 48000, three), std::invalid_argument);
    EXPECT_THROW(AudioClip::Create("x", 2, 48000, three), std::invalid_argument);
    EXPECT_THROW(AudioClip::Create("x", 1, 0, three), std::invalid_argument);
}

// data/tone440.ogg: 0.25 s of a 440 Hz sine at half scale, mono, 22050 Hz, made with
// `sox -n -r 22050 -c 1 tone440.ogg synth 0.25 sine 440 vol 0.5`.
TEST(AudioClipOgg, DecodesVorbis) {
    auto clip = AudioClip::Load(std::string(LEAPLINE_AUDIO_TEST_DATA) + "/tone440.ogg");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), "tone440");
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_EQ(clip->frequency(), 22050);
    EXPECT_NEAR(clip->length(), 0.25f, 0.002f);
    std::vector<float> s(static_cast<size_t>(clip->samples()));
    clip->GetData(s);
    EXPECT_NEAR(Frequency(s, 22050), 440.0, 2.0);
    EXPECT_NEAR(Rms(s), 0.5 / std::sqrt(2.0), 0.02);
}

TEST(AudioClipOgg, DamagedStreamWarns) {
    std::vector<uint8_t> junk = {'O', 'g', 'g', 'S', 0, 2, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8};
    LogCapture log;
    EXPECT_FALSE(AudioClip::FromMemory(junk, "Sounds/broken.ogg"));
    EXPECT_TRUE(log.Contains("Sounds/broken.ogg") && log.Contains("Vorbis")) << log.Text();
}

namespace {

// A file of `samples` in `layout`, under the test's temporary folder.
std::string WriteWav(const std::string& name, const WavLayout& layout, uint32_t rate, const std::vector<float>& samples) {
    std::string path = ::testing::TempDir() + name + "-" + std::to_string(::getpid()) + ".wav";
    std::vector<uint8_t> bytes = MakeWav(layout, rate, samples);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path;
}

// Noise over a tone, so a sample out of place anywhere shows in the rendered sound.
std::vector<float> Music(int channels, int rate, float seconds) {
    std::vector<float> s(static_cast<size_t>(channels) * static_cast<size_t>(std::lround(seconds * float(rate))));
    uint32_t x = 777;
    for (size_t i = 0; i < s.size(); ++i) {
        x = x * 1664525u + 1013904223u;
        double t = double(i / size_t(channels)) / rate;
        s[i] = float(0.4 * std::sin(2.0 * kPi * 330.0 * t) + 0.2 * (double(x >> 8) / 8388608.0 - 1.0));
    }
    return s;
}

constexpr int kJumpFrame = 200;     // the frame Play jumps to 1.9 s on
constexpr int kLoopOffFrame = 470;  // and stops looping on

struct StreamCase {
    const char* name;
    WavLayout layout;
    int rate;
    bool loop;
    float pitch;
    friend void PrintTo(const StreamCase& c, std::ostream* os) { *os << c.name; }
};

// Plays `clip` through a fresh loopback device for a script of pauses, a jump, a
// game-wide pause and the loop turned off; returns the rendered sound and the source's time after every frame.
// Unheard (no capture), the device mixes nothing and keeps the voices' places itself.
std::pair<std::vector<float>, std::vector<float>> Play(const std::shared_ptr<AudioClip>& clip, const StreamCase& c,
                                                       bool heard = true) {
    World world;
    AudioSystem audio{AudioSettings{AudioDevice::Loopback, kRate, 32}};
    std::vector<float> out, times;
    if (heard) audio.SetCapture(&out);
    AudioMixer::Default().master().SetLowpassCutoff(2000.0f);
    auto& s = world.CreateObject("music").AddComponent<AudioSource>();
    s.SetClip(clip);
    s.loop = c.loop;
    s.pitch = c.pitch;
    s.Play();
    for (int frame = 0; frame < 900; ++frame) {
        if (frame == 100) s.Pause();
        if (frame == 110) s.UnPause();
        if (frame == kJumpFrame) s.SetTime(1.9f);
        if (frame == 300) audio.SetPaused(true);
        if (frame == 320) audio.SetPaused(false);
        // A long frame: several render calls and buffers in one step.
        if (frame == kLoopOffFrame) s.loop = false;
        audio.Step(frame == 400 ? 0.75f : kFrame);
        times.push_back(s.isPlaying() ? s.time() : -1.0f);
    }
    AudioMixer::Default().master().SetLowpassCutoff(AudioMixerGroup::kOpenCutoff);
    return {out, times};
}

class AudioStreaming : public ::testing::TestWithParam<StreamCase> {};

// A long WAV file is read as it plays; what is heard, the times and the end are those
// of the same file held in memory, through loops, pauses, a jump and the low-pass.
TEST_P(AudioStreaming, PlaysFromTheFileExactlyAsFromMemory) {
    const StreamCase& c = GetParam();
    std::vector<float> samples = Music(c.layout.channels, c.rate, 2.5f);
    std::string path = WriteWav(c.name, c.layout, uint32_t(c.rate), samples);
    auto held = AudioClip::Load(path, SIZE_MAX);
    auto streamed = AudioClip::Load(path, 0);
    ASSERT_TRUE(held && streamed);
    EXPECT_FALSE(held->streamed());
    EXPECT_TRUE(streamed->streamed());
    EXPECT_EQ(streamed->samples(), held->samples());

    std::vector<float> a(samples.size()), b(samples.size());
    EXPECT_EQ(held->GetData(a), held->samples());
    EXPECT_EQ(streamed->GetData(b, 0), streamed->samples());
    EXPECT_EQ(a, b);
    EXPECT_EQ(streamed->GetData(b, streamed->samples() - 10), 10);

    auto [heldOut, heldTimes] = Play(held, c);
    auto [streamedOut, streamedTimes] = Play(streamed, c);
    ASSERT_EQ(heldOut.size(), streamedOut.size());
    EXPECT_GT(Rms(heldOut), 0.05);
    // Only the jump starts the streamed voice afresh, which OpenAL eases in over a few
    // dozen samples where a held clip's voice cuts straight over.
    // Stopping the loop starts it afresh too when it had queued the start again, which
    // also drops the resampler's fraction of a sample: from there on the two drift apart
    // by less than a sample and end on the same frame.
    const size_t jumpFrom = size_t{kJumpFrame} * kRate / 60, jumpTo = jumpFrom + 256;
    const size_t loopOff = size_t{kLoopOffFrame} * kRate / 60;
    size_t differ = 0;
    for (size_t i = 0; i < std::min(heldOut.size(), 2 * loopOff); ++i)
        if (heldOut[i] != streamedOut[i] && (i / 2 < jumpFrom || i / 2 >= jumpTo)) ++differ;
    EXPECT_EQ(differ, 0u) << "of " << heldOut.size() << " rendered samples";
    ASSERT_EQ(heldTimes.size(), streamedTimes.size());
    for (size_t f = 0; f < heldTimes.size(); ++f)
        ASSERT_NEAR(heldTimes[f], streamedTimes[f], f < kLoopOffFrame ? 0.0 : 1e-4) << "frame " << f;
    EXPECT_EQ(streamedTimes.back(), -1.0f) << "a clip that no longer loops ends";
    // Nobody listening, a streamed clip keeps the same times and the same end.
    std::vector<float> unheardTimes = Play(streamed, c, false).second;
    ASSERT_EQ(unheardTimes.size(), heldTimes.size());
    for (size_t f = 0; f < heldTimes.size(); ++f)
        ASSERT_NEAR(heldTimes[f], unheardTimes[f], f < kLoopOffFrame ? 0.0 : 1e-4) << "unheard, frame " << f;
    if (c.loop) {
        EXPECT_GT(*std::max_element(streamedTimes.begin() + kLoopOffFrame, streamedTimes.end()), 0.0f);
    }
    std::filesystem::remove(path);
}

INSTANTIATE_TEST_SUITE_P(
    Audio, AudioStreaming,
    ::testing::Values(StreamCase{"stereo16_loop", {1, 16, 2}, 44100, true, 1.0f},
                      StreamCase{"mono_float_once_faster", {3, 32, 1}, 48000, false, 1.5f},
                      StreamCase{"mono24_loop_slower", {1, 24, 1}, 22050, true, 0.5f}),
    [](const ::testing::TestParamInfo<StreamCase>& i) { return std::string(i.param.name); });

TEST(AudioStreaming, OnlyFilesAboveTheSizeAreStreamed) {
    std::string path = WriteWav("short", {1, 16, 1}, 48000, Music(1, 48000, 1.0f));
    auto byDefault = AudioClip::Load(path);
    ASSERT_TRUE(byDefault);
    EXPECT_FALSE(byDefault->streamed());
    EXPECT_TRUE(AudioClip::Load(path, 1000)->streamed());
    std::filesystem::remove(path);
}

TEST(AudioStreaming, AFileCutShortAfterOpeningPlaysSilenceWhereItsSamplesWent) {
    for (WavLayout layout : {WavLayout{1, 8, 1}, WavLayout{1, 16, 1}, WavLayout{3, 32, 1}}) {
        SCOPED_TRACE(layout.bits);
        std::string path = WriteWav("cut" + std::to_string(layout.bits), layout, 8000, Music(1, 8000, 10.0f));  // over the 64 KiB read first
        auto clip = AudioClip::Load(path, 0);
        ASSERT_TRUE(clip && clip->streamed());
        std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
        std::vector<float> out(static_cast<size_t>(clip->samples()));
        ASSERT_EQ(clip->GetData(out, 0), clip->samples());
        EXPECT_NE(out[10], 0.0f) << "what the file still holds plays";
        EXPECT_EQ(out.back(), 0.0f) << "what was cut off is silent";
        std::filesystem::remove(path);
    }
}

}  // namespace

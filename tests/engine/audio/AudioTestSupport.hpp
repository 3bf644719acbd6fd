/*
 * Builds clips from formulas, renders them through a loopback audio system and reduces the
 * captured samples to numbers a test can compare. A test makes a source, starts it and calls Run,
 * which adds interleaved stereo to `out`; Channel then picks one side for Rms, Frequency or
 * BandEnergy, while AudibleSpan reads the stereo as it is. A test that measures a second phase on
 * its own has to clear `out` between the two.
 */
#pragma once
// Deterministic clips and measurements of rendered stereo audio for the audio tests.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioListener.hpp"
#include "engine/audio/AudioMixer.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"

namespace audiotest {

constexpr int kRate = 48000;
constexpr float kFrame = 1.0f / 60.0f;  // 800 samples at 48 kHz
constexpr double kPi = 3.14159265358979323846;

inline std::shared_ptr<engine::AudioClip> Tone(float hz, float seconds, float amplitude = 0.5f, int rate = kRate) {
    // Rounding keeps a product that float arithmetic leaves just under a whole number from losing
    // a sample.
    int n = static_cast<int>(std::lround(seconds * float(rate)));
    std::vector<float> s(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) s[i] = amplitude * static_cast<float>(std::sin(2.0 * kPi * hz * i / rate));
    return engine::AudioClip::Create("tone", 1, rate, s);
}

inline std::shared_ptr<engine::AudioClip> Constant(float value, float seconds, int rate = kRate) {
    std::vector<float> s(static_cast<size_t>(std::lround(seconds * float(rate))), value);
    return engine::AudioClip::Create("constant", 1, rate, s);
}

// Uniform white noise from a fixed linear congruential sequence.
inline std::shared_ptr<engine::AudioClip> Noise(float seconds, float amplitude = 0.5f) {
    std::vector<float> s(static_cast<size_t>(std::lround(seconds * kRate)));
    uint32_t x = 12345;
    for (float& v : s) {
        // Unsigned overflow wraps, which serves as the sequence's modulus of 2^32.
        x = x * 1664525u + 1013904223u;
        // The upper 24 bits fit a float exactly; dividing by 2^23 gives 0 to just under 2, so the
        // result lies in [-amplitude, amplitude).
        v = amplitude * (static_cast<float>(x >> 8) / 8388608.0f - 1.0f);
    }
    return engine::AudioClip::Create("noise", 1, kRate, s);
}

// One channel (0 left, 1 right) of interleaved stereo.
inline std::vector<float> Channel(const std::vector<float>& stereo, int channel, size_t from = 0,
                                  size_t to = SIZE_MAX) {
    std::vector<float> out;
    size_t frames = stereo.size() / 2;
    // `from` and `to` count frames, not floats: 1200 skips 25 ms at 48 kHz. A `from` past the end
    // gives an empty result.
    for (size_t i = from; i < std::min(to, frames); ++i) out.push_back(stereo[2 * i + channel]);
    return out;
}

inline double Rms(const std::vector<float>& x) {
    double sum = 0;
    for (float v : x) sum += static_cast<double>(v) * v;
    return x.empty() ? 0.0 : std::sqrt(sum / double(x.size()));
}

// For amplitude ratios, where 0.5 is about -6 dB; a ratio of energies needs its square root taken
// first. Zero gives minus infinity.
inline double Db(double ratio) { return 20.0 * std::log10(ratio); }

// Frequency from rising zero crossings between the first and the last one.
inline double Frequency(const std::vector<float>& x, int rate = kRate) {
    int first = -1, last = -1, count = 0;
    for (size_t i = 1; i < x.size(); ++i)
        if (x[i - 1] < 0 && x[i] >= 0) {
            if (first < 0) first = static_cast<int>(i);
            last = static_cast<int>(i);
            ++count;
        }
    if (count < 2) return 0;
    // N crossings enclose N - 1 periods: 11 crossings spread over 480 samples at 48 kHz give 10 *
    // 48000 / 480 = 1000 Hz.
    return static_cast<double>(count - 1) * rate / (last - first);
}

// Energy per frequency band [lo, hi) Hz, averaged over 4096-sample blocks.
inline double BandEnergy(const std::vector<float>& x, double lo, double hi, int rate = kRate) {
    constexpr size_t n = 4096;
    double total = 0;
    int blocks = 0;
    // A tail shorter than a block is left out, so fewer than 4096 samples yield 0.
    for (size_t start = 0; start + n <= x.size(); start += n, ++blocks) {
        std::vector<std::complex<double>> a(n);
        for (size_t i = 0; i < n; ++i) {
            // Fading the block's ends to zero keeps a tone that does not fit a whole number of
            // cycles from leaking into distant bands.
            double w = 0.5 - 0.5 * std::cos(2 * kPi * double(i) / double(n - 1));  // Hann window
            a[i] = x[start + i] * w;
        }
        for (size_t i = 1, j = 0; i < n; ++i) {  // iterative radix-2 FFT
            // Adds one to j from the top bit down, so j stays the bit reversal of i (1 pairs with
            // 2048); i < j swaps each pair once.
            size_t bit = n >> 1;
            for (; j & bit; bit >>= 1) j ^= bit;
            j ^= bit;
            if (i < j) std::swap(a[i], a[j]);
        }
        // Merges neighbouring transforms of half the length, which works in place only because of
        // the reordering above.
        for (size_t len = 2; len <= n; len <<= 1) {
            std::complex<double> wl = std::polar(1.0, -2 * kPi / double(len));
            for (size_t i = 0; i < n; i += len) {
                std::complex<double> w(1);
                for (size_t k = 0; k < len / 2; ++k, w *= wl) {
                    auto u = a[i + k], v = a[i + k + len / 2] * w;
                    a[i + k] = u + v;
                    a[i + k + len / 2] = u - v;
                }
            }
        }
        // The input is real, so the upper half mirrors this one. Bins are about 11.7 Hz apart at
        // 48 kHz: 50 to 400 Hz covers bins 5 to 34.
        for (size_t k = 0; k < n / 2; ++k) {
            double f = static_cast<double>(k) * rate / n;
            if (f >= lo && f < hi) total += std::norm(a[k]);
        }
    }
    // Not scaled for block length or window, so compare results as ratios.
    return blocks ? total / blocks : 0.0;
}

// First and last frame whose left or right sample is not silent.
inline std::pair<long, long> AudibleSpan(const std::vector<float>& stereo, float threshold = 1e-4f) {
    // Both stay -1 when everything is silent; otherwise `last` is inclusive.
    long first = -1, last = -1;
    for (size_t i = 0; i < stereo.size() / 2; ++i)
        if (std::abs(stereo[2 * i]) > threshold || std::abs(stereo[2 * i + 1]) > threshold) {
            if (first < 0) first = static_cast<long>(i);
            last = static_cast<long>(i);
        }
    return {first, last};
}

// A world and a loopback audio system whose output the test reads.
class AudioRig : public ::testing::Test {
protected:
    AudioRig() { audio.SetCapture(&out); }
    ~AudioRig() override {
        engine::AudioMixer& m = engine::AudioMixer::Default();
        // The default mixer outlives each test, so a volume left at -20 dB would shift the levels
        // measured by the next one.
        for (auto& g : m.groups()) {
            g->SetVolumeDb(0);
            g->SetLowpassCutoff(engine::AudioMixerGroup::kOpenCutoff);
        }
    }

    engine::AudioSource& MakeSource(std::shared_ptr<engine::AudioClip> clip, const char* name = "source") {
        auto& go = world.CreateObject(name);
        auto& s = go.AddComponent<engine::AudioSource>();
        s.SetClip(std::move(clip));
        return s;
    }

    // Steps whole 1/60 s frames until `seconds` of audio have been rendered.
    void Run(float seconds) {
        // Rounds to the nearest frame: 0.25 s is 15 steps or 12000 samples, while anything under
        // half a frame renders nothing.
        int frames = static_cast<int>(std::lround(seconds / kFrame));
        for (int i = 0; i < frames; ++i) audio.Step(kFrame);
    }

    engine::World world;
    engine::AudioSystem audio{engine::AudioSettings{engine::AudioDevice::Loopback, kRate, 32}};
    std::vector<float> out;
};

}  // namespace audiotest

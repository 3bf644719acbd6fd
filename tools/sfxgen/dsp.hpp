// sfxgen DSP kit: the few building blocks every Leapline sound is made of.
// Oscillators (band-limited saw/square), a state-variable filter, one-pole filters,
// envelopes, a Karplus-Strong string, a stereo room reverb and buffer helpers.
// Standard library only; all randomness comes from Rng so every build is identical.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string_view>
#include <vector>

namespace sfx {

constexpr int kRate = 44100;
constexpr double kPi = std::numbers::pi;
constexpr double kTau = 2.0 * std::numbers::pi;

using Buf = std::vector<float>;

inline int toSamples(double seconds) { return static_cast<int>(std::lround(seconds * kRate)); }
inline double clamp01(double x) { return std::clamp(x, 0.0, 1.0); }
inline double lerp(double a, double b, double t) { return a + (b - a) * t; }
// Exponential glide between two positive values; pitch and cutoff sweeps sound even this way.
inline double expLerp(double a, double b, double t) { return a * std::pow(b / a, clamp01(t)); }
inline double smoothstep(double t) {
    t = clamp01(t);
    return t * t * (3.0 - 2.0 * t);
}
inline double dbToGain(double db) { return std::pow(10.0, db / 20.0); }
inline double gainToDb(double g) { return 20.0 * std::log10(std::max(g, 1e-12)); }
inline double midiToHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

// xorshift64*: <random> distributions differ between standard libraries, this does not.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : s_(seed ? seed : 0x9E3779B97F4A7C15ull) {
        for (int i = 0; i < 8; ++i) next();
    }
    std::uint64_t next() {
        s_ ^= s_ >> 12;
        s_ ^= s_ << 25;
        s_ ^= s_ >> 27;
        return s_ * 2685821657736338717ull;
    }
    double uni() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
    double bi() { return uni() * 2.0 - 1.0; }
    double range(double a, double b) { return a + (b - a) * uni(); }

private:
    std::uint64_t s_;
};

inline std::uint64_t hashName(std::string_view s) {
    std::uint64_t h = 1469598103934665603ull;
    for (char c : s) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return h;
}

// ---------------------------------------------------------------- oscillators

inline double polyBlep(double t, double dt) {
    if (dt <= 0.0) return 0.0;
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// Phase in cycles; each call reads the current phase, then advances by f.
struct Osc {
    double p = 0.0;

    explicit Osc(double phase = 0.0) : p(phase) {}

    void advance(double f) {
        p += f / kRate;
        p -= std::floor(p);
    }
    double sine(double f, double pm = 0.0) {
        double v = std::sin(kTau * p + pm);
        advance(f);
        return v;
    }
    double tri(double f) {
        double v = 4.0 * std::abs(p - 0.5) - 1.0;
        advance(f);
        return v;
    }
    double saw(double f) {
        double dt = std::abs(f) / kRate;
        double v = 2.0 * p - 1.0 - polyBlep(p, dt);
        advance(f);
        return v;
    }
    double square(double f, double width = 0.5) {
        double dt = std::abs(f) / kRate;
        double v = (p < width ? 1.0 : -1.0) + polyBlep(p, dt);
        double q = p - width + (p < width ? 1.0 : 0.0);
        v -= polyBlep(q, dt);
        advance(f);
        return v;
    }
};

// ---------------------------------------------------------------- filters

// Trapezoidal state-variable filter: stays stable under fast cutoff sweeps.
struct Svf {
    double ic1 = 0.0, ic2 = 0.0;
    double a1 = 1.0, a2 = 0.0, a3 = 0.0, k = 1.0;
    double lp = 0.0, bp = 0.0, hp = 0.0;

    void set(double fc, double q) {
        fc = std::clamp(fc, 8.0, 0.45 * kRate);
        double g = std::tan(kPi * fc / kRate);
        k = 1.0 / std::max(q, 0.05);
        a1 = 1.0 / (1.0 + g * (g + k));
        a2 = g * a1;
        a3 = g * a2;
    }
    void run(double x) {
        double v3 = x - ic2;
        double v1 = a1 * ic1 + a2 * v3;
        double v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2.0 * v1 - ic1;
        ic2 = 2.0 * v2 - ic2;
        lp = v2;
        bp = v1;
        hp = x - k * v1 - v2;
    }
    double low(double x, double fc, double q = 0.707) {
        set(fc, q);
        run(x);
        return lp;
    }
    double band(double x, double fc, double q = 1.0) {
        set(fc, q);
        run(x);
        return bp * k;  // unity gain at the centre
    }
    double high(double x, double fc, double q = 0.707) {
        set(fc, q);
        run(x);
        return hp;
    }
};

struct OnePole {
    double z = 0.0;
    double low(double x, double fc) {
        double a = 1.0 - std::exp(-kTau * fc / kRate);
        z += a * (x - z);
        return z;
    }
    double high(double x, double fc) { return x - low(x, fc); }
};

// ---------------------------------------------------------------- envelopes

// Attack on a quarter sine, then exponential decay with time constant tau.
inline double envAD(double t, double attack, double tau) {
    if (t < 0.0) return 0.0;
    if (t < attack) return std::sin(0.5 * kPi * t / attack);
    return std::exp(-(t - attack) / tau);
}

// Gate of length gate seconds: attack, decay to sustain, release after the gate.
inline double envADSR(double t, double gate, double a, double d, double s, double r) {
    auto held = [&](double u) {
        if (u < 0.0) return 0.0;
        if (u < a) return std::sin(0.5 * kPi * u / a);
        return s + (1.0 - s) * std::exp(-(u - a) / std::max(d, 1e-4));
    };
    if (t < gate) return held(t);
    double level = held(gate);
    return level * std::exp(-(t - gate) / std::max(r, 1e-4));
}

// Rises over a, holds, and falls smoothly to zero at len: for swells and whooshes.
inline double envSwell(double t, double len, double a, double shape = 1.0) {
    if (t <= 0.0 || t >= len) return 0.0;
    if (t < a) return std::pow(smoothstep(t / a), shape);
    return std::pow(1.0 - smoothstep((t - a) / (len - a)), shape);
}

// ---------------------------------------------------------------- noise

struct Noise {
    Rng rng;
    double b0 = 0, b1 = 0, b2 = 0;
    explicit Noise(std::uint64_t seed) : rng(seed) {}
    double white() { return rng.bi(); }
    // Paul Kellet's economical pink filter.
    double pink() {
        double w = white();
        b0 = 0.99765 * b0 + w * 0.0990460;
        b1 = 0.96300 * b1 + w * 0.2965164;
        b2 = 0.57000 * b2 + w * 1.0526913;
        return (b0 + b1 + b2 + w * 0.1848) * 0.25;
    }
};

// ---------------------------------------------------------------- strings

// Karplus-Strong with an all-pass for fractional tuning, so high notes stay in tune.
class Pluck {
public:
    Pluck(double f, Rng& rng, double brightness = 0.5, double sustain = 0.996) : fb_(sustain) {
        double period = kRate / f - 0.5;
        int n = std::max(2, static_cast<int>(std::floor(period)));
        double frac = period - n;
        c_ = (1.0 - frac) / (1.0 + frac);
        line_.resize(static_cast<size_t>(n));
        OnePole lp;
        double fc = 800.0 + brightness * 9000.0;
        for (auto& v : line_) v = static_cast<float>(lp.low(rng.bi(), fc));
        double mean = 0.0;
        for (float v : line_) mean += v;
        mean /= static_cast<double>(n);
        for (auto& v : line_) v -= static_cast<float>(mean);
        damp_ = 0.5 - 0.35 * brightness;
    }
    double next() {
        double y = line_[idx_];
        size_t j = (idx_ + 1) % line_.size();
        double avg = (1.0 - damp_) * y + damp_ * line_[j];
        double ap = c_ * (avg - apY_) + apX_;
        apX_ = avg;
        apY_ = ap;
        line_[idx_] = static_cast<float>(ap * fb_);
        idx_ = j;
        return y;
    }

private:
    std::vector<float> line_;
    size_t idx_ = 0;
    double fb_, c_, damp_;
    double apX_ = 0.0, apY_ = 0.0;
};

// ---------------------------------------------------------------- delay and reverb

class DelayLine {
public:
    explicit DelayLine(size_t n = 1) : buf_(std::max<size_t>(n, 1), 0.0f) {}
    float read() const { return buf_[pos_]; }
    void write(float v) {
        buf_[pos_] = v;
        pos_ = (pos_ + 1) % buf_.size();
    }

private:
    std::vector<float> buf_;
    size_t pos_ = 0;
};

// Parallel damped combs into serial all-passes (Schroeder-Moorer); the right channel
// uses longer lines so the tail spreads across the stereo field.
class Reverb {
public:
    Reverb(double room = 0.8, double damp = 0.3) {
        static constexpr int kCombs[8] = {1123, 1201, 1279, 1361, 1427, 1493, 1559, 1621};
        static constexpr int kPasses[4] = {557, 443, 343, 227};
        constexpr int kSpread = 29;
        for (int ch = 0; ch < 2; ++ch) {
            for (int i = 0; i < 8; ++i) comb_[ch][i] = DelayLine(static_cast<size_t>(kCombs[i] + ch * kSpread));
            for (int i = 0; i < 4; ++i) pass_[ch][i] = DelayLine(static_cast<size_t>(kPasses[i] + ch * kSpread));
        }
        feedback_ = 0.70 + 0.28 * room;
        damp_ = 0.4 * damp;
    }
    void process(double inL, double inR, double& outL, double& outR) {
        double in = (inL + inR) * 0.015;  // combs sum eight lines at high feedback
        double out[2] = {0.0, 0.0};
        for (int ch = 0; ch < 2; ++ch) {
            for (int i = 0; i < 8; ++i) {
                double y = comb_[ch][i].read();
                store_[ch][i] = y * (1.0 - damp_) + store_[ch][i] * damp_;
                comb_[ch][i].write(static_cast<float>(in + store_[ch][i] * feedback_));
                out[ch] += y;
            }
            for (int i = 0; i < 4; ++i) {
                double b = pass_[ch][i].read();
                pass_[ch][i].write(static_cast<float>(out[ch] + b * 0.5));
                out[ch] = b - out[ch];
            }
        }
        outL = out[0];
        outR = out[1];
    }

private:
    DelayLine comb_[2][8];
    DelayLine pass_[2][4];
    double store_[2][8] = {};
    double feedback_, damp_;
};

// ---------------------------------------------------------------- buffers

template <class F>
Buf synth(double seconds, F&& f) {
    Buf b(static_cast<size_t>(toSamples(seconds)));
    for (size_t i = 0; i < b.size(); ++i) b[i] = static_cast<float>(f(static_cast<double>(i) / kRate));
    return b;
}

// Mixes src into dst at a time offset, growing dst as needed.
inline void mixIn(Buf& dst, const Buf& src, double atSeconds = 0.0, double gain = 1.0) {
    size_t at = static_cast<size_t>(std::max(0, toSamples(atSeconds)));
    if (dst.size() < at + src.size()) dst.resize(at + src.size(), 0.0f);
    for (size_t i = 0; i < src.size(); ++i) dst[at + i] += static_cast<float>(src[i] * gain);
}

inline void scale(Buf& b, double g) {
    for (auto& v : b) v = static_cast<float>(v * g);
}

inline double peakOf(const Buf& b) {
    double p = 0.0;
    for (float v : b) p = std::max(p, static_cast<double>(std::abs(v)));
    return p;
}

inline double rmsOf(const Buf& b) {
    if (b.empty()) return 0.0;
    double s = 0.0;
    for (float v : b) s += static_cast<double>(v) * v;
    return std::sqrt(s / static_cast<double>(b.size()));
}

inline void normalisePeak(Buf& b, double peak) {
    double p = peakOf(b);
    if (p > 0.0) scale(b, peak / p);
}

// Adds a room to a mono sound; the result is longer by the tail.
inline Buf withReverb(const Buf& dry, double wet, double room = 0.75, double damp = 0.4, double tail = 0.8) {
    Reverb rv(room, damp);
    Buf out(dry.size() + static_cast<size_t>(toSamples(tail)), 0.0f);
    for (size_t i = 0; i < out.size(); ++i) {
        double x = i < dry.size() ? dry[i] : 0.0;
        double l, r;
        rv.process(x, x, l, r);
        out[i] = static_cast<float>(x + wet * 0.5 * (l + r));
    }
    return out;
}

// Feedback echo with a darkening repeat, for chimes and stingers.
inline Buf withEcho(const Buf& dry, double time, double feedback, double mix, double tail) {
    DelayLine d(static_cast<size_t>(toSamples(time)));
    OnePole tone;
    Buf out(dry.size() + static_cast<size_t>(toSamples(tail)), 0.0f);
    for (size_t i = 0; i < out.size(); ++i) {
        double x = i < dry.size() ? dry[i] : 0.0;
        double y = d.read();
        d.write(static_cast<float>(x + tone.low(y, 5000.0) * feedback));
        out[i] = static_cast<float>(x + y * mix);
    }
    return out;
}

}  // namespace sfx

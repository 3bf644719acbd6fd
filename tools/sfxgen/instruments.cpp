/*
 * Renders each instrument as one buffer by handing synth() a length and a lambda that computes the
 * sample at time t. Oscillators, filters and noise sources are locals captured by reference, so
 * they carry state from sample to sample and start fresh on each call; the lambda must therefore
 * run once per sample in time order. Pitched voices with a gate add a fixed tail to it for the
 * release, while the drum hits have fixed lengths. Randomness comes from a seed argument or a
 * constant, so equal arguments give equal buffers.
 */
#include "instruments.hpp"

namespace sfx::inst {

namespace {

// Vibrato that only sets in once a note has sounded for a moment, like a player would.
double vibrato(double t, double delay, double hz, double depth) {
    // The ramp runs from delay to delay + 0.2 s. A depth of 0.004 ends up swinging the returned
    // pitch factor between 0.996 and 1.004.
    double amount = smoothstep((t - delay) / 0.2);
    return 1.0 + depth * amount * std::sin(kTau * hz * t);
}

// Six detuned squares: the metallic core of hats and cymbals.
struct Metal {
    Osc o[6];
    double next(double scaleHz) {
        // These are the square roots of 1, 2, 3, 5, 7 and 10, so the squares share no common
        // harmonic series and the mix has no clear pitch.
        static constexpr double kRatios[6] = {1.0, 1.4142, 1.7321, 2.2361, 2.6458, 3.1623};
        double s = 0.0;
        for (int i = 0; i < 6; ++i) s += o[i].square(scaleHz * kRatios[i]);
        return s / 6.0;
    }
};

}  // namespace

Buf bell(double f, double dur, double bright) {
    struct Partial {
        double ratio, amp, decay;
    };
    static constexpr Partial kPartials[] = {
        {1.0, 1.0, 1.0},
        {2.0, 0.45, 0.55},
        {3.0, 0.18, 0.35},
        {4.2, 0.12, 0.22},
        {5.43, 0.07, 0.15},
        {6.8, 0.04, 0.10},
    };
    Osc osc[6];
    Osc tink;
    // Each partial's time constant is a fraction of this one. With dur = 1 s the fundamental
    // decays over 0.3 s and the top partial over 0.03 s.
    double tau = dur * 0.3;
    return synth(dur, [&](double t) {
        double s = 0.0;
        for (int i = 0; i < 6; ++i) {
            const Partial& p = kPartials[i];
            double fp = f * p.ratio;
            // Brightness leaves the fundamental alone, so bright = 0 gives a plain decaying sine.
            double amp = (i == 0 ? 1.0 : p.amp * bright);
            double v = osc[i].sine(fp);
            // Partials near half the sample rate would alias, so they are dropped. At 44.1 kHz the
            // limit is 19845 Hz: a 3000 Hz bell loses its 6.8 partial (20400 Hz).
            if (fp < 0.45 * kRate) s += v * amp * std::exp(-t / (tau * p.decay));
        }
        s += 0.15 * bright * tink.sine(std::min(f * 9.1, 16000.0)) * std::exp(-t / 0.006);
        double fadeOut = 1.0 - smoothstep((t - dur * 0.85) / (dur * 0.15));
        // The huge decay time makes envAD act as an attack only; the partials bring their own
        // decay.
        return s * envAD(t, 0.0015, 1e9) * fadeOut * 0.5;
    });
}

Buf epiano(double f, double gate, double vel) {
    Osc car, mod, tine;
    double len = gate + 0.45;
    return synth(len, [&](double t) {
        // Velocity sets brightness as well as loudness: at vel = 1 the index starts at 2.15 and
        // sinks towards the 0.15 floor.
        double index = (0.6 + 1.4 * vel) * std::exp(-t / 0.35) + 0.15;
        double m = mod.sine(f) * index;
        double v = car.sine(f, m);
        v += 0.12 * vel * tine.sine(f * 7.0) * std::exp(-t / 0.02);
        double amp = envAD(t, 0.003, 1.1);
        // The factor is exactly 1 at t = gate, so the release starts without a jump. The closing
        // fade then removes what is left in the last 50 ms.
        if (t > gate) amp *= std::exp(-(t - gate) / 0.1);
        double fadeOut = 1.0 - smoothstep((t - len + 0.05) / 0.05);
        return v * amp * fadeOut * (0.4 + 0.6 * vel);
    });
}

Buf brass(double f, double gate, double vel) {
    Osc a, b(0.33), sub(0.71);
    Svf filt;
    double len = gate + 0.35;
    return synth(len, [&](double t) {
        double vib = vibrato(t, 0.15, 5.2, 0.004);
        // One vibrato factor drives all three saws, so the detune ratio holds: at 440 Hz the upper
        // pair sits at about 441.8 and 438.2 Hz and beats 3.5 times a second.
        double s = a.saw(f * 1.004 * vib) + b.saw(f * 0.996 * vib) + 0.3 * sub.saw(0.5 * f * vib);
        double swell = smoothstep(t / 0.06) * (0.6 + 0.4 * std::exp(-t / 0.25));
        // The cutoff follows the note, so high and low notes keep a similar colour. At vel = 1 it
        // opens from 1.2 f to roughly 6.7 f, then settles near 4.8 f.
        double cutoff = f * (1.2 + 6.0 * vel * swell);
        double v = filt.low(s, cutoff, 0.9);
        return v * envADSR(t, gate, 0.025, 0.2, 0.8, 0.12) * 0.4;
    });
}

Buf lead(double f, double gate, double vel, int flavour) {
    Osc a, b(0.5), c(0.25);
    Svf filt;
    double len = gate + 0.3;
    return synth(len, [&](double t) {
        double vib = vibrato(t, 0.22, 5.5, 0.0028);
        double s, cutoff;
        // Any flavour other than 0 takes the saw branch. Both branches use cutoffs in fixed Hz, so
        // unlike brass() the tone darkens relative to the pitch on high notes.
        if (flavour == 0) {
            s = a.square(f * vib, 0.32) + 0.5 * b.saw(f * 1.003 * vib);
            cutoff = 1400.0 + 2600.0 * vel * std::exp(-t / 0.12);
        } else {
            s = a.saw(f * 1.0046 * vib) + b.saw(f * 0.9954 * vib) + 0.35 * c.square(0.5 * f * vib);
            cutoff = 2200.0 + 4200.0 * vel * std::exp(-t / 0.1);
        }
        double v = filt.low(s, cutoff, 0.8);
        return v * envADSR(t, gate, 0.004, 0.22, 0.65, 0.09) * 0.35;
    });
}

Buf bass(double f, double gate, double vel) {
    Osc saw, sub;
    Svf filt;
    double len = gate + 0.15;
    return synth(len, [&](double t) {
        double cutoff = 220.0 + 1300.0 * vel * std::exp(-t / 0.07);
        // Only the saw goes through the filter; the sine bypasses it, so the fundamental stays
        // firm when the cutoff falls towards 220 Hz.
        double v = filt.low(saw.saw(f), cutoff, 1.2) * 0.7 + sub.sine(f) * 0.8;
        return v * envADSR(t, gate, 0.003, 0.15, 0.75, 0.04) * 0.5;
    });
}

Buf pad(double f, double gate, double vel, std::uint64_t seed) {
    Rng rng(seed);
    // Braced initialisers run left to right, so the order of the random draws is fixed.
    Osc o[3] = {Osc(rng.uni()), Osc(rng.uni()), Osc(rng.uni())};
    double wob = rng.range(0.2, 0.5);
    Svf filt;
    double len = gate + 0.9;
    int n = 0;
    return synth(len, [&](double t) {
        static constexpr double kDetune[3] = {0.9948, 1.0, 1.0052};
        double s = 0.0;
        for (int i = 0; i < 3; ++i) s += o[i].saw(f * kDetune[i]);
        // The sweep is slow: retuning the filter every 32 samples is inaudible and far cheaper.
        if (n++ % 32 == 0) filt.set(1100.0 + 300.0 * std::sin(kTau * wob * t), 0.6);
        // This uses the coefficients from the latest set(). The counter starts at 0, so the filter
        // is tuned before its first sample.
        filt.run(s / 3.0);
        return filt.lp * envADSR(t, gate, 0.22, 0.6, 0.8, 0.45) * vel;
    });
}

Buf pluck(double f, double vel, double len, std::uint64_t seed) {
    Rng rng(seed);
    Pluck string(f, rng, 0.35 + 0.4 * vel, 0.994);
    OnePole dc;
    return synth(len, [&](double t) {
        double fadeOut = 1.0 - smoothstep((t - len + 0.06) / 0.06);
        // Removes any constant offset from the string before the fade and velocity are applied.
        return dc.high(string.next(), 40.0) * fadeOut * vel;
    });
}

Buf kick(double vel) {
    Osc body;
    Noise n(0x6B1C);
    OnePole hp;
    return synth(0.45, [&](double t) {
        // The pitch drops from 171 Hz towards 46 Hz and is near 92 Hz after 32 ms.
        double f = 46.0 + 125.0 * std::exp(-t / 0.032);
        double v = body.sine(f) * envAD(t, 0.0008, 0.26);
        v += 0.35 * hp.high(n.white(), 2500.0) * std::exp(-t / 0.004);
        double fadeOut = 1.0 - smoothstep((t - 0.38) / 0.07);
        // Velocity is applied inside tanh, so harder hits also saturate more, while the output
        // stays within ±1.
        return std::tanh(1.5 * v * vel) * fadeOut;
    });
}

Buf snare(std::uint64_t seed) {
    Noise n(seed);
    Osc a, b;
    Svf hp, bp;
    return synth(0.32, [&](double t) {
        double tone = (0.6 * a.sine(185.0) + 0.3 * b.sine(330.0)) * std::exp(-t / 0.055);
        // Drawn once per sample and shared, so both filters shape the same noise.
        double w = n.white();
        double noise = 0.6 * hp.high(w, 1800.0) + 0.5 * bp.band(w, 5200.0, 0.7);
        double v = tone + noise * std::exp(-t / 0.11);
        double fadeOut = 1.0 - smoothstep((t - 0.26) / 0.06);
        return v * envAD(t, 0.0008, 1e9) * fadeOut * 0.8;
    });
}

Buf clap(std::uint64_t seed) {
    Noise n(seed);
    Svf bp;
    return synth(0.32, [&](double t) {
        double env = 0.0;
        for (double at : {0.0, 0.011, 0.022}) {
            // The maximum keeps each burst's peak at 1 where a sum would pile up. When the second
            // burst starts, the first is down to about 0.06.
            if (t >= at) env = std::max(env, std::exp(-(t - at) / 0.004));
        }
        if (t > 0.03) env = std::max(env, 0.7 * std::exp(-(t - 0.03) / 0.09));
        double fadeOut = 1.0 - smoothstep((t - 0.26) / 0.06);
        return bp.band(n.white(), 1300.0, 1.6) * env * fadeOut * envAD(t, 0.0008, 1e9);
    });
}

Buf hat(std::uint64_t seed, bool open) {
    Noise n(seed);
    Metal metal;
    Svf hp1, hp2;
    double tau = open ? 0.2 : 0.03;
    double len = open ? 0.55 : 0.12;
    return synth(len, [&](double t) {
        double v = 0.6 * hp1.high(metal.next(420.0), 7200.0, 0.9) + 0.5 * hp2.high(n.white(), 8200.0);
        // The fade scales with the length: 24 ms for a closed hat, 110 ms for an open one.
        double fadeOut = 1.0 - smoothstep((t - len * 0.8) / (len * 0.2));
        return v * envAD(t, 0.0006, tau) * fadeOut;
    });
}

Buf crash(std::uint64_t seed) {
    Noise n(seed);
    Metal metal;
    Svf hp, lp;
    return synth(2.4, [&](double t) {
        double raw = 0.5 * metal.next(370.0) + 0.7 * n.white();
        // The two filters in series leave a band between about 4.2 and 11 kHz.
        double v = lp.low(hp.high(raw, 4200.0), 11000.0);
        double fadeOut = 1.0 - smoothstep((t - 2.0) / 0.4);
        return v * envAD(t, 0.002, 0.75) * fadeOut * 0.6;
    });
}

Buf tom(double f) {
    Osc o;
    Noise n(0x70A1);
    OnePole lp;
    return synth(0.5, [&](double t) {
        // The pitch starts half as high again and falls to f: a 190 Hz tom begins at 285 Hz.
        double v = o.sine(f * (1.0 + 0.5 * std::exp(-t / 0.05))) * envAD(t, 0.001, 0.2);
        v += 0.2 * lp.low(n.white(), 1200.0) * std::exp(-t / 0.02);
        double fadeOut = 1.0 - smoothstep((t - 0.42) / 0.08);
        return std::tanh(1.3 * v) * fadeOut;
    });
}

Buf shaker(std::uint64_t seed) {
    Noise n(seed);
    Svf bp;
    return synth(0.1, [&](double t) { return bp.band(n.white(), 7000.0, 1.0) * envSwell(t, 0.1, 0.018, 2.0); });
}

}  // namespace sfx::inst

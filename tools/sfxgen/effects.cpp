// Every sound effect of the game, one recipe each. Layers are built at a known peak
// (tone/hiss/modal normalise themselves) so the mix levels below read as ratios.
#include <initializer_list>

#include "clip.hpp"
#include "instruments.hpp"

namespace sfx {

// The seam works because render[len] is the natural successor of render[len - 1]: the result
// starts on that sample and drifts over to the render's own beginning during the fade. The render
// must hold at least len samples, since the copy takes that many unchecked. The loops below pass
// kLen + 0.1 seconds, so a one second loop gets 44100 samples and an overrun of 4410.
Buf closeLoop(const Buf& render, double lenSeconds, double fadeSeconds) {
    size_t len = static_cast<size_t>(toSamples(lenSeconds));
    size_t fade = static_cast<size_t>(toSamples(fadeSeconds));
    Buf out(render.begin(), render.begin() + static_cast<std::ptrdiff_t>(len));
    // The second condition ends the crossfade when the overrun is shorter than the fade, so
    // nothing is read past the render.
    for (size_t i = 0; i < fade && len + i < render.size(); ++i) {
        // Runs from 0 to just below a quarter turn, where sine and cosine are not negative, as the
        // fractional power needs. At i = 0 the overrun has weight 1 and the start weight 0;
        // halfway both weights are about 0.59, between the 0.5 of equal gain and the 0.71 of equal
        // power.
        double x = 0.5 * kPi * static_cast<double>(i) / static_cast<double>(fade);
        // Between equal-gain and equal-power: the loops mix periodic tone with noise.
        double in = std::pow(std::sin(x), 1.5);
        double out_ = std::pow(std::cos(x), 1.5);
        out[i] = static_cast<float>(render[i] * in + render[len + i] * out_);
    }
    return out;
}

namespace {

// Selects the oscillator in tone(); the other layer builders do not use it.
enum class Wave { Sine,
                  Tri,
                  Square,
                  Saw };
// Selects the filter chain in hiss(), where each choice is built differently: Low is one filter,
// Band two in series, and High adds a gentle low-pass on top.
enum class Pass { Low,
                  Band,
                  High };

// Gain of 1 until the last part of the sound, then a smooth fall to 0 at dur. With dur 0.5 and
// part 0.2 the fall starts at 0.4 s and passes one half at 0.45 s. An exponential decay never
// reaches zero, so without this a layer would end on a small step, heard as a click.
double tailFade(double t, double dur, double part = 0.2) {
    return 1.0 - smoothstep((t - dur * (1.0 - part)) / (dur * part));
}

// Takes the buffer by value so that callers can move a fresh layer in and use the result in one
// expression. A silent buffer comes back unchanged, because normalisePeak skips a peak of 0.
Buf normalised(Buf b, double peak) {
    normalisePeak(b, peak);
    return b;
}

// A pitched blip: exponential pitch glide, optional vibrato and low-pass.
struct Tone {
    // Start pitch in Hz. It must be above 0, because expLerp divides by it.
    double f0 = 440.0;
    double f1 = 0.0;  // 0: no glide
    double dur = 0.2;
    double attack = 0.002;
    // Seconds the level takes to fall to about 37 percent once the attack is over.
    double tau = 0.1;
    Wave wave = Wave::Sine;
    double cutoff = 0.0;  // 0: unfiltered
    // Read only when cutoff is above 0.
    double q = 0.707;
    // A glide shorter than dur leaves the pitch resting on f1 for the remainder.
    double glide = 0.0;  // seconds of the glide, 0: the whole sound
    // At 0 there is no vibrato, whatever the depth.
    double vibHz = 0.0;
    // Fraction of the pitch: 0.05 swings it five percent either way.
    double vibDepth = 0.0;
    double gain = 1.0;  // peak of the finished layer
};

// Renders one Tone: oscillator, optional low-pass, envelope, then normalisation. The oscillator
// and the filter live outside the lambda because their phase and memory must carry over from
// sample to sample. Normalising comes last, so neither the filter's loss nor the decay changes the
// peak the caller asked for.
Buf tone(const Tone& s) {
    Osc o;
    Svf filt;
    double f1 = s.f1 > 0.0 ? s.f1 : s.f0;
    double glide = s.glide > 0.0 ? s.glide : s.dur;
    Buf b = synth(s.dur, [&](double t) {
        // Glides by ratio, so halfway from 150 to 70 Hz is about 102 Hz, not 110. Past the end of
        // the glide expLerp clamps and the pitch holds.
        double f = expLerp(s.f0, f1, t / glide);
        if (s.vibHz > 0.0) f *= 1.0 + s.vibDepth * std::sin(kTau * s.vibHz * t);
        double v = 0.0;
        switch (s.wave) {
            case Wave::Sine: v = o.sine(f); break;
            case Wave::Tri: v = o.tri(f); break;
            case Wave::Square: v = o.square(f); break;
            case Wave::Saw: v = o.saw(f); break;
        }
        // The filter sits before the envelope so that its ringing is faded along with the rest.
        if (s.cutoff > 0.0) v = filt.low(v, s.cutoff, s.q);
        return v * envAD(t, s.attack, s.tau) * tailFade(t, s.dur);
    });
    return normalised(std::move(b), s.gain);
}

// Filtered noise with a swept cutoff; swell gives a rise-and-fall instead of a hit.
struct Hiss {
    double dur = 0.2;
    double attack = 0.002;
    double tau = 0.1;
    // When set, attack is the time of the rise, the level falls from there to zero at dur, and tau
    // is not read.
    bool swell = false;
    Pass pass = Pass::Band;
    double f0 = 1000.0;
    // At 0 the cutoff stays at f0.
    double f1 = 0.0;
    double q = 1.0;
    bool pink = false;
    double gain = 1.0;
};

// Takes exactly one number from the recipe's Rng, as the seed of its own noise source. Changing
// the length or filter of one layer therefore leaves the noise of later layers alone, while
// adding, removing or reordering hiss calls changes it.
Buf hiss(const Hiss& s, Rng& rng) {
    Noise n(rng.next());
    Svf filt, filt2;
    OnePole top;
    double f1 = s.f1 > 0.0 ? s.f1 : s.f0;
    Buf b = synth(s.dur, [&](double t) {
        // The sweep spans the whole sound; unlike a Tone, a Hiss has no separate glide time.
        double fc = expLerp(s.f0, f1, t / s.dur);
        double x = s.pink ? n.pink() : n.white();
        double v = 0.0;
        switch (s.pass) {
            case Pass::Low: v = filt.low(x, fc, s.q); break;
            // Both stages need their own Svf, since each keeps the history of its own input.
            // band() has unity gain at the centre, so the second stage narrows the band without
            // lowering its middle.
            case Pass::Band: v = filt2.band(filt.band(x, fc, s.q), fc, s.q); break;  // 4-pole: no hiss leaking
            case Pass::High: v = top.low(filt.high(x, fc, s.q), 10000.0); break;     // no fizz above the crackle
        }
        // A swell needs no tail fade, because envSwell already reaches zero at dur.
        double env = s.swell ? envSwell(t, s.dur, s.attack) : envAD(t, s.attack, s.tau) * tailFade(t, s.dur);
        return v * env;
    });
    return normalised(std::move(b), s.gain);
}

// Struck resonator: sine modes with their own decays, for metal, wood and stone.
struct Mode {
    // The ratio multiplies the base frequency, amp is relative to the other modes, and tau is the
    // decay of this mode alone in seconds.
    double ratio, amp, tau;
};

// Adds one sine per mode, each with its own oscillator and decay, then sets the peak of the sum.
// The amplitudes thus matter only relative to one another, and gain alone decides the layer's
// level.
Buf modal(double f, std::initializer_list<Mode> modes, double dur, double gain = 1.0) {
    std::vector<Mode> ms(modes);
    std::vector<Osc> osc(ms.size());
    Buf b = synth(dur, [&](double t) {
        double s = 0.0;
        for (size_t i = 0; i < ms.size(); ++i) {
            double fr = f * ms[i].ratio;
            double v = osc[i].sine(fr);
            // Modes at or above 19845 Hz are left out, because close to or beyond half the sample
            // rate they would alias down into audible tones. The guillotine's bar at 2300 Hz loses
            // its highest mode this way, at about 20546 Hz, while the 2200 Hz bar of spike.out
            // keeps its own at about 19653 Hz.
            if (fr < 0.45 * kRate) s += v * ms[i].amp * std::exp(-t / ms[i].tau);
        }
        // The decay constant is so long that envAD serves only as a 0.7 ms attack here; the modes
        // have already applied their own decays.
        return s * envAD(t, 0.0007, 1e9) * tailFade(t, dur);
    });
    return normalised(std::move(b), gain);
}

// Free bar modes: what a thin metal pole or a blade rings with.
Buf barRing(double f, double dur, double decay, double gain) {
    // Higher modes are weaker and die sooner, so the ring starts bright and ends on its
    // fundamental. A decay of 0.18 s gives the upper three about 0.108, 0.063 and 0.036 s.
    return modal(f, {{1.0, 1.0, decay}, {2.756, 0.55, decay * 0.6}, {5.404, 0.3, decay * 0.35}, {8.933, 0.15, decay * 0.2}},
                 dur, gain);
}

// Band-passed noise whose centre follows a path over the sound: whooshes.
Buf whoosh(Rng& rng, double dur, double fStart, double fPeak, double fEnd, double peakAt, double q, double gain) {
    // One draw from the recipe's Rng per whoosh, as in hiss(), so the order of the calls decides
    // which noise each layer gets.
    Noise n(rng.next());
    // Four filters for two bands of two stages each. They cannot be shared, because each remembers
    // its own signal.
    Svf a, a2, b, b2;
    Buf out = synth(dur, [&](double t) {
        double x = t / dur;
        // peakAt is a fraction of the duration and must lie strictly between 0 and 1, or one
        // branch divides by zero. For stick.whoosh, 0.6 s with a peakAt of 0.4, the centre goes
        // from 300 to 1700 Hz in 0.24 s and then down to 450 Hz.
        double fc = x < peakAt ? expLerp(fStart, fPeak, x / peakAt) : expLerp(fPeak, fEnd, (x - peakAt) / (1.0 - peakAt));
        double w = n.pink();
        // Two bands an octave-ish apart, each 4-pole, so the air moves without hissing.
        double v = a2.band(a.band(w, fc, q), fc, q) + 0.5 * b2.band(b.band(w, fc * 1.9, q * 1.3), fc * 1.9, q * 1.3);
        // The swell peaks at dur * peakAt, the same moment the band's centre reaches fPeak, so the
        // loudest point and the turning point of the sweep coincide.
        return v * envSwell(t, dur, dur * peakAt, 1.3);
    });
    return normalised(std::move(out), gain);
}

// Recipes draw from their Rng one statement at a time: argument order is unspecified
// in C++, and two draws in one call would make the output differ between compilers.
Buf chime(double f, double dur, double gain, double bright = 1.0) {
    // Takes nothing from the recipe's Rng, so a chime can be added or removed without changing the
    // noise of the layers after it.
    return normalised(inst::bell(f, dur, bright), gain);
}

// Fades a long layered sound out between two times, so a stinger ends where it should.
Buf fadeBetween(Buf b, double from, double to) {
    // Cuts at the end time; the min keeps a shorter buffer at its own length instead of padding
    // it. The start must be before the end, since the fade divides by their difference. Called
    // with 1.5 and 1.9, it leaves the sound whole up to 1.5 s, at half level at 1.7 s and ending
    // at 1.9 s.
    b.resize(std::min(b.size(), static_cast<size_t>(toSamples(to))));
    for (size_t i = 0; i < b.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        b[i] = static_cast<float>(b[i] * (1.0 - smoothstep((t - from) / (to - from))));
    }
    return b;
}

// Saturates the mix, scaled so that an input of 1 stays at 1 while quieter parts come up: with
// drive 2, 0.5 becomes about 0.79. Layers that sum above 1 are rounded off instead of cut flat,
// staying below 1 / tanh(drive). The drive must not be 0, which would give 0 / 0.
Buf softClip(Buf b, double drive) {
    double norm = std::tanh(drive);
    for (auto& v : b) v = static_cast<float>(std::tanh(drive * v) / norm);
    return b;
}

// Expects a capital A to G, an optional # or b, and one octave digit; nothing is checked, and
// another first letter would index outside the table. "F#4" gives step 5 + 1 = 6, MIDI number 12 *
// 5 + 6 = 66 and about 370 Hz; "A4" gives 69 and 440 Hz.
double note(const char* name) {
    // Scientific pitch names keep the melodic recipes readable: "C5", "F#4", "Bb3".
    static constexpr int kSteps[7] = {9, 11, 0, 2, 4, 5, 7};  // A..G
    int pc = kSteps[name[0] - 'A'];
    // Position of the octave digit, moved one further when an accidental is found.
    int i = 1;
    if (name[i] == '#') ++pc, ++i;
    else if (name[i] == 'b')
        --pc, ++i;
    int octave = name[i] - '0';
    return midiToHz(12.0 * (octave + 1) + pc);
}

// Leaves right empty, which is what marks a clip as mono, and loop at false.
Clip mono(Buf b, double trimDb = 0.0) {
    Clip c;
    c.left = std::move(b);
    c.trimDb = trimDb;
    return c;
}

// For buffers that already join end to start, either through closeLoop or by ending in silence. It
// only sets the flag and does no smoothing itself.
Clip loopClip(Buf b, double trimDb) {
    Clip c;
    c.left = std::move(b);
    c.loop = true;
    c.trimDb = trimDb;
    return c;
}

// Rounds a frequency to a whole number of cycles per loop so tonal layers stay in phase
// across the seam.
double loopHz(double f, double loopSeconds) { return std::max(1.0, std::round(f * loopSeconds)) / loopSeconds; }

// ---------------------------------------------------------------- characters

Buf footstep(Rng& r, double pitch, double bright) {
    // The pitch factor scales this thud alone and the bright factor only the start of the noise
    // layers, so the two columns of kPlayerSteps vary a step independently of each other.
    Buf b = tone({.f0 = 150.0 * pitch, .f1 = 70.0 * pitch, .dur = 0.13, .attack = 0.002, .tau = 0.03, .gain = 1.0});
    mixIn(b, hiss({.dur = 0.1, .attack = 0.001, .tau = 0.02, .pass = Pass::Low, .f0 = 1300.0 * bright, .f1 = 450.0, .gain = 0.7}, r));
    // Starts 8 ms after the thud, so the light scrape follows the contact instead of blurring it.
    mixIn(b, hiss({.dur = 0.07, .attack = 0.004, .tau = 0.015, .f0 = 2600.0 * bright, .q = 1.2, .gain = 0.18}, r), 0.008);
    return b;
}

// Four layers: a fast falling knock, a low thump for weight, a faint metallic ring 4 ms later and
// a burst of noise. The pitch factor moves the three tonal layers and leaves the noise as it is.
Buf stickPlant(Rng& r, double pitch) {
    Buf b = tone({.f0 = 900.0 * pitch, .f1 = 280.0 * pitch, .dur = 0.08, .attack = 0.001, .tau = 0.015, .wave = Wave::Tri, .gain = 0.8});
    mixIn(b, tone({.f0 = 170.0 * pitch, .f1 = 75.0 * pitch, .dur = 0.25, .attack = 0.001, .tau = 0.05, .gain = 0.9}));
    mixIn(b, barRing(540.0 * pitch, 0.5, 0.18, 0.22), 0.004);
    mixIn(b, hiss({.dur = 0.12, .attack = 0.001, .tau = 0.03, .f0 = 1600.0, .f1 = 700.0, .q = 0.8, .gain = 0.5}, r));
    return b;
}

Buf landing(Rng& r, double pitch) {
    Buf b = tone({.f0 = 115.0 * pitch, .f1 = 52.0 * pitch, .dur = 0.32, .attack = 0.002, .tau = 0.07, .gain = 1.0});
    mixIn(b, hiss({.dur = 0.2, .attack = 0.002, .tau = 0.05, .pass = Pass::Low, .f0 = 900.0, .f1 = 300.0, .gain = 0.75}, r));
    // A quiet pink swell that outlasts the thud's first impact, so the landing ends in a puff of
    // air.
    mixIn(b, hiss({.dur = 0.3, .attack = 0.03, .swell = true, .f0 = 1800.0, .f1 = 900.0, .q = 0.7, .pink = true, .gain = 0.2}, r), 0.01);
    return b;
}

Buf coinPing(double f1, double f2) {
    // Two quick notes, the second ringing: the pickup shape everyone reads as "got it".
    auto voice = [](double f, double dur, double tau) {
        // Each note has its own oscillators and filter, so the second starts from phase zero and
        // not in the middle of the first one's cycle.
        Osc s, q;
        Svf lp;
        Buf b = synth(dur, [&](double t) {
            double v = s.sine(f) + 0.35 * lp.low(q.square(f), 3500.0);
            return v * envAD(t, 0.001, tau) * tailFade(t, dur);
        });
        return normalised(std::move(b), 1.0);
    };
    Buf b = voice(f1, 0.08, 0.05);
    // The first note lasts 80 ms and its tail fade begins at 64 ms, so a start at 65 ms hands over
    // just as the first one dies away, without a gap.
    mixIn(b, voice(f2, 0.42, 0.13), 0.065);
    // One octave above the second note and struck together with it, for sparkle.
    mixIn(b, chime(f2 * 2.0, 0.3, 0.18), 0.065);
    return withEcho(b, 0.09, 0.25, 0.18, 0.25);
}

Buf ringPass(Rng& r, double a, double b2) {
    // The sweep of air is drawn before the tonal layers; its noise is the only thing this function
    // takes from the Rng.
    Buf b = whoosh(r, 0.45, 500.0, 2400.0, 900.0, 0.45, 1.4, 0.45);
    Osc o1, o2, lfo;
    Buf shimmer = synth(0.7, [&](double t) {
        double wob = 1.0 + 0.006 * std::sin(kTau * 6.0 * t);
        // The pitch jumps from the first note to the second at 90 ms. The oscillators accumulate
        // phase, so the waveform carries on without a break and the jump does not click.
        double f = t < 0.09 ? a : b2;
        double v = o1.sine(f * wob) + 0.5 * o2.sine(2.0 * f * wob);
        return v * envAD(t, 0.01, 0.22) * tailFade(t, 0.7);
    });
    mixIn(b, normalised(std::move(shimmer), 0.8), 0.04);
    // The shimmer enters at 0.04 s and changes note 0.09 s later, so 0.13 s puts this chime
    // exactly on the second note.
    mixIn(b, chime(b2 * 2.0, 0.5, 0.3), 0.13);
    return withReverb(b, 0.25, 0.6, 0.4, 0.5);
}

// The notes are summed first and normalised once, so gain is the peak of the whole chord however
// many notes it has, and their balance is kept.
Buf brassChord(std::initializer_list<double> freqs, double gate, double gain) {
    Buf b;
    for (double f : freqs) mixIn(b, inst::brass(f, gate, 0.8));
    return normalised(std::move(b), gain);
}

// Stores the recipe without running it; the list keeps the order of the calls.
void add(std::vector<Recipe>& list, std::string name, std::function<Clip(Rng&)> make) {
    list.push_back({std::move(name), std::move(make)});
}

}  // namespace

// Only builds the list: a sound is rendered when its make is called with an Rng. The recipes
// outlive this function, so they capture by value or not at all. The inner lambdas that capture by
// reference are used up inside synth before their recipe returns.
std::vector<Recipe> effectRecipes() {
    std::vector<Recipe> list;

    // ---- footsteps: soft thuds; bots a little duller so the player's own stand out
    static constexpr double kPlayerSteps[4][2] = {{1.0, 1.0}, {0.93, 0.9}, {1.08, 1.1}, {0.97, 0.95}};
    // The index is captured by value, since the loop is over long before the recipe runs. The
    // table is static, so the lambda may still read it then.
    for (int i = 0; i < 4; ++i) {
        add(list, "step.player." + std::to_string(i + 1),
            [i](Rng& r) { return mono(footstep(r, kPlayerSteps[i][0], kPlayerSteps[i][1]), -3.0); });
    }
    // Same four variations as the player's, 15 percent lower in pitch and 30 percent duller, and 3
    // dB further down. The first one's thud starts at 127.5 Hz instead of 150.
    for (int i = 0; i < 4; ++i) {
        add(list, "step.bot." + std::to_string(i + 1),
            [i](Rng& r) { return mono(footstep(r, 0.85 * kPlayerSteps[i][0], 0.7 * kPlayerSteps[i][1]), -6.0); });
    }
    add(list, "step.player.loop", [](Rng& r) {
        // Four strides at a running cadence; each step ends long before the next one.
        Buf b(static_cast<size_t>(toSamples(1.2)), 0.0f);
        // Steps fall at 0, 0.3, 0.6 and 0.9 s. The last is over by about 1.03 s, so the loop's end
        // is silent and needs no crossfade.
        for (int i = 0; i < 4; ++i) {
            Buf s = footstep(r, kPlayerSteps[i][0], kPlayerSteps[i][1]);
            // Every other step is a little quieter, which reads as left and right foot.
            mixIn(b, s, 0.3 * i, i % 2 ? 0.85 : 1.0);
        }
        // Pins the loop to exactly 1.2 s, even if a longer footstep had made mixIn grow the
        // buffer, because the length sets the cadence.
        b.resize(static_cast<size_t>(toSamples(1.2)));
        return loopClip(std::move(b), -3.0);
    });

    // ---- pole
    add(list, "stick.plant", [](Rng& r) { return mono(stickPlant(r, 1.0)); });
    add(list, "stick.plant.bot", [](Rng& r) { return mono(stickPlant(r, 0.88), -3.0); });
    add(list, "stick.bend", [](Rng& r) {
        // A creak of wood under load: a slow ratchet through a resonant band, rising.
        Osc ratchet, body;
        // The resonance is narrow, with a q of 6, so the ratchet and the noise are heard mostly as
        // one creaking pitch.
        Svf bp;
        Noise n(r.next());
        Buf b = synth(0.5, [&](double t) {
            // The saw runs so slowly that each wrap is heard as a separate tick; speeding from 28
            // to 55 per second suggests growing strain.
            double rate = expLerp(28.0, 55.0, t / 0.5);
            double grain = ratchet.saw(rate) * 0.6 + 0.4 * n.white();
            double v = bp.band(grain, expLerp(700.0, 1100.0, t / 0.5), 6.0);
            v += 0.5 * body.sine(expLerp(210.0, 330.0, t / 0.5) * (1.0 + 0.01 * std::sin(kTau * 9.0 * t)));
            return v * envSwell(t, 0.5, 0.12);
        });
        return mono(normalised(std::move(b), 1.0), -5.0);
    });
    add(list, "stick.spawn", [](Rng& r) {
        Buf b = tone({.f0 = 480.0, .f1 = 1500.0, .dur = 0.1, .attack = 0.002, .tau = 0.04, .wave = Wave::Tri, .gain = 0.8});
        mixIn(b, chime(2093.0, 0.35, 0.35), 0.03);
        mixIn(b, hiss({.dur = 0.18, .attack = 0.05, .swell = true, .pass = Pass::High, .f0 = 5000.0, .gain = 0.2}, r));
        return mono(std::move(b), -3.0);
    });
    add(list, "stick.whoosh", [](Rng& r) {
        Buf b = whoosh(r, 0.6, 300.0, 1700.0, 450.0, 0.4, 1.5, 1.0);
        // A second layer about an octave higher and 40 ms late, mixed low, gives the sweep a
        // lighter edge.
        mixIn(b, whoosh(r, 0.5, 600.0, 3200.0, 900.0, 0.45, 2.0, 0.35), 0.04);
        return mono(std::move(b), -2.0);
    });
    add(list, "perfect", [](Rng& r) {
        // Bright rising chime: a C major arpeggio over a shimmering sweep.
        Buf b;
        const double notes[] = {note("C6"), note("E6"), note("G6"), note("C7")};
        // Notes start 55 ms apart and grow from 0.65 to 0.95, so the run leans towards its top
        // note.
        for (int i = 0; i < 4; ++i) mixIn(b, chime(notes[i], 0.9, 0.65 + 0.1 * i), 0.055 * i);
        mixIn(b, hiss({.dur = 0.45, .attack = 0.3, .swell = true, .f0 = 2500.0, .f1 = 9000.0, .q = 2.0, .gain = 0.3}, r));
        Osc o;
        // The pitch reaches 2100 Hz at 0.25 s and holds there, because expLerp clamps, while the
        // swell fades from 0.2 s onwards.
        Buf rise = synth(0.5, [&](double t) { return o.sine(expLerp(700.0, 2100.0, t / 0.25)) * envSwell(t, 0.5, 0.2); });
        mixIn(b, normalised(std::move(rise), 0.25));
        return mono(withReverb(b, 0.35, 0.75, 0.3, 0.7));
    });

    // ---- movement
    add(list, "land", [](Rng& r) { return mono(landing(r, 1.0)); });
    add(list, "land.bot", [](Rng& r) { return mono(landing(r, 0.9), -4.0); });
    add(list, "jump", [](Rng& r) {
        Buf b = tone({.f0 = 230.0, .f1 = 560.0, .dur = 0.2, .attack = 0.006, .tau = 0.07, .wave = Wave::Tri, .cutoff = 2500.0, .gain = 1.0});
        mixIn(b, hiss({.dur = 0.22, .attack = 0.06, .swell = true, .f0 = 800.0, .f1 = 2600.0, .q = 1.2, .pink = true, .gain = 0.35}, r));
        return mono(std::move(b), -2.0);
    });
    add(list, "jump.double", [](Rng& r) {
        Buf b = tone({.f0 = 330.0, .f1 = 720.0, .dur = 0.14, .attack = 0.004, .tau = 0.05, .wave = Wave::Tri, .cutoff = 3000.0, .gain = 0.8});
        // The second, higher hop enters at 70 ms, halfway through the first, so the ear gets two
        // pushes where the plain jump has one.
        mixIn(b, tone({.f0 = 450.0, .f1 = 1000.0, .dur = 0.18, .attack = 0.004, .tau = 0.06, .wave = Wave::Tri, .cutoff = 3500.0, .gain = 0.9}), 0.07);
        mixIn(b, chime(1760.0, 0.3, 0.25), 0.09);
        mixIn(b, hiss({.dur = 0.25, .attack = 0.08, .swell = true, .f0 = 1200.0, .f1 = 4000.0, .q = 1.2, .pink = true, .gain = 0.3}, r));
        return mono(std::move(b), -2.0);
    });
    add(list, "board.boost", [](Rng& r) {
        // Board that speeds you up: an upward zap with a rushing wind.
        Osc a, b2(0.4);
        Svf lp;
        Buf b = synth(0.7, [&](double t) {
            double f = expLerp(140.0, 880.0, t / 0.45);
            // The square is tuned half a percent above the saw, so the two beat against each
            // other, at about 4 Hz once the pitch reaches 880 Hz.
            double v = a.saw(f) + b2.square(f * 1.005);
            return lp.low(v, expLerp(500.0, 5000.0, t / 0.45), 1.5) * envSwell(t, 0.7, 0.35);
        });
        b = normalised(std::move(b), 0.8);
        mixIn(b, whoosh(r, 0.7, 500.0, 4500.0, 2000.0, 0.6, 1.0, 0.5));
        mixIn(b, chime(1568.0, 0.35, 0.25), 0.35);
        return mono(std::move(b), -2.0);
    });
    add(list, "board.slow", [](Rng& r) {
        // Board that slows you: a sagging "wah-wah" down.
        Osc a;
        Svf lp;
        Buf b = synth(0.75, [&](double t) {
            double f = expLerp(330.0, 150.0, t / 0.7);
            // The quarter-turn offset makes the sine start at its lowest point, so the filter
            // opens from 500 Hz, reaches 2300 Hz and closes again five times a second.
            double wah = 0.5 + 0.5 * std::sin(kTau * 5.0 * t - 0.5 * kPi);
            return lp.low(a.saw(f), 500.0 + 1800.0 * wah, 3.0) * envSwell(t, 0.75, 0.04);
        });
        b = normalised(std::move(b), 1.0);
        mixIn(b, hiss({.dur = 0.5, .attack = 0.02, .tau = 0.15, .pass = Pass::Low, .f0 = 1200.0, .f1 = 300.0, .pink = true, .gain = 0.2}, r));
        return mono(std::move(b), -3.0);
    });
    // No layer here uses noise, so the Rng stays unnamed; the same goes for the other recipes with
    // an unnamed parameter.
    add(list, "trampoline", [](Rng&) {
        // Springboard: the pitch springs up and wobbles back as the coil settles.
        Osc a, b2;
        Buf b = synth(0.75, [&](double t) {
            // Starts at 170 Hz and shoots towards 430 Hz with a 25 ms time constant. On top lies
            // an 11 Hz wobble of up to 70 Hz, which dies away over about a quarter of a second.
            double f = 170.0 + 260.0 * (1.0 - std::exp(-t / 0.025)) + 70.0 * std::exp(-t / 0.25) * std::sin(kTau * 11.0 * t);
            double v = a.sine(f) + 0.3 * b2.tri(f * 2.0);
            return v * envAD(t, 0.002, 0.22) * tailFade(t, 0.75);
        });
        b = normalised(std::move(b), 1.0);
        mixIn(b, barRing(980.0, 0.4, 0.12, 0.2));
        return mono(std::move(b), -1.0);
    });

    // ---- hits
    add(list, "hit.metal", [](Rng& r) {
        // Near-bar ratios plus an extra mode at 1.51, which keeps the clang from sounding like a
        // tuned note.
        Buf b = modal(430.0, {{1.0, 1.0, 0.3}, {2.76, 0.6, 0.18}, {5.40, 0.35, 0.09}, {8.93, 0.2, 0.05}, {1.51, 0.3, 0.22}}, 0.7, 0.8);
        mixIn(b, tone({.f0 = 160.0, .f1 = 85.0, .dur = 0.2, .attack = 0.001, .tau = 0.04, .gain = 0.8}));
        mixIn(b, hiss({.dur = 0.05, .attack = 0.0005, .tau = 0.008, .pass = Pass::High, .f0 = 3000.0, .gain = 0.5}, r));
        return mono(std::move(b));
    });
    add(list, "hit.wood", [](Rng& r) {
        // The slowest mode here decays in 50 ms, against 300 ms in hit.metal; that short ring is
        // what makes the knock sound like wood.
        Buf b = modal(520.0, {{1.0, 1.0, 0.05}, {2.6, 0.5, 0.03}, {4.1, 0.25, 0.015}}, 0.3, 0.9);
        mixIn(b, tone({.f0 = 190.0, .f1 = 110.0, .dur = 0.15, .attack = 0.001, .tau = 0.035, .gain = 0.7}));
        mixIn(b, hiss({.dur = 0.06, .attack = 0.0005, .tau = 0.01, .f0 = 2000.0, .q = 0.8, .gain = 0.4}, r));
        return mono(std::move(b));
    });
    add(list, "hit.jelly", [](Rng& r) {
        // Wobbly squelch: pitch vibrates fast and settles like a jelly block.
        Osc o;
        Buf b = synth(0.55, [&](double t) {
            // The pitch swings around 150 Hz at 13 Hz, by at most 28 percent, and settles as the
            // wobble decays.
            double f = 150.0 * (1.0 + 0.28 * std::exp(-t / 0.14) * std::sin(kTau * 13.0 * t));
            return o.sine(f) * envAD(t, 0.004, 0.16) * tailFade(t, 0.55);
        });
        b = normalised(std::move(b), 1.0);
        mixIn(b, hiss({.dur = 0.25, .attack = 0.005, .tau = 0.07, .f0 = 800.0, .f1 = 220.0, .q = 3.0, .gain = 0.45}, r));
        for (int i = 0; i < 3; ++i) {
            // Drawn into a variable because both ends of the glide need the same number: each
            // bubble rises to 1.8 times its own start.
            double f = r.range(600.0, 1100.0);
            mixIn(b, tone({.f0 = f, .f1 = f * 1.8, .dur = 0.05, .attack = 0.002, .tau = 0.015, .gain = 0.15}), 0.06 + 0.07 * i);
        }
        return mono(std::move(b));
    });
    add(list, "hit.glove", [](Rng& r) {
        Buf b = tone({.f0 = 135.0, .f1 = 55.0, .dur = 0.35, .attack = 0.001, .tau = 0.08, .gain = 1.0});
        mixIn(b, hiss({.dur = 0.1, .attack = 0.0008, .tau = 0.025, .pass = Pass::Low, .f0 = 2000.0, .f1 = 600.0, .gain = 0.8}, r));
        mixIn(b, hiss({.dur = 0.05, .attack = 0.0005, .tau = 0.012, .f0 = 1100.0, .q = 1.5, .gain = 0.5}, r));
        // Clipped after the mix, so the thump and the slaps saturate together as one blow.
        return mono(softClip(std::move(b), 1.5));
    });
    add(list, "hit.pin", [](Rng& r) {
        // Bowling pin: a hollow clonk, a second knock as it tips, then a short rattle.
        Buf b = modal(830.0, {{1.0, 1.0, 0.06}, {2.3, 0.5, 0.035}, {3.9, 0.2, 0.02}}, 0.3, 1.0);
        mixIn(b, modal(760.0, {{1.0, 1.0, 0.05}, {2.3, 0.5, 0.03}}, 0.25, 0.6), 0.1);
        // The rattle knocks come at 0.2, 0.245, 0.29 and 0.335 s, each at a random pitch. There is
        // one draw per call, so argument order does not matter.
        for (int i = 0; i < 4; ++i) mixIn(b, modal(r.range(900.0, 1300.0), {{1.0, 1.0, 0.02}, {2.4, 0.4, 0.01}}, 0.06, 0.25), 0.2 + 0.045 * i);
        mixIn(b, hiss({.dur = 0.05, .attack = 0.0005, .tau = 0.01, .f0 = 2500.0, .gain = 0.35}, r));
        return mono(std::move(b));
    });
    add(list, "hit.box", [](Rng& r) {
        Buf b = hiss({.dur = 0.25, .attack = 0.001, .tau = 0.05, .pass = Pass::Low, .f0 = 1000.0, .f1 = 400.0, .gain = 1.0}, r);
        mixIn(b, hiss({.dur = 0.25, .attack = 0.001, .tau = 0.07, .f0 = 320.0, .q = 4.0, .gain = 0.7}, r));
        mixIn(b, tone({.f0 = 125.0, .f1 = 80.0, .dur = 0.2, .attack = 0.001, .tau = 0.04, .gain = 0.7}));
        return mono(std::move(b));
    });
    add(list, "hit.stick", [](Rng& r) {
        Buf b = barRing(1350.0, 0.35, 0.1, 0.8);
        mixIn(b, hiss({.dur = 0.03, .attack = 0.0005, .tau = 0.005, .pass = Pass::High, .f0 = 4000.0, .gain = 0.4}, r));
        mixIn(b, tone({.f0 = 300.0, .f1 = 150.0, .dur = 0.1, .attack = 0.001, .tau = 0.02, .gain = 0.5}));
        return mono(std::move(b), -2.0);
    });
    add(list, "gravestone", [](Rng& r) {
        // Dull stone: low body, no ring, a little grit.
        Buf b = tone({.f0 = 95.0, .f1 = 58.0, .dur = 0.45, .attack = 0.001, .tau = 0.07, .gain = 1.0});
        mixIn(b, hiss({.dur = 0.2, .attack = 0.001, .tau = 0.04, .pass = Pass::Low, .f0 = 700.0, .f1 = 300.0, .gain = 0.8}, r));
        mixIn(b, hiss({.dur = 0.08, .attack = 0.001, .tau = 0.015, .f0 = 2400.0, .q = 0.8, .gain = 0.25}, r));
        mixIn(b, hiss({.dur = 0.4, .attack = 0.02, .tau = 0.12, .pass = Pass::Low, .f0 = 200.0, .pink = true, .gain = 0.3}, r), 0.02);
        return mono(softClip(std::move(b), 1.2));
    });

    // ---- death and falls
    add(list, "fall", [](Rng& r) {
        // Cartoon falling whistle.
        Osc o;
        Buf b = synth(1.3, [&](double t) {
            double f = expLerp(1800.0, 330.0, t / 1.3) * (1.0 + 0.012 * std::sin(kTau * 6.0 * t));
            return o.sine(f) * envSwell(t, 1.3, 0.1, 0.6);
        });
        b = normalised(std::move(b), 1.0);
        // Follows the whistle's own path, 1800 to 330 Hz over the same 1.3 s, so the breath stays
        // around the note. Change both together.
        mixIn(b, hiss({.dur = 1.3, .attack = 0.2, .swell = true, .f0 = 1800.0, .f1 = 330.0, .q = 6.0, .gain = 0.2}, r));
        return mono(std::move(b), -4.0);
    });
    add(list, "splat", [](Rng& r) {
        Buf b = hiss({.dur = 0.4, .attack = 0.001, .tau = 0.09, .pass = Pass::Low, .f0 = 3200.0, .f1 = 250.0, .q = 1.4, .gain = 1.0}, r);
        mixIn(b, tone({.f0 = 125.0, .f1 = 50.0, .dur = 0.25, .attack = 0.001, .tau = 0.06, .gain = 0.8}));
        for (int i = 0; i < 4; ++i) {
            double f = r.range(700.0, 1500.0);
            // The pitch was drawn in the statement before, which leaves the start time as the
            // single draw in this call.
            mixIn(b, tone({.f0 = f, .f1 = f * 1.6, .dur = 0.05, .attack = 0.002, .tau = 0.015, .gain = 0.2}), r.range(0.08, 0.32));
        }
        return mono(std::move(b));
    });
    add(list, "poof", [](Rng& r) {
        Buf b = hiss({.dur = 0.5, .attack = 0.03, .swell = true, .pass = Pass::Low, .f0 = 3500.0, .f1 = 500.0, .pink = true, .gain = 1.0}, r);
        mixIn(b, tone({.f0 = 95.0, .f1 = 60.0, .dur = 0.3, .attack = 0.005, .tau = 0.08, .gain = 0.6}));
        mixIn(b, chime(2637.0, 0.3, 0.15), 0.12);
        mixIn(b, chime(3136.0, 0.3, 0.12), 0.18);
        return mono(std::move(b), -1.0);
    });
    add(list, "death.tesla", [](Rng& r) {
        Osc buzz;
        Noise n(r.next());
        Svf bp, bp2, lp;
        // Level of the crackle, kept between samples until the next random change.
        double gate = 1.0;
        Buf b = synth(0.7, [&](double t) {
            // A chance of 0.002 per sample means about 88 new levels a second, which gives the
            // crackle its ragged edge.
            if (n.rng.uni() < 0.002) gate = n.rng.range(0.2, 1.0);
            double v = lp.low(buzz.saw(90.0 + 10.0 * std::sin(kTau * 7.0 * t)), 1800.0) * 0.7;
            v += bp2.band(bp.band(n.white(), 3200.0, 0.8), 3200.0, 0.8) * gate * (0.5 + 0.5 * std::sin(kTau * 31.0 * t));
            return v * envAD(t, 0.002, 0.22) * tailFade(t, 0.7);
        });
        b = normalised(std::move(b), 0.9);
        mixIn(b, tone({.f0 = 1400.0, .f1 = 200.0, .dur = 0.3, .attack = 0.001, .tau = 0.1, .wave = Wave::Saw, .cutoff = 3000.0, .gain = 0.4}));
        return mono(std::move(b), -2.0);
    });
    add(list, "death.laser", [](Rng& r) {
        Buf b = tone({.f0 = 2400.0, .f1 = 280.0, .dur = 0.45, .attack = 0.002, .tau = 0.15, .wave = Wave::Square, .cutoff = 4000.0, .glide = 0.35, .gain = 0.7});
        mixIn(b, hiss({.dur = 0.6, .attack = 0.005, .tau = 0.2, .f0 = 6000.0, .f1 = 3000.0, .q = 0.8, .gain = 0.5}, r));
        mixIn(b, tone({.f0 = 200.0, .f1 = 90.0, .dur = 0.3, .attack = 0.002, .tau = 0.08, .gain = 0.5}));
        return mono(std::move(b), -2.0);
    });

    add(list, "death.weapon", [](Rng& r) {
        // A blade's swish rising into a bright clang, then a soft cartoon thud and a
        // wobble as the racer goes down.
        Buf b = hiss({.dur = 0.16, .attack = 0.06, .swell = true, .f0 = 1800.0, .f1 = 5200.0, .q = 1.2, .gain = 0.55}, r);
        // The clang starts at 0.12 s, before the 0.16 s swish has ended, so the blade is heard
        // arriving. The thud follows 10 ms later and the wobble at 0.2 s.
        mixIn(b, modal(980.0, {{1.0, 1.0, 0.22}, {2.76, 0.55, 0.12}, {5.40, 0.3, 0.06}, {1.51, 0.25, 0.15}}, 0.55, 0.75), 0.12);
        mixIn(b, tone({.f0 = 150.0, .f1 = 55.0, .dur = 0.3, .attack = 0.001, .tau = 0.07, .gain = 0.9}), 0.13);
        mixIn(b, tone({.f0 = 420.0, .f1 = 180.0, .dur = 0.35, .attack = 0.01, .tau = 0.12, .wave = Wave::Square, .cutoff = 1500.0, .glide = 0.3, .gain = 0.22}), 0.2);
        return mono(std::move(b), -1.0);
    });

    // ---- obstacle loops: built periodic, quiet enough to sit under the music
    add(list, "saw.loop", [](Rng& r) {
        // Every periodic part must complete a whole number of cycles in this length, or closeLoop
        // would blend two copies that are out of phase. Here 8, 60, 120 and 620 Hz all do; the
        // noise has no phase and relies on the crossfade.
        constexpr double kLen = 1.0;
        double whine = loopHz(620.0, kLen);
        Osc a, b2, hum;
        Noise n(r.next());
        Svf bp, grind;
        // Rendered 0.1 s too long; that surplus is what closeLoop fades into the start. The two
        // numbers must stay equal, as in the other loops.
        Buf raw = synth(kLen + 0.1, [&](double t) {
            double wob = 1.0 + 0.15 * std::sin(kTau * 8.0 * t);
            double v = bp.band(a.saw(whine) + 0.5 * b2.saw(whine * 2.0), 1900.0, 1.2) * wob;
            double teeth = 0.5 + 0.5 * std::sin(kTau * 60.0 * t);
            v += 0.6 * grind.band(n.white(), 3200.0, 2.0) * teeth;
            v += 0.3 * hum.sine(120.0);
            return v;
        });
        return loopClip(closeLoop(raw, kLen, 0.1), -7.0);
    });
    add(list, "laser.loop", [](Rng& r) {
        constexpr double kLen = 2.0;
        Osc a, b2, shine, trem;
        Noise n(r.next());
        Svf lp, hp;
        Buf raw = synth(kLen + 0.1, [&](double t) {
            // The two saws make 220 and 221 cycles in two seconds, so their slow beat completes
            // exactly once per loop and is in step at the seam.
            double v = lp.low(a.saw(110.0) + b2.saw(110.5), 900.0, 1.5) * 0.6;
            v += 0.25 * shine.sine(1760.0) * (0.6 + 0.4 * std::sin(kTau * 4.0 * t));
            v += 0.08 * hp.high(n.white(), 6000.0);
            return v;
        });
        return loopClip(closeLoop(raw, kLen, 0.1), -8.0);
    });
    add(list, "tesla.loop", [](Rng& r) {
        constexpr double kLen = 2.0;
        Osc buzz;
        Noise n(r.next());
        Svf lp, hp;
        OnePole flicker, top;
        // Seconds left in the current spark and its loudness. Both sit outside the lambda so that
        // a spark can last over many samples.
        double burst = 0.0, burstLevel = 0.0;
        Buf raw = synth(kLen + 0.1, [&](double) {
            // A new spark can start only when the last one is over. A chance of 0.0003 per sample
            // gives about 13 a second of waiting time.
            if (burst <= 0.0 && n.rng.uni() < 0.0003) {
                burst = n.rng.range(0.005, 0.03);
                burstLevel = n.rng.range(0.4, 1.0);
            }
            double crack = 0.0;
            if (burst > 0.0) {
                crack = top.low(hp.high(n.white(), 2500.0), 9000.0) * burstLevel;
                // Counts down by one sample, so a spark of 0.01 s lasts about 441 samples.
                burst -= 1.0 / kRate;
            }
            // Noise through an 8 Hz low-pass wanders slowly, which makes the hum waver instead of
            // hiss.
            double flick = 0.7 + 0.3 * flicker.low(n.white() * 3.0, 8.0);
            return lp.low(buzz.square(100.0), 1500.0) * 0.35 * flick + crack;
        });
        return loopClip(closeLoop(raw, kLen, 0.1), -8.0);
    });
    add(list, "helicopter.loop", [](Rng& r) {
        constexpr double kLen = 1.0;
        // Raising it to a fraction such as 16.5 would put the seam in the middle of a blade pass.
        constexpr double kBlades = 16.0;  // whops per second, whole number per loop
        Osc engine, turbine;
        Noise n(r.next());
        Svf lp, elp;
        Buf raw = synth(kLen + 0.1, [&](double t) {
            // A smooth periodic pulse per blade pass: sharp enough to chop, no edge to click.
            double whop = std::pow(0.5 + 0.5 * std::cos(kTau * kBlades * t), 8.0);
            // Each pass both opens the filter, from 320 to 820 Hz, and raises the level. The
            // eighth power keeps the pulse narrow: a quarter of the way to the next pass it is
            // already down to about 0.004.
            double v = lp.low(n.pink(), 320.0 + 500.0 * whop, 1.0) * (0.25 + whop);
            v += 0.5 * elp.low(engine.saw(48.0), 300.0);
            v += 0.05 * turbine.sine(1400.0);
            return v;
        });
        return loopClip(closeLoop(raw, kLen, 0.1), -6.0);
    });

    // ---- obstacle one-shots
    add(list, "tesla.crackle", [](Rng& r) {
        Buf b;
        double at = 0.0;
        for (int i = 0; i < 6; ++i) {
            // Several draws are allowed here because they sit inside braces, which C++ evaluates
            // from left to right. The noise seed is drawn later, inside hiss().
            mixIn(b, hiss({.dur = r.range(0.02, 0.06), .attack = 0.0005, .tau = 0.01, .f0 = r.range(2500.0, 5000.0), .q = 0.6, .gain = r.range(0.5, 1.0)}, r), at);
            // Each gap is 30 to 90 ms, so the sixth crackle starts between 0.15 and 0.45 s.
            at += r.range(0.03, 0.09);
        }
        mixIn(b, tone({.f0 = 100.0, .dur = 0.45, .attack = 0.005, .tau = 0.15, .wave = Wave::Square, .cutoff = 1200.0, .gain = 0.35}));
        return mono(std::move(b), -2.0);
    });
    add(list, "explosion", [](Rng& r) {
        Buf b = tone({.f0 = 75.0, .f1 = 28.0, .dur = 1.4, .attack = 0.002, .tau = 0.35, .gain = 1.0});
        mixIn(b, hiss({.dur = 1.6, .attack = 0.002, .tau = 0.3, .pass = Pass::Low, .f0 = 4500.0, .f1 = 180.0, .pink = true, .gain = 1.0}, r));
        mixIn(b, hiss({.dur = 2.0, .attack = 0.05, .tau = 0.6, .pass = Pass::Low, .f0 = 150.0, .pink = true, .gain = 0.5}, r));
        for (int i = 0; i < 10; ++i) {
            // Drawn in its own statement: the call below already draws for its layer, and the
            // order between the arguments of mixIn is not fixed.
            double at = r.range(0.15, 1.2);
            mixIn(b, hiss({.dur = 0.03, .attack = 0.0005, .tau = 0.006, .f0 = r.range(1500.0, 4000.0), .q = 0.7, .gain = r.range(0.05, 0.2)}, r), at);
        }
        // Clipping comes before the room, so the blast is saturated while the reverb tail stays
        // undistorted.
        return mono(withReverb(softClip(std::move(b), 2.0), 0.25, 0.7, 0.5, 0.6), -1.0);
    });
    add(list, "cannon", [](Rng& r) {
        Buf b = tone({.f0 = 115.0, .f1 = 40.0, .dur = 0.6, .attack = 0.001, .tau = 0.12, .gain = 1.0});
        mixIn(b, hiss({.dur = 0.3, .attack = 0.0005, .tau = 0.06, .pass = Pass::Low, .f0 = 6500.0, .f1 = 400.0, .gain = 0.9}, r));
        mixIn(b, hiss({.dur = 0.9, .attack = 0.02, .tau = 0.3, .pass = Pass::Low, .f0 = 220.0, .pink = true, .gain = 0.4}, r));
        return mono(withReverb(softClip(std::move(b), 1.8), 0.2, 0.6, 0.5, 0.4), -1.0);
    });
    add(list, "bomb.fuse", [](Rng& r) {
        Noise n(r.next());
        Svf hp;
        OnePole sputter;
        Buf b = synth(1.5, [&](double t) {
            // Slow noise pushed through tanh and shifted into the range 0 to 1, so the fuse flares
            // up and nearly dies at random.
            double amp = 0.5 + 0.5 * std::tanh(3.0 * sputter.low(n.white() * 4.0, 30.0));
            // About 35 single samples a second are three times louder, heard as tiny pops in the
            // hiss.
            double pop = n.rng.uni() < 0.0008 ? 3.0 : 1.0;
            return hp.high(n.white(), 4000.0) * amp * pop * envSwell(t, 1.5, 0.05, 0.4);
        });
        return mono(normalised(std::move(b), 1.0), -6.0);
    });
    add(list, "bomb.explosion", [](Rng& r) {
        Buf b = tone({.f0 = 120.0, .f1 = 35.0, .dur = 0.9, .attack = 0.001, .tau = 0.2, .gain = 1.0});
        mixIn(b, hiss({.dur = 0.9, .attack = 0.001, .tau = 0.22, .pass = Pass::Low, .f0 = 5000.0, .f1 = 300.0, .pink = true, .gain = 1.0}, r));
        mixIn(b, hiss({.dur = 0.6, .attack = 0.05, .swell = true, .pass = Pass::Low, .f0 = 2500.0, .f1 = 500.0, .pink = true, .gain = 0.4}, r), 0.1);
        return mono(withReverb(softClip(std::move(b), 2.0), 0.2, 0.6, 0.5, 0.5), -1.0);
    });
    add(list, "guillotine", [](Rng& r) {
        // The middle frequency is below the starting one, so the band only falls, like a blade
        // dropping.
        Buf b = whoosh(r, 0.32, 3000.0, 2200.0, 600.0, 0.3, 1.5, 0.6);
        mixIn(b, barRing(2300.0, 0.3, 0.06, 0.12), 0.02);
        // The thud, the wooden knock and the noise all start at 0.3 s, just before the 0.32 s
        // whoosh runs out, and so merge into one impact. Move them together.
        mixIn(b, tone({.f0 = 130.0, .f1 = 60.0, .dur = 0.4, .attack = 0.001, .tau = 0.08, .gain = 1.0}), 0.3);
        mixIn(b, modal(480.0, {{1.0, 1.0, 0.05}, {2.6, 0.4, 0.03}}, 0.2, 0.5), 0.3);
        mixIn(b, hiss({.dur = 0.15, .attack = 0.001, .tau = 0.03, .pass = Pass::Low, .f0 = 1800.0, .gain = 0.6}, r), 0.3);
        return mono(std::move(b));
    });
    add(list, "axe", [](Rng& r) {
        // A blade passing close: the band rises as it nears and drops as it leaves.
        Buf b = whoosh(r, 0.45, 450.0, 2600.0, 650.0, 0.5, 2.2, 1.0);
        mixIn(b, whoosh(r, 0.35, 900.0, 5000.0, 1200.0, 0.55, 3.0, 0.3), 0.05);
        return mono(std::move(b), -2.0);
    });
    add(list, "spike.out", [](Rng& r) {
        Buf b = hiss({.dur = 0.2, .attack = 0.001, .tau = 0.05, .pass = Pass::High, .f0 = 5000.0, .gain = 0.6}, r);
        mixIn(b, barRing(2200.0, 0.3, 0.07, 0.4), 0.005);
        mixIn(b, tone({.f0 = 600.0, .f1 = 1400.0, .dur = 0.07, .attack = 0.001, .tau = 0.03, .wave = Wave::Tri, .gain = 0.5}));
        return mono(std::move(b), -2.0);
    });
    add(list, "spike.in", [](Rng& r) {
        // Counterpart of spike.out: this pitch falls where the other rises, and it is trimmed 2 dB
        // lower.
        Buf b = tone({.f0 = 1200.0, .f1 = 480.0, .dur = 0.12, .attack = 0.002, .tau = 0.04, .wave = Wave::Tri, .gain = 0.6});
        mixIn(b, hiss({.dur = 0.15, .attack = 0.002, .tau = 0.04, .pass = Pass::High, .f0 = 3500.0, .gain = 0.35}, r));
        return mono(std::move(b), -4.0);
    });

    // ---- pickups
    add(list, "coin.1", [](Rng&) { return mono(coinPing(note("B5"), note("E6")), -1.0); });
    // Jumps up a fourth, as coin.1 does, from a higher note; coin.3 jumps a fifth. The three
    // variants differ without changing shape.
    add(list, "coin.2", [](Rng&) { return mono(coinPing(note("C#6"), note("F#6")), -1.0); });
    add(list, "coin.3", [](Rng&) { return mono(coinPing(note("A5"), note("E6")), -1.0); });
    add(list, "key", [](Rng& r) {
        Buf b;
        const double notes[] = {note("G6"), note("B6"), note("D7")};
        for (int i = 0; i < 3; ++i) mixIn(b, chime(notes[i], 0.6, 0.7), 0.07 * i);
        for (int i = 0; i < 5; ++i) {  // the jangle of the key ring
            double f = r.range(3000.0, 5500.0);
            mixIn(b, modal(f, {{1.0, 1.0, 0.03}, {1.47, 0.6, 0.02}}, 0.08, 0.2), 0.03 + r.range(0.0, 0.25));
        }
        return mono(withReverb(b, 0.3, 0.6, 0.3, 0.5));
    });
    add(list, "key.fly", [](Rng& r) {
        Buf b = whoosh(r, 0.5, 800.0, 5000.0, 3500.0, 0.7, 1.6, 0.6);
        mixIn(b, tone({.f0 = 600.0, .f1 = 2400.0, .dur = 0.45, .attack = 0.05, .tau = 0.3, .gain = 0.35}));
        return mono(std::move(b), -3.0);
    });
    add(list, "key.activate", [](Rng&) {
        Buf b = chime(note("E6"), 0.7, 0.8);
        mixIn(b, chime(note("B6"), 0.7, 0.7), 0.08);
        return mono(withReverb(b, 0.35, 0.65, 0.3, 0.5), -1.0);
    });
    add(list, "ring.1", [](Rng& r) { return mono(ringPass(r, note("E5"), note("B5")), -1.0); });
    add(list, "ring.2", [](Rng& r) { return mono(ringPass(r, note("F#5"), note("C#6")), -1.0); });
    add(list, "crown", [](Rng&) {
        // Regal little fanfare: three pickup notes into a held major chord with a drum hit.
        Buf b;
        const char* lead[] = {"G4", "C5", "E5"};
        for (int i = 0; i < 3; ++i) mixIn(b, normalised(inst::brass(note(lead[i]), 0.1, 0.8), 0.6), 0.12 * i);
        // Lands at 0.36 s, the next step after pickup notes at 0, 0.12 and 0.24 s. The second drum
        // and the chime share that time.
        mixIn(b, brassChord({note("C4"), note("E4"), note("G4"), note("G5")}, 0.75, 1.0), 0.36);
        mixIn(b, normalised(inst::tom(90.0), 0.6), 0.0);
        mixIn(b, normalised(inst::tom(70.0), 0.8), 0.36);
        mixIn(b, chime(note("G6"), 0.8, 0.3), 0.36);
        return mono(withReverb(b, 0.3, 0.7, 0.4, 0.6));
    });

    // ---- planks
    add(list, "plank.success", [](Rng&) {
        Buf b = chime(note("C6"), 0.6, 0.8);
        mixIn(b, chime(note("G6"), 0.7, 0.9), 0.11);
        // Each string is seeded from its note's name, so it sounds the same on every run without
        // drawing from the recipe's Rng.
        for (const char* n : {"C5", "E5", "G5"}) mixIn(b, normalised(inst::pluck(note(n), 0.8, 0.6, hashName(n)), 0.3), 0.11);
        return mono(withReverb(b, 0.25, 0.6, 0.3, 0.4), -1.0);
    });
    add(list, "plank.fail", [](Rng&) {
        // Gentle "bwomp-bwomp" down a half step: disappointed, not punishing.
        auto bwomp = [](double f0, double f1, double dur) {
            Osc o;
            Svf lp;
            Buf b = synth(dur, [&](double t) {
                double f = expLerp(f0, f1, t / dur);
                return lp.low(o.square(f), 900.0, 1.0) * envSwell(t, dur, 0.02, 0.8);
            });
            return normalised(std::move(b), 1.0);
        };
        Buf b = bwomp(note("G3"), note("F#3"), 0.25);
        // Starts 20 ms after the first bwomp ends and picks up on F#3, the note that one slid down
        // to.
        mixIn(b, bwomp(note("F#3"), note("D#3"), 0.45), 0.27);
        return mono(std::move(b), -4.0);
    });
    add(list, "plank.show", [](Rng& r) {
        Buf b = tone({.f0 = 300.0, .f1 = 900.0, .dur = 0.09, .attack = 0.002, .tau = 0.04, .gain = 0.8});
        mixIn(b, hiss({.dur = 0.22, .attack = 0.06, .swell = true, .f0 = 900.0, .f1 = 2500.0, .q = 1.2, .pink = true, .gain = 0.5}, r));
        return mono(std::move(b), -3.0);
    });

    // ---- interface
    add(list, "ui.click", [](Rng& r) {
        Buf b = tone({.f0 = 1800.0, .f1 = 1200.0, .dur = 0.05, .attack = 0.0008, .tau = 0.012, .gain = 0.9});
        mixIn(b, tone({.f0 = 900.0, .dur = 0.04, .attack = 0.0008, .tau = 0.01, .wave = Wave::Tri, .gain = 0.4}));
        mixIn(b, hiss({.dur = 0.01, .attack = 0.0003, .tau = 0.002, .pass = Pass::High, .f0 = 5000.0, .gain = 0.3}, r));
        return mono(std::move(b), -5.0);
    });
    add(list, "ui.release", [](Rng&) {
        return mono(tone({.f0 = 2200.0, .f1 = 2600.0, .dur = 0.045, .attack = 0.001, .tau = 0.01, .gain = 1.0}), -8.0);
    });
    // Two short notes, the second entering 5 ms before the first ends. On and off use the same
    // pair in opposite order, 660 and 990 Hz, so on rises a fifth and off falls by it. The recipes
    // capture this lambda by value.
    auto toggle = [](double a, double b2) {
        Buf b = tone({.f0 = a, .dur = 0.06, .attack = 0.002, .tau = 0.025, .wave = Wave::Tri, .cutoff = 4000.0, .gain = 0.8});
        mixIn(b, tone({.f0 = b2, .dur = 0.09, .attack = 0.002, .tau = 0.035, .wave = Wave::Tri, .cutoff = 4000.0, .gain = 0.9}), 0.055);
        return b;
    };
    add(list, "ui.toggle.on", [toggle](Rng&) { return mono(toggle(660.0, 990.0), -4.0); });
    add(list, "ui.toggle.off", [toggle](Rng&) { return mono(toggle(990.0, 660.0), -4.0); });
    add(list, "ui.open", [](Rng& r) {
        Buf b = whoosh(r, 0.22, 600.0, 3000.0, 2500.0, 0.7, 1.2, 0.6);
        mixIn(b, tone({.f0 = 700.0, .f1 = 1100.0, .dur = 0.08, .attack = 0.002, .tau = 0.03, .gain = 0.7}), 0.13);
        return mono(std::move(b), -4.0);
    });
    add(list, "ui.close", [](Rng& r) {
        // The path runs downwards throughout, 2500 to 1800 to 500 Hz, where ui.open mainly climbs.
        Buf b = whoosh(r, 0.22, 2500.0, 1800.0, 500.0, 0.3, 1.2, 0.6);
        mixIn(b, tone({.f0 = 900.0, .f1 = 600.0, .dur = 0.08, .attack = 0.002, .tau = 0.03, .gain = 0.7}), 0.12);
        return mono(std::move(b), -4.0);
    });
    add(list, "ui.panel", [](Rng& r) {
        Buf b = whoosh(r, 0.35, 400.0, 2200.0, 1500.0, 0.6, 1.2, 0.7);
        mixIn(b, chime(note("A6"), 0.4, 0.35), 0.2);
        return mono(std::move(b), -3.0);
    });
    add(list, "ui.pop", [](Rng&) {
        // The pitch reaches 950 Hz after 0.05 s and holds for the other half of the sound, which
        // gives a snap rather than a slide.
        Buf b = tone({.f0 = 380.0, .f1 = 950.0, .dur = 0.1, .attack = 0.002, .tau = 0.03, .glide = 0.05, .gain = 1.0});
        return mono(std::move(b), -4.0);
    });
    add(list, "ui.shake", [](Rng&) {
        Buf b;
        // Three knocks 75 ms apart at 310, 260 and 310 Hz, with peaks of 1.0, 0.8 and 0.6: a side
        // to side motion that dies out.
        for (int i = 0; i < 3; ++i) {
            double f = i % 2 ? 260.0 : 310.0;
            mixIn(b, tone({.f0 = f, .dur = 0.08, .attack = 0.003, .tau = 0.03, .wave = Wave::Tri, .cutoff = 2000.0, .gain = 1.0 - 0.2 * i}), 0.075 * i);
        }
        return mono(std::move(b), -5.0);
    });
    add(list, "ui.start", [](Rng& r) {
        Buf b = tone({.f0 = 400.0, .f1 = 1200.0, .dur = 0.2, .attack = 0.004, .tau = 0.1, .wave = Wave::Saw, .cutoff = 3000.0, .glide = 0.15, .gain = 0.6});
        mixIn(b, chime(note("G6"), 0.45, 0.6), 0.12);
        mixIn(b, chime(note("D7"), 0.4, 0.35), 0.17);
        mixIn(b, whoosh(r, 0.25, 800.0, 4000.0, 3000.0, 0.6, 1.2, 0.3));
        return mono(std::move(b), -2.0);
    });
    add(list, "coins.tick", [](Rng&) {
        // Short enough to fire many times a second while the counter runs.
        Buf b = modal(2637.0, {{1.0, 1.0, 0.02}, {2.0, 0.3, 0.012}, {3.0, 0.1, 0.008}}, 0.07, 1.0);
        return mono(std::move(b), -5.0);
    });
    add(list, "coin.fly", [](Rng& r) {
        Buf b = whoosh(r, 0.3, 1500.0, 5000.0, 4000.0, 0.6, 2.0, 0.6);
        mixIn(b, tone({.f0 = 1200.0, .f1 = 2600.0, .dur = 0.25, .attack = 0.03, .tau = 0.1, .gain = 0.3}));
        return mono(std::move(b), -6.0);
    });
    add(list, "coin.counter", [](Rng&) {
        Buf b = modal(3136.0, {{1.0, 1.0, 0.05}, {2.32, 0.4, 0.03}, {4.1, 0.2, 0.015}}, 0.25, 1.0);
        mixIn(b, modal(2349.0, {{1.0, 1.0, 0.04}, {2.32, 0.4, 0.02}}, 0.2, 0.6), 0.03);
        return mono(std::move(b), -4.0);
    });

    // ---- chests and lucky box
    add(list, "chest.show", [](Rng& r) {
        Buf b = whoosh(r, 0.4, 300.0, 1800.0, 1200.0, 0.7, 1.2, 0.6);
        mixIn(b, chime(note("E6"), 0.4, 0.3), 0.25);
        return mono(std::move(b), -3.0);
    });
    add(list, "chest.land", [](Rng& r) {
        Buf b = tone({.f0 = 110.0, .f1 = 62.0, .dur = 0.35, .attack = 0.001, .tau = 0.06, .gain = 1.0});
        mixIn(b, modal(360.0, {{1.0, 1.0, 0.06}, {2.5, 0.4, 0.03}}, 0.25, 0.5));
        mixIn(b, hiss({.dur = 0.12, .attack = 0.001, .tau = 0.03, .pass = Pass::Low, .f0 = 1500.0, .gain = 0.5}, r));
        return mono(std::move(b));
    });
    add(list, "chest.open", [](Rng& r) {
        // Latch click, a wooden creak as the lid lifts, then the glitter inside.
        Buf b = modal(1900.0, {{1.0, 1.0, 0.01}, {2.7, 0.5, 0.006}}, 0.04, 0.6);
        Osc ratchet;
        Svf bp;
        Noise n(r.next());
        // Same method as stick.bend, a speeding ratchet through a narrow rising band, kept inline
        // with its own rates and lengths.
        Buf creak = synth(0.4, [&](double t) {
            double grain = ratchet.saw(expLerp(30.0, 70.0, t / 0.4)) * 0.7 + 0.3 * n.white();
            return bp.band(grain, expLerp(600.0, 1000.0, t / 0.4), 7.0) * envSwell(t, 0.4, 0.1);
        });
        mixIn(b, normalised(std::move(creak), 0.5), 0.05);
        const char* notes[] = {"C6", "E6", "G6", "C7", "E7"};
        // The chimes start at 0.38 s, while the creak that runs from 0.05 to 0.45 s is fading, and
        // climb in steps of 50 ms.
        for (int i = 0; i < 5; ++i) mixIn(b, chime(note(notes[i]), 0.55, 0.55), 0.38 + 0.05 * i);
        mixIn(b, hiss({.dur = 0.6, .attack = 0.25, .swell = true, .f0 = 4000.0, .f1 = 9000.0, .q = 1.5, .gain = 0.2}, r), 0.3);
        return mono(withReverb(b, 0.3, 0.65, 0.3, 0.5), -1.0);
    });
    add(list, "chest.best", [](Rng& r) {
        // The big prize: a two-octave sparkle over a swelling major chord.
        Buf b;
        const char* notes[] = {"C5", "E5", "G5", "C6", "E6", "G6", "C7"};
        for (int i = 0; i < 7; ++i) mixIn(b, chime(note(notes[i]), 0.9, 0.5), 0.06 * i);
        Buf chord;
        for (const char* n : {"C4", "G4", "C5", "E5", "G5"}) {
            mixIn(chord, inst::pad(note(n), 1.1, 1.0, hashName(n)));
            // The brass is mixed at 0.6 against the pad, and the whole chord is normalised
            // afterwards, so only this ratio matters and not the number of notes.
            mixIn(chord, inst::brass(note(n), 0.9, 0.7), 0.0, 0.6);
        }
        mixIn(b, normalised(std::move(chord), 0.8), 0.3);
        mixIn(b, hiss({.dur = 1.2, .attack = 0.5, .swell = true, .pass = Pass::High, .f0 = 6000.0, .gain = 0.06}, r), 0.2);
        mixIn(b, normalised(inst::crash(r.next()), 0.12), 0.42);
        // Struck at 0.42 s together with the crash, the next step after the seventh sparkle note
        // at 0.36 s.
        mixIn(b, normalised(inst::kick(), 0.6), 0.42);
        // The fade is applied before the reverb: the layers end by 2.3 s and the room rings on for
        // up to 0.5 s more.
        return mono(withReverb(fadeBetween(std::move(b), 1.8, 2.3), 0.35, 0.7, 0.3, 0.5));
    });
    add(list, "luckybox.fill", [](Rng&) {
        // Rising pentatonic run over an opening filter sweep; the game pitches it with progress.
        Buf b;
        const char* notes[] = {"C5", "D5", "E5", "G5", "A5", "C6", "D6", "E6", "G6", "A6", "C7"};
        for (int i = 0; i < 11; ++i) mixIn(b, chime(note(notes[i]), 0.3, 0.35 + 0.04 * i), 0.085 * i);
        Osc a, b2;
        Svf lp;
        Buf sweep = synth(1.1, [&](double t) {
            // Climbs two octaves in the first second and then holds, while the swell is loudest at
            // 0.9 s and closes at 1.1 s.
            double f = expLerp(130.0, 520.0, t / 1.0);
            return lp.low(a.saw(f) + b2.saw(f * 1.006), expLerp(400.0, 4000.0, t / 1.0), 1.2) * envSwell(t, 1.1, 0.9, 0.7);
        });
        mixIn(b, normalised(std::move(sweep), 0.35));
        return mono(withReverb(b, 0.25, 0.6, 0.3, 0.4), -2.0);
    });
    add(list, "luckybox.show", [](Rng& r) {
        Buf b = whoosh(r, 0.5, 400.0, 2500.0, 1800.0, 0.6, 1.2, 0.6);
        mixIn(b, chime(note("D6"), 0.5, 0.3), 0.28);
        mixIn(b, chime(note("A6"), 0.5, 0.25), 0.33);
        return mono(std::move(b), -3.0);
    });
    add(list, "luckybox.open", [](Rng& r) {
        Buf b = hiss({.dur = 0.25, .attack = 0.002, .tau = 0.05, .pass = Pass::Low, .f0 = 4000.0, .f1 = 800.0, .pink = true, .gain = 0.8}, r);
        mixIn(b, tone({.f0 = 200.0, .f1 = 800.0, .dur = 0.12, .attack = 0.002, .tau = 0.05, .wave = Wave::Tri, .gain = 0.7}));
        for (int i = 0; i < 12; ++i) {
            // Three draws in one declaration are well ordered, because each variable is
            // initialised completely before the next. Inside one function call they would not be.
            double f = r.range(2000.0, 5000.0), gain = r.range(0.15, 0.35), at = 0.05 + r.range(0.0, 0.45);
            mixIn(b, chime(f, 0.35, gain), at);
        }
        for (const char* n : {"C5", "E5", "G5", "C6"}) mixIn(b, normalised(inst::pluck(note(n), 0.9, 0.9, hashName(n)), 0.3), 0.08);
        return mono(withReverb(b, 0.3, 0.7, 0.3, 0.5));
    });
    add(list, "luckybox.skin", [](Rng& r) {
        // "Ta-da": a short chord and a long one.
        Buf b = brassChord({note("G4"), note("B4"), note("D5")}, 0.12, 0.8);
        // The long chord enters at 0.2 s, after the 0.12 s gate of the short one, so the two are
        // heard as separate syllables. The chime and the crash share its start.
        mixIn(b, brassChord({note("C5"), note("E5"), note("G5"), note("C6")}, 0.7, 1.0), 0.2);
        mixIn(b, chime(note("C7"), 0.7, 0.25), 0.2);
        mixIn(b, normalised(inst::crash(r.next()), 0.12), 0.2);
        return mono(withReverb(fadeBetween(std::move(b), 1.2, 1.6), 0.3, 0.65, 0.4, 0.4));
    });
    add(list, "luckybox.coins", [](Rng& r) {
        Buf b;
        for (int i = 0; i < 10; ++i) {
            double f = r.range(1800.0, 3200.0);
            // The coins are 80 ms apart plus up to 40 ms of random delay, so they stay in order
            // but do not tick like a clock.
            double gain = r.range(0.4, 0.9), at = 0.08 * i + r.range(0.0, 0.04);
            mixIn(b, modal(f, {{1.0, 1.0, 0.06}, {2.32, 0.4, 0.03}}, 0.25, gain), at);
        }
        return mono(withReverb(b, 0.2, 0.5, 0.3, 0.3), -2.0);
    });

    // ---- store
    add(list, "store.open", [](Rng& r) {
        Buf b = whoosh(r, 0.3, 600.0, 3000.0, 2500.0, 0.6, 1.2, 0.5);
        mixIn(b, chime(note("C6"), 0.35, 0.5), 0.15);
        mixIn(b, chime(note("G6"), 0.4, 0.5), 0.22);
        return mono(std::move(b), -3.0);
    });
    add(list, "store.close", [](Rng& r) {
        Buf b = whoosh(r, 0.3, 2500.0, 1800.0, 500.0, 0.3, 1.2, 0.6);
        mixIn(b, chime(note("G5"), 0.35, 0.35), 0.12);
        return mono(std::move(b), -4.0);
    });
    add(list, "store.step", [](Rng&) {
        Buf b = modal(1250.0, {{1.0, 1.0, 0.025}, {2.7, 0.3, 0.01}}, 0.08, 1.0);
        return mono(std::move(b), -5.0);
    });
    add(list, "store.unlock", [](Rng&) {
        Buf b = modal(1700.0, {{1.0, 1.0, 0.012}, {2.6, 0.5, 0.006}}, 0.05, 0.6);
        const char* notes[] = {"E6", "G#6", "B6", "E7"};
        for (int i = 0; i < 4; ++i) mixIn(b, chime(note(notes[i]), 0.6, 0.6), 0.08 + 0.07 * i);
        return mono(withReverb(b, 0.3, 0.65, 0.3, 0.5), -1.0);
    });
    add(list, "store.select", [](Rng&) {
        Buf b = tone({.f0 = 500.0, .f1 = 1000.0, .dur = 0.09, .attack = 0.002, .tau = 0.04, .glide = 0.06, .gain = 0.8});
        mixIn(b, chime(note("C7"), 0.3, 0.35), 0.05);
        return mono(std::move(b), -3.0);
    });
    add(list, "store.land", [](Rng& r) { return mono(landing(r, 1.05), -4.0); });

    // ---- results
    add(list, "win", [](Rng& r) {
        // Happy stinger: a pickup run into a held tonic, with a drum hit and sparkle.
        Buf b;
        const char* run[] = {"C5", "E5", "G5"};
        for (int i = 0; i < 3; ++i) mixIn(b, normalised(inst::lead(note(run[i]), 0.1, 0.9, 1), 0.5), 0.125 * i);
        // Enters at 0.375 s, one step of 0.125 s after the last pickup note. The chord, bass, kick
        // and crash use the same time, so a change of tempo has to touch them all.
        mixIn(b, normalised(inst::lead(note("C6"), 1.1, 0.9, 1), 0.6), 0.375);
        Buf chord;
        for (const char* n : {"C4", "E4", "G4", "C5"}) mixIn(chord, inst::brass(note(n), 1.1, 0.8));
        mixIn(b, normalised(std::move(chord), 0.6), 0.375);
        mixIn(b, normalised(inst::bass(note("C2"), 1.0, 0.8), 0.5), 0.375);
        mixIn(b, normalised(inst::kick(), 0.7), 0.375);
        mixIn(b, normalised(inst::crash(r.next()), 0.15), 0.375);
        // One snare under each pickup note, with peaks of 0.25, 0.35 and 0.45. Their seeds are
        // drawn after the crash's, so moving these lines would change how both sound.
        for (int i = 0; i < 3; ++i) mixIn(b, normalised(inst::snare(r.next()), 0.25 + 0.1 * i), 0.125 * i);
        const char* sparkle[] = {"G6", "C7", "E7", "G7"};
        for (int i = 0; i < 4; ++i) mixIn(b, chime(note(sparkle[i]), 0.6, 0.2), 0.45 + 0.06 * i);
        return mono(withReverb(fadeBetween(std::move(b), 1.5, 1.9), 0.3, 0.65, 0.4, 0.35), -1.0);
    });
    add(list, "lose", [](Rng&) {
        // Gentle: a soft descending line on the piano, resolving calmly.
        Buf b;
        const char* line[] = {"G4", "E4", "D4"};
        for (int i = 0; i < 3; ++i) mixIn(b, normalised(inst::epiano(note(line[i]), 0.25, 0.5), 0.6), 0.3 * i);
        // The line's notes come every 0.3 s, so C4 falls on the next beat at 0.9 s and is held
        // longer; the second pad chord enters with it.
        mixIn(b, normalised(inst::epiano(note("C4"), 0.7, 0.5), 0.6), 0.9);
        Buf chord;
        for (const char* n : {"F3", "A3", "C4", "E4"}) mixIn(chord, inst::pad(note(n), 0.6, 1.0, hashName(n)));
        Buf chord2;
        // C4 and E4 occur in both chords. Adding 1 to the seed gives them a different seed from
        // the first chord's.
        for (const char* n : {"C3", "G3", "C4", "E4"}) mixIn(chord2, inst::pad(note(n), 0.5, 1.0, hashName(n) + 1));
        mixIn(b, normalised(std::move(chord), 0.35));
        mixIn(b, normalised(std::move(chord2), 0.35), 0.9);
        // Faded out from 1.6 to 2.0 s ahead of the reverb, so the held chord ends softly and the
        // room adds at most another 0.3 s.
        return mono(withReverb(fadeBetween(std::move(b), 1.6, 2.0), 0.3, 0.65, 0.4, 0.3), -3.0);
    });

    return list;
}

}  // namespace sfx

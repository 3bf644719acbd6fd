// The music: a 32-bar main theme and an 8-bar menu variation, arranged in code.
// Every track is rendered into a buffer one loop long; note tails that run past the
// end are folded back onto the start, and the effects (delay, reverb, bus
// compressor) run over the loop twice so their state at the seam is the state a
// listener hears when the loop comes round. That is what makes the loop seamless.
#include <array>
#include <atomic>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>

#include "clip.hpp"
#include "instruments.hpp"

namespace sfx {

namespace {

constexpr double kBpm = 120.0;
// At 120 BPM a step is 0.125 s and a bar is 2 s, so a 32-bar song lasts 64 s.
constexpr double kStep = 60.0 / kBpm / 4.0;  // a sixteenth
constexpr int kStepsPerBar = 16;

// Bars and steps count from 0, and the result is in seconds: bar 1, step 6 is (16 + 6) * 0.125 =
// 2.75.
double stepTime(int bar, double step) { return (bar * kStepsPerBar + step) * kStep; }

// ---------------------------------------------------------------- notation

struct NoteEvent {
    int step;  // sixteenths from the start of the line
    int len;   // sixteenths
    int midi;
};

// Indexed by letter minus 'A', so the table starts at A = 9 and C holds 0.
constexpr int kLetterPc[7] = {9, 11, 0, 2, 4, 5, 7};  // A..G

// Expects a capital A to G, an optional # or b, then a one-digit octave. Nothing is checked, so a
// malformed token reads outside the table or the string.
int parseMidi(std::string_view tok) {
    int pc = kLetterPc[tok[0] - 'A'];
    size_t i = 1;
    if (tok[i] == '#') ++pc, ++i;
    else if (tok[i] == 'b')
        --pc, ++i;
    int octave = tok[i] - '0';
    // C4 is 60, so "A4" gives 12 * 5 + 9 = 69. The accidental is not wrapped, which lets "Cb5"
    // come out correctly as 71, the B below.
    return 12 * (octave + 1) + pc;
}

// One token per grid cell: a pitch name starts a note, "-" holds it, "." rests;
// "|" marks bar lines for the reader and is skipped.
std::vector<NoteEvent> parseLine(const std::string& text, int stepsPerToken) {
    // With two steps per token, "E5 - - C5" yields E5 at step 0 with length 6 and C5 at step 6
    // with length 2.
    std::vector<NoteEvent> out;
    std::istringstream in(text);
    std::string tok;
    int cell = 0;
    bool open = false;
    while (in >> tok) {
        // Skipped before the cell count moves on and without closing the note, so a note can be
        // held across a bar line.
        if (tok == "|") continue;
        if (tok == "-") {
            // A hold after a rest, or at the very start, lengthens nothing but still takes up its
            // cell.
            if (open) out.back().len += stepsPerToken;
        } else if (tok == ".") {
            open = false;
        } else {
            out.push_back({cell * stepsPerToken, stepsPerToken, parseMidi(tok)});
            open = true;
        }
        ++cell;
    }
    return out;
}

struct Chord {
    int root;  // pitch class
    std::vector<int> intervals;
};

// Takes names such as "Am" or "Bbmaj7": root letter, optional accidental, then a quality. There is
// no octave; voicing() and bassRoot() choose the register.
Chord parseChord(std::string_view name) {
    Chord c;
    c.root = kLetterPc[name[0] - 'A'];
    size_t i = 1;
    if (i < name.size() && name[i] == '#') c.root = (c.root + 1) % 12, ++i;
    // Adding 11 steps down by one without going negative: Bb is (11 + 11) % 12 = 10.
    if (i < name.size() && name[i] == 'b') c.root = (c.root + 11) % 12, ++i;
    std::string_view q = name.substr(i);
    // The quality must match exactly; an empty or unlisted one becomes a major triad.
    if (q == "m") c.intervals = {0, 3, 7};
    else if (q == "m7")
        c.intervals = {0, 3, 7, 10};
    else if (q == "7")
        c.intervals = {0, 4, 7, 10};
    else if (q == "maj7")
        c.intervals = {0, 4, 7, 11};
    else if (q == "sus4")
        c.intervals = {0, 5, 7};
    else
        c.intervals = {0, 4, 7};
    return c;
}

// Each chord tone at its lowest pitch at or above lo: close voicings that move little.
std::vector<int> voicing(const Chord& c, int lo) {
    std::vector<int> notes;
    for (int iv : c.intervals) {
        int pc = (c.root + iv) % 12;
        // The bracket is the distance upwards from lo, 0 to 11. For Am with lo = 55, A lands on
        // 57, C on 60 and E on 64.
        int n = lo + ((pc - lo % 12) + 12) % 12;
        notes.push_back(n);
    }
    // The root need not be lowest: C major above 55 comes out as G, C, E. Callers treat front() as
    // the lowest note, not as the root.
    std::sort(notes.begin(), notes.end());
    return notes;
}

int bassRoot(const Chord& c) { return 36 + c.root; }  // C2..B2

// A diatonic step shift inside C major, for harmony lines.
int diatonicShift(int midi, int degrees) {
    static constexpr int kScale[7] = {0, 2, 4, 5, 7, 9, 11};
    int pc = midi % 12;
    // Finds the highest scale note at or below the pitch, so a note outside C major snaps down
    // before it is shifted.
    int idx = 0;
    while (idx < 6 && kScale[idx + 1] <= pc) ++idx;
    // Counts scale steps across octaves, so a shift can cross C. C5 (72) moved by -2 is 42 + 0 - 2
    // = 40, which maps back to 5 * 12 + 9 = 69, A4.
    int deg = (midi / 12) * 7 + idx + degrees;
    return (deg / 7) * 12 + kScale[deg % 7];
}

// ---------------------------------------------------------------- mixing

struct Track {
    // These hold the mix so far and may be shorter or longer than the loop until mixDown() folds
    // them.
    Buf l, r;
    double reverbSend = 0.0;
    double delaySend = 0.0;
    double duck = 0.0;       // how far the kick pushes this track down
    double levelDb = -20.0;  // RMS where it sounds, before the bus

    void add(const Buf& note, double at, double gain, double pan) {
        // Equal-power panning: pan -1 gives angle 0 (left only), 0 gives 45 degrees (about 0.707
        // on each side) and 1 gives right only.
        double a = (std::clamp(pan, -1.0, 1.0) + 1.0) * 0.25 * kPi;
        mixIn(l, note, at, gain * std::cos(a));
        mixIn(r, note, at, gain * std::sin(a));
    }
    // Pitched notes are queued and rendered in parallel later (Mix::renderNotes); the
    // maker must not touch shared state, so seeds are drawn before queueing.
    struct Job {
        std::function<Buf()> make;
        double at, gain, pan;
    };
    std::vector<Job> jobs;
    void play(std::function<Buf()> make, double at, double gain, double pan) {
        // Only stores the job; nothing reaches l and r until renderNotes() runs. The time is in
        // seconds.
        jobs.push_back({std::move(make), at, gain, pan});
    }
};

// Runs a stateful stereo process over the loop once to warm it up, then for real.
template <class Proc>
void processCircular(Buf& l, Buf& r, Proc&& proc) {
    // The first pass works on copies and discards the output, so the second pass sees the same
    // input but starts with the state left at the loop's end. Both channels must have the same
    // length.
    for (size_t i = 0; i < l.size(); ++i) {
        double a = l[i], b = r[i];
        proc(a, b);
    }
    for (size_t i = 0; i < l.size(); ++i) {
        double a = l[i], b = r[i];
        proc(a, b);
        l[i] = static_cast<float>(a);
        r[i] = static_cast<float>(b);
    }
}

void fold(Buf& b, size_t len) {
    if (b.size() < len) b.resize(len, 0.0f);
    // The modulo also handles tails longer than a whole loop: with len = 100, samples 130 and 230
    // both land on 30. Targets lie below len, so no source is changed before it is read.
    for (size_t i = len; i < b.size(); ++i) b[i % len] += b[i];
    b.resize(len);
}

// RMS over the 50 ms blocks where the track actually plays, so a part that sits out
// half the song is levelled by how it sounds, not by its silences.
double activeRms(const Track& t) {
    const size_t block = static_cast<size_t>(toSamples(0.05));
    std::vector<double> energies;
    double top = 0.0;
    // An incomplete block at the end is ignored. The right channel is read with the left's
    // indices, so both must already be folded to the same length.
    for (size_t s = 0; s + block <= t.l.size(); s += block) {
        double e = 0.0;
        for (size_t i = s; i < s + block; ++i) e += 0.5 * (double(t.l[i]) * t.l[i] + double(t.r[i]) * t.r[i]);
        energies.push_back(e / block);
        top = std::max(top, e / block);
    }
    double sum = 0.0;
    int n = 0;
    for (double e : energies) {
        // Blocks more than 40 dB below the loudest count as silence. For an entirely silent track
        // nothing exceeds 0, so the function returns 0 and the caller must not divide by it.
        if (e > top * 1e-4) sum += e, ++n;
    }
    return n ? std::sqrt(sum / n) : 0.0;
}

struct Mix {
    size_t len;
    Track kick, snare, clap, hat, ohat, shaker, crash, toms;
    Track bass, keys, pad, arp, lead, bell, harmony;
    std::vector<size_t> kicks;  // sample positions, for the ducking

    // The loop length in samples, fixed here for every buffer on the bus: 8 bars last 16 s, or
    // 705600 samples at 44.1 kHz.
    explicit Mix(int bars) : len(static_cast<size_t>(toSamples(bars * kStepsPerBar * kStep))) {}

    // Rendering and mixing reach tracks only through this list, so a new track must be added here
    // and the array size raised, or it stays silent.
    std::array<Track*, 15> tracks() {
        return {&kick, &snare, &clap, &hat, &ohat, &shaker, &crash, &toms, &bass, &keys, &pad, &arp, &lead, &bell, &harmony};
    }

    // Renders the queued notes a batch at a time on worker threads and mixes each batch
    // in queue order, so the result never depends on thread timing and memory stays small.
    void renderNotes() {
        constexpr size_t kBatch = 64;
        for (Track* t : tracks()) {
            for (size_t first = 0; first < t->jobs.size(); first += kBatch) {
                size_t count = std::min(kBatch, t->jobs.size() - first);
                std::vector<Buf> notes(count);
                std::atomic<size_t> next{0};
                auto worker = [&] {
                    // The atomic counter hands each index to one worker, which writes only its own
                    // slot, so the vector needs no lock.
                    for (size_t i = next++; i < count; i = next++) notes[i] = t->jobs[first + i].make();
                };
                std::vector<std::thread> pool;
                for (unsigned w = 0; w < 4; ++w) pool.emplace_back(worker);
                // All workers must finish before the slots are read, and before the locals they
                // capture go out of scope.
                for (auto& th : pool) th.join();
                // Float sums depend on the order of addition, so mixing stays on this one thread.
                for (size_t i = 0; i < count; ++i) {
                    const Track::Job& j = t->jobs[first + i];
                    t->add(notes[i], j.at, j.gain, j.pan);
                }
            }
            // Empties the queue so that another call would not mix the same notes twice.
            t->jobs.clear();
        }
    }
};

// ---------------------------------------------------------------- drums

struct DrumKit {
    // Each hit is rendered once per song and then added wherever a pattern asks for it, so drums
    // bypass the job queue.
    Buf kick = inst::kick();
    Buf snare[3], clap[2], hat[4], ohat[2], shaker[4], crash;
    Buf tomHi = inst::tom(190.0), tomMid = inst::tom(140.0), tomLo = inst::tom(100.0);

    DrumKit() {
        // A few takes of each noisy hit, cycled, so repeats do not sound stamped.
        for (int i = 0; i < 3; ++i) snare[i] = inst::snare(0x5A0 + i);
        for (int i = 0; i < 2; ++i) clap[i] = inst::clap(0xC1A + i);
        for (int i = 0; i < 4; ++i) hat[i] = inst::hat(0x4A7 + i, false);
        for (int i = 0; i < 2; ++i) ohat[i] = inst::hat(0x0A7 + i, true);
        for (int i = 0; i < 4; ++i) shaker[i] = inst::shaker(0x5AC + i);
        crash = inst::crash(0xC4A);
    }
};

double velocityOf(char c) {
    switch (c) {
        case 'X': return 1.0;
        case 'x': return 0.75;
        case 'o': return 0.45;
        // Any other character counts as a rest, not just the dot.
        default: return 0.0;
    }
}

// A 16-character pattern for one bar: X accent, x normal, o ghost, . nothing.
template <class F>
void pattern(std::string_view p, int bar, F&& hit) {
    // An empty pattern produces no hits, which is how drums() leaves an instrument out of a
    // groove.
    for (int s = 0; s < kStepsPerBar && s < static_cast<int>(p.size()); ++s) {
        double v = velocityOf(p[static_cast<size_t>(s)]);
        if (v > 0.0) hit(stepTime(bar, s), v, s);
    }
}

enum class Groove { Verse,
                    Chorus,
                    Bridge,
                    Menu };

void drums(Mix& m, const DrumKit& kit, Rng& rng, Groove g, int bar, int barInSection) {
    // Bars in a section count from 0, so this is the eighth bar and turn is the fourth; these are
    // where the fills go.
    bool last = barInSection == 7;
    bool turn = barInSection == 3;
    std::string kick, snare, clap, hat, ohat, shaker;
    switch (g) {
        case Groove::Verse:
            kick = turn || last ? "X.....x.X...x.x." : "X.....x.X.......";
            snare = last ? "....X.......X..x" : "....X.......X...";
            hat = "x.o.x.o.x.o.x.o.";
            break;
        case Groove::Chorus:
            kick = "X...X...X...X...";
            snare = last ? "....X.......X.xx" : "....X.......X...";
            clap = "....X.......X...";
            hat = "xo.oxo.oxo.oxo.o";
            ohat = "..x...x...x...x.";
            break;
        case Groove::Bridge:
            // The bridge builds up: six sparse bars, one with a kick on each beat and added hats,
            // then the snare roll.
            if (barInSection < 6) {
                kick = "X.......X.......";
                snare = "............o...";
                shaker = "oxoxoxoxoxoxoxox";
            } else if (barInSection == 6) {
                kick = "X...X...X...X...";
                snare = "....x.......x...";
                shaker = "oxoxoxoxoxoxoxox";
                hat = "x.x.x.x.x.x.x.x.";
            } else {
                kick = "X...X...X...X...";
                snare = "x.x.x.x.xxxxXXXX";  // the roll that lifts into the last chorus
                hat = "x.x.x.x.x.x.x.x.";
            }
            break;
        case Groove::Menu:
            kick = "X.........x.....";
            snare = "............o...";
            shaker = "o.x.o.x.o.x.o.x.";
            break;
    }
    pattern(kick, bar, [&](double t, double v, int) {
        m.kick.add(kit.kick, t, v, 0.0);
        // Records the hit for the ducking in mixDown(); a kick added without this would not push
        // the other tracks down.
        m.kicks.push_back(static_cast<size_t>(toSamples(t)));
    });
    // Shared by snare, clap and open hat, and reset each bar. A plain chorus bar has two snares,
    // so its claps start at count 2, which is take 0.
    int take = 0;
    pattern(snare, bar, [&](double t, double v, int) { m.snare.add(kit.snare[take++ % 3], t, v, 0.05); });
    pattern(clap, bar, [&](double t, double v, int) { m.clap.add(kit.clap[take++ % 2], t, v, -0.1); });
    pattern(hat, bar, [&](double t, double v, int) {
        // These draws come from the song's single generator, so adding or removing a hat hit also
        // changes the seeds of later pads and plucks.
        const Buf& take4 = kit.hat[rng.next() % 4];  // one draw per statement: argument order is unspecified
        m.hat.add(take4, t, v * rng.range(0.85, 1.0), 0.3);
    });
    pattern(ohat, bar, [&](double t, double v, int) { m.ohat.add(kit.ohat[take++ % 2], t, v, 0.35); });
    pattern(shaker, bar, [&](double t, double v, int) {
        const Buf& take4 = kit.shaker[rng.next() % 4];
        m.shaker.add(take4, t, v * rng.range(0.8, 1.0), -0.4);
    });
    // The toms fill the last four sixteenths, ending with the low one twice.
    if (g == Groove::Chorus && last) {
        // Tom fill on the last beat, high to low.
        m.toms.add(kit.tomHi, stepTime(bar, 12), 0.8, 0.3);
        m.toms.add(kit.tomMid, stepTime(bar, 13), 0.8, 0.0);
        m.toms.add(kit.tomLo, stepTime(bar, 14), 0.9, -0.3);
        m.toms.add(kit.tomLo, stepTime(bar, 15), 0.7, -0.3);
    }
}

// ---------------------------------------------------------------- pitched parts

enum class Lead { Pulse,
                  Saw,
                  Bell };

// A section is eight bars long, with one chord per bar; renderSong() relies on that length.
struct Section {
    Groove groove;
    std::array<const char*, 8> chords;
    // In parseLine() notation, where 64 tokens fill the section.
    std::string melody;  // eighth notes
    Lead lead;
    bool harmony = false;
    bool crash = true;
};

void bassLine(Mix& m, Groove g, const Chord& c, int bar, int barInSection) {
    std::string p;
    switch (g) {
        case Groove::Verse: p = "R - - R - - R - R - - R - - O -"; break;
        case Groove::Chorus: p = "R - R - O - R - R - R - O - R -"; break;
        case Groove::Bridge:
            p = barInSection == 7 ? "R - R - R - R - R - R - R R R R" : "R - - - - - - - R - - - 5 - - -";
            break;
        case Groove::Menu: p = "R - - - - - - - - - 5 - R - - -"; break;
    }
    // Tokens per sixteenth: R root, O octave, 5 fifth, - hold, . rest.
    std::istringstream in(p);
    // Runs parallel to lens: each new token adds one entry to both, so the same index describes
    // one note or rest.
    std::vector<std::pair<int, int>> notes;  // step, midi (-1 for a rest)
    std::vector<int> lens;
    std::string tok;
    int step = 0;
    while (in >> tok) {
        if (tok == "-") {
            // A hold after a rest lengthens the rest's entry, which the loop below skips anyway.
            if (!lens.empty()) ++lens.back();
        } else if (tok == ".") {
            lens.push_back(0);
            notes.push_back({step, -1});
        } else {
            int root = bassRoot(c);
            // For Am the root is 45, so O gives 57 and 5 gives 52. Any token other than O and 5
            // plays the root.
            int midi = tok == "O" ? root + 12 : tok == "5" ? root + 7
                                                           : root;
            notes.push_back({step, midi});
            lens.push_back(1);
        }
        ++step;
    }
    for (size_t i = 0; i < notes.size(); ++i) {
        if (notes[i].second < 0) continue;
        // Notes stop at 85% of their length to leave a gap: "R - -" is 0.375 s long and gates for
        // about 0.32 s.
        double gate = lens[i] * kStep * 0.85;
        double vel = notes[i].first % 4 == 0 ? 0.9 : 0.7;
        double f = midiToHz(notes[i].second);
        // Captured by value because the job runs in renderNotes(), long after these locals are
        // gone. Velocity counts twice, in the voice's tone and in the mix gain.
        m.bass.play([=] { return inst::bass(f, gate, vel); }, stepTime(bar, notes[i].first), vel, 0.0);
    }
}

void harmonyParts(Mix& m, Rng& rng, const Section& s, const Chord& c, int bar) {
    std::vector<int> v = voicing(c, 55);  // G3 and up
    switch (s.groove) {
        case Groove::Verse:
            // Off-beat piano stabs: the bounce of the verse.
            for (int st : {2, 6, 10, 14}) {
                for (int n : v) m.keys.play([=] { return inst::epiano(midiToHz(n), 0.16, 0.6); }, stepTime(bar, st), 0.8, -0.25);
            }
            break;
        case Groove::Chorus:
        case Groove::Bridge: {
            // The gate is 1.9 s of a 2 s bar. The pad's 0.9 s tail carries on into the next bar,
            // so successive chords overlap without a hole.
            double gate = kStepsPerBar * kStep - 0.1;
            std::vector<int> padNotes = v;
            // Doubles the lowest chord tone an octave up; the next line adds the root between C3
            // and B3.
            padNotes.push_back(v.front() + 12);
            padNotes.push_back(bassRoot(c) + 12);
            for (int n : padNotes) {
                std::uint64_t seed = rng.next();
                m.pad.play([=] { return inst::pad(midiToHz(n), gate, 0.8, seed); }, stepTime(bar, 0), 1.0, -1.0);
                // Flipping the low 16 bits guarantees a different seed from the left side, so the
                // two channels drift apart and sound wide.
                m.pad.play([=] { return inst::pad(midiToHz(n), gate, 0.8, seed ^ 0xFFFF); }, stepTime(bar, 0), 1.0, 1.0);
            }
            if (s.groove == Groove::Chorus) {
                // Sixteenth pluck arpeggio, left to right.
                std::vector<int> arp = voicing(c, 67);
                // Gives a triad the four notes that indices 0 to 3 expect. For G that is 67, 71,
                // 74 and 79.
                arp.push_back(arp.front() + 12);
                static constexpr int kOrder[16] = {0, 1, 2, 3, 2, 1, 0, 1, 2, 3, 2, 1, 0, 1, 2, 1};
                for (int st = 0; st < kStepsPerBar; ++st) {
                    // The modulo keeps the index in range whatever size the chord has.
                    int n = arp[static_cast<size_t>(kOrder[st]) % arp.size()];
                    double vel = st % 4 == 0 ? 0.8 : 0.55;
                    std::uint64_t seed = rng.next();
                    m.arp.play([=] { return inst::pluck(midiToHz(n), vel, 0.35, seed); }, stepTime(bar, st), vel, st % 2 ? 0.5 : -0.5);
                }
                for (int st : {2, 6, 10, 14}) {
                    for (int n : v) m.keys.play([=] { return inst::epiano(midiToHz(n), 0.12, 0.45); }, stepTime(bar, st), 0.5, -0.25);
                }
            } else {
                for (int n : v) m.keys.play([=] { return inst::epiano(midiToHz(n), 1.6, 0.4); }, stepTime(bar, 0), 0.7, -0.2);
            }
            break;
        }
        case Groove::Menu: {
            // Rolled piano chord and a slow arpeggio.
            for (size_t i = 0; i < v.size(); ++i) {
                int n = v[i];
                // Each note enters 30 ms after the one below it, so the third starts at 60 ms.
                m.keys.play([=] { return inst::epiano(midiToHz(n), 1.5, 0.45); }, stepTime(bar, 0) + 0.03 * i, 0.7, -0.2);
            }
            std::uint64_t seed = rng.next();
            for (int n : v) {
                m.pad.play([=] { return inst::pad(midiToHz(n), 1.9, 0.6, seed); }, stepTime(bar, 0), 1.0, -1.0);
                m.pad.play([=] { return inst::pad(midiToHz(n), 1.9, 0.6, seed ^ 0xFFFF); }, stepTime(bar, 0), 1.0, 1.0);
                // Also draws once after the last note. Removing that draw would shift every pluck
                // seed below.
                seed = rng.next();
            }
            std::vector<int> arp = voicing(c, 67);
            static constexpr int kMenuArp[8] = {0, 1, 2, 1, 0, 2, 1, 2};
            // Eight plucks on eighth notes, hence the step of 2 * e.
            for (int e = 0; e < 8; ++e) {
                int n = arp[static_cast<size_t>(kMenuArp[e]) % arp.size()];
                std::uint64_t pluckSeed = rng.next();
                m.arp.play([=] { return inst::pluck(midiToHz(n), 0.5, 0.5, pluckSeed); }, stepTime(bar, 2 * e), 0.5, e % 2 ? 0.45 : -0.45);
            }
            break;
        }
    }
}

void melodyPart(Mix& m, const Section& s, int firstBar) {
    for (const NoteEvent& e : parseLine(s.melody, 2)) {
        double at = stepTime(firstBar, e.step);
        // Leaves an 8% gap, so repeated pitches are struck again instead of merging.
        double gate = e.len * kStep * 0.92;
        double vel = e.step % 4 == 0 ? 0.9 : 0.75;
        double f = midiToHz(e.midi);
        switch (s.lead) {
            case Lead::Pulse: m.lead.play([=] { return inst::lead(f, gate, vel, 0); }, at, vel, 0.0); break;
            case Lead::Saw: m.lead.play([=] { return inst::lead(f, gate, vel, 1); }, at, vel, 0.0); break;
            // bell() takes a total duration and has no release of its own, so the extra second
            // lets the note ring on.
            case Lead::Bell: m.bell.play([=] { return inst::bell(f, gate + 1.0, 0.8); }, at, vel, 0.15); break;
        }
        if (s.harmony) {
            // Two scale steps down is a third below: E5 gets C5, and C5 gets A4. The interval is
            // major or minor as the scale dictates.
            double fh = midiToHz(diatonicShift(e.midi, -2));
            m.harmony.play([=] { return inst::lead(fh, gate, vel * 0.8, 0); }, at, vel, -0.35);
        }
    }
}

// ---------------------------------------------------------------- the bus

Clip mixDown(Mix& m) {
    for (Track* t : m.tracks()) {
        // Folding comes first because the level measurement and the mixing loops below assume
        // exactly len samples per channel.
        fold(t->l, m.len);
        fold(t->r, m.len);
        double rms = activeRms(*t);
        // A track with no notes in this song, such as the clap in the menu, has no level to
        // correct and is left silent.
        if (rms > 0.0) {
            // Brings the track to its set level whatever its notes added up to, so gains passed to
            // add() and play() only matter relative to others on the same track.
            double g = dbToGain(t->levelDb) / rms;
            scale(t->l, g);
            scale(t->r, g);
        }
    }

    // Side-chain: pads and chords dip under each kick so the groove breathes.
    std::vector<float> duck(m.len, 0.0f);
    const size_t window = static_cast<size_t>(toSamples(0.3));
    for (size_t k : m.kicks) {
        for (size_t i = 0; i < window; ++i) {
            double t = static_cast<double>(i) / kRate;
            // The 8 ms rise avoids a click when the gain drops; the dip then recovers with a 90 ms
            // time constant.
            double e = smoothstep(t / 0.008) * std::exp(-t / 0.09);
            // Wraps round, so a kick near the end also ducks the start of the loop.
            float& d = duck[(k + i) % m.len];
            // Taking the maximum keeps overlapping kicks at or below 1. A pad with duck = 0.5 is
            // thus never pushed below half its level.
            d = std::max(d, static_cast<float>(e));
        }
    }

    Buf l(m.len, 0.0f), r(m.len, 0.0f), sendL(m.len, 0.0f), sendR(m.len, 0.0f), echo(m.len, 0.0f);
    for (Track* t : m.tracks()) {
        for (size_t i = 0; i < m.len; ++i) {
            double g = 1.0 - t->duck * duck[i];
            double a = t->l[i] * g, b = t->r[i] * g;
            l[i] += static_cast<float>(a);
            r[i] += static_cast<float>(b);
            // The sends are taken after ducking, so the effects dip along with the dry sound.
            sendL[i] += static_cast<float>(a * t->reverbSend);
            sendR[i] += static_cast<float>(b * t->reverbSend);
            echo[i] += static_cast<float>(0.5 * (a + b) * t->delaySend);
        }
    }

    // Ping-pong echo a dotted eighth apart, darker on every bounce.
    Buf echoR(m.len, 0.0f);
    {
        DelayLine left(static_cast<size_t>(toSamples(3 * kStep))), right(static_cast<size_t>(toSamples(3 * kStep)));
        OnePole toneL, toneR;
        // The mono send enters through echo; echoR is silent and serves only as the second output.
        processCircular(echo, echoR, [&](double& a, double& b) {
            double yl = left.read(), yr = right.read();
            // Input goes only into the left line, which feeds the right, which feeds back at 0.38.
            // A hit echoes left after 0.375 s, right after 0.75 s, then left again after 1.125 s
            // at reduced level.
            left.write(static_cast<float>(a + toneL.low(yr, 4500.0) * 0.38));
            right.write(static_cast<float>(toneR.low(yl, 4500.0)));
            // Outputs only the delayed signal, since the dry one is already on the bus.
            a = yl;
            b = yr;
        });
    }
    for (size_t i = 0; i < m.len; ++i) {
        l[i] += echo[i];
        r[i] += echoR[i];
        // Echoes also go to the reverb, so this loop has to run before the reverb does.
        sendL[i] += 0.4f * echo[i];
        sendR[i] += 0.4f * echoR[i];
    }

    Reverb room(0.78, 0.35);
    OnePole preL, preR;
    processCircular(sendL, sendR, [&](double& a, double& b) {
        double hl = preL.high(a, 250.0), hr = preR.high(b, 250.0);  // keep the low end dry
        double ol, orr;
        room.process(hl, hr, ol, orr);
        // Replaces the send with the reverb's output, which the next loop adds to the bus.
        a = ol;
        b = orr;
    });
    for (size_t i = 0; i < m.len; ++i) {
        l[i] += sendL[i];
        r[i] += sendR[i];
    }

    // Set the bus to a known level first, so the compressor works the same on every song.
    double busRms = std::sqrt(0.5 * (rmsOf(l) * rmsOf(l) + rmsOf(r) * rmsOf(r)));
    if (busRms > 0.0) {
        // Both channels get the same gain, which preserves the stereo balance. A silent bus is
        // skipped to avoid dividing by zero.
        scale(l, dbToGain(-18.0) / busRms);
        scale(r, dbToGain(-18.0) / busRms);
    }

    // Gentle bus compression for glue, then a soft ceiling; both see the loop as endless.
    double env = 0.0;
    // Per-sample smoothing factors: the envelope rises with a 10 ms time constant and falls with
    // 180 ms.
    const double att = std::exp(-1.0 / (0.01 * kRate)), rel = std::exp(-1.0 / (0.18 * kRate));
    const double threshold = dbToGain(-14.0), ratio = 2.5;
    OnePole hpL, hpR;
    processCircular(l, r, [&](double& a, double& b) {
        a = hpL.high(a, 25.0);
        b = hpR.high(b, 25.0);
        // One envelope follows the louder channel and both get the same gain, so the stereo image
        // does not shift.
        double level = std::max(std::abs(a), std::abs(b));
        env = level > env ? att * env + (1.0 - att) * level : rel * env + (1.0 - rel) * level;
        double gain = 1.0;
        // With the envelope at twice the threshold the gain is 2^(0.4 - 1), about 0.66, so a 2x
        // overshoot becomes about 1.32x.
        if (env > threshold) gain = std::pow(env / threshold, 1.0 / ratio - 1.0);
        // The 1.6 makes up for lost level and drives the tanh below, which holds the samples
        // within ±1.
        a *= gain * 1.6;
        b *= gain * 1.6;
        a = std::tanh(a);
        b = std::tanh(b);
    });

    Clip c;
    c.left = std::move(l);
    c.right = std::move(r);
    c.loop = true;
    return c;
}

void setLevels(Mix& m) {
    struct Setting {
        Track* t;
        double levelDb, reverb, delay, duck;
    };
    // Columns are level in dB, reverb send, delay send and duck depth. A track missing from this
    // table would keep the defaults in Track.
    const Setting settings[] = {
        {&m.kick, -13.0, 0.0, 0.0, 0.0},
        {&m.snare, -18.0, 0.22, 0.0, 0.0},
        {&m.clap, -21.0, 0.25, 0.0, 0.0},
        {&m.hat, -27.0, 0.05, 0.0, 0.0},
        {&m.ohat, -28.0, 0.1, 0.0, 0.0},
        {&m.shaker, -29.0, 0.1, 0.0, 0.0},
        {&m.crash, -25.0, 0.15, 0.0, 0.0},
        {&m.toms, -19.0, 0.2, 0.0, 0.0},
        {&m.bass, -15.0, 0.0, 0.0, 0.25},
        {&m.keys, -21.0, 0.2, 0.0, 0.35},
        {&m.pad, -23.0, 0.35, 0.0, 0.5},
        {&m.arp, -23.0, 0.3, 0.1, 0.4},
        {&m.lead, -16.0, 0.22, 0.22, 0.0},
        {&m.bell, -17.0, 0.4, 0.2, 0.0},
        {&m.harmony, -23.0, 0.25, 0.1, 0.0},
    };
    for (const Setting& s : settings) {
        s.t->levelDb = s.levelDb;
        s.t->reverbSend = s.reverb;
        s.t->delaySend = s.delay;
        s.t->duck = s.duck;
    }
}

Clip renderSong(const std::vector<Section>& sections, std::uint64_t seed) {
    int bars = static_cast<int>(sections.size()) * 8;
    Mix m(bars);
    setLevels(m);
    DrumKit kit;
    // Drums and harmony draw from this one generator in bar order, so reordering the calls below
    // changes the sound even with the same seed.
    Rng rng(seed);
    for (size_t si = 0; si < sections.size(); ++si) {
        const Section& s = sections[si];
        int first = static_cast<int>(si) * 8;
        // Placed on the section's first downbeat. For the first section that is also the point
        // where the loop restarts.
        if (s.crash) m.crash.add(kit.crash, stepTime(first, 0), 1.0, -0.2);
        for (int b = 0; b < 8; ++b) {
            Chord c = parseChord(s.chords[static_cast<size_t>(b)]);
            drums(m, kit, rng, s.groove, first + b, b);
            bassLine(m, s.groove, c, first + b, b);
            harmonyParts(m, rng, s, c, first + b);
        }
        // The melody draws no random numbers, so it can sit outside the bar loop.
        melodyPart(m, s, first);
    }
    // Must come before mixDown(), which reads only the track buffers; notes still in the queue
    // would not be heard.
    m.renderNotes();
    return mixDown(m);
}

// ---------------------------------------------------------------- the songs

const std::array<const char*, 8> kVerseChords = {"C", "G", "Am", "F", "C", "G", "F", "G"};
const std::array<const char*, 8> kChorusChords = {"F", "G", "Em", "Am", "F", "G", "C", "G"};
const std::array<const char*, 8> kBridgeChords = {"Am", "F", "C", "G", "Am", "F", "Dm", "G"};

const char* kVerseTune =
    "E5 - - C5 D5 - E5 - | D5 - - B4 G4 - - - | C5 - - A4 C5 - E5 - | F5 - E5 - C5 - - - | "
    "E5 - - C5 D5 - E5 - | G5 - - F5 E5 - D5 - | C5 - A4 - C5 - F5 - | D5 - - - B4 C5 D5 -";
// A hold right after a bar line continues the note before it: the C6 closing the first bar lasts
// three eighths.
const char* kChorusTune =
    "C6 - A5 - G5 A5 - C6 | - - B5 - G5 - D5 - | E5 - G5 - B5 - A5 G5 | A5 - - - E5 - - - | "
    "C6 - A5 - G5 A5 - C6 | - - D6 - B5 - G5 - | C6 - - - G5 - E5 - | D5 - E5 - F5 - G5 -";
const char* kBridgeTune =
    "A5 - - G5 E5 - - - | F5 - - E5 C5 - - - | E5 - - D5 C5 - G4 - | B4 - - - D5 - - - | "
    "A5 - - G5 E5 - A5 - | C6 - - A5 F5 - - - | D5 - F5 - A5 - D6 - | B5 - - - - - - -";
const char* kMenuTune =
    "E5 - - - C5 - - - | D5 - - - B4 - - - | C5 - - - E5 - - - | F5 - - - C5 - - - | "
    "E5 - - - G5 - - - | D5 - - - B4 - - - | A4 - - - C5 - F5 - | D5 - - - - - - -";

}  // namespace

std::vector<Recipe> musicRecipes() {
    std::vector<Recipe> list;
    // Must stay first: main() takes the loudness reference for all effects from the front of this
    // list.
    list.push_back({"music.main", [](Rng& rng) {
                        std::vector<Section> song = {
                            {Groove::Verse, kVerseChords, kVerseTune, Lead::Pulse},
                            {Groove::Chorus, kChorusChords, kChorusTune, Lead::Saw},
                            {Groove::Bridge, kBridgeChords, kBridgeTune, Lead::Bell, false, false},
                            {Groove::Chorus, kChorusChords, kChorusTune, Lead::Saw, true},
                        };
                        // main() seeds rng from the recipe's name, so renaming a song also changes
                        // its random details.
                        return renderSong(song, rng.next());
                    }});
    list.push_back({"music.menu", [](Rng& rng) {
                        // The two flags turn off the harmony line and the opening crash.
                        std::vector<Section> song = {{Groove::Menu, kVerseChords, kMenuTune, Lead::Bell, false, false}};
                        return renderSong(song, rng.next());
                    }});
    return list;
}

}  // namespace sfx

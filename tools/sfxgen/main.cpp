// sfxgen: synthesises every Leapline sound at build time.
//   sfxgen OUTDIR [-v]
// Writes one 16-bit 44.1 kHz WAV per sound (music in stereo, effects in mono) and
// OUTDIR/sounds.yaml, the list of clips with their lengths. Output is bit-identical
// from run to run: every recipe draws from an Rng seeded by its own name.
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <span>
#include <string>
#include <thread>

#include "clip.hpp"

namespace fs = std::filesystem;
using namespace sfx;

namespace {

constexpr double kMusicPeakDb = -1.0;
constexpr double kEffectPeakDb = -3.0;
// Effects may sit this far above the music's average level at their loudest moment.
constexpr double kEffectHeadroomDb = 1.0;

struct Rendered {
    std::string name;
    Clip clip;
};

std::vector<Rendered> renderAll(const std::vector<Recipe>& recipes) {
    std::vector<Rendered> out(recipes.size());
    std::atomic<size_t> next{0};
    auto worker = [&] {
        for (size_t i = next++; i < recipes.size(); i = next++) {
            Rng rng(hashName(recipes[i].name));
            out[i] = {recipes[i].name, recipes[i].make(rng)};
        }
    };
    unsigned n = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    std::vector<std::thread> pool;
    for (unsigned i = 0; i < n; ++i) pool.emplace_back(worker);
    for (auto& t : pool) t.join();
    return out;
}

double clipPeak(const Clip& c) { return std::max(peakOf(c.left), peakOf(c.right)); }

double clipRms(const Clip& c) {
    if (c.right.empty()) return rmsOf(c.left);
    double a = rmsOf(c.left), b = rmsOf(c.right);
    return std::sqrt(0.5 * (a * a + b * b));
}

void scaleClip(Clip& c, double g) {
    scale(c.left, g);
    scale(c.right, g);
}

// Loudest 400 ms stretch: how loud an effect feels, however short it is.
double shortTermRms(const Buf& b) {
    const size_t win = static_cast<size_t>(toSamples(0.4));
    const size_t hop = static_cast<size_t>(toSamples(0.05));
    std::vector<double> sq(b.size() + 1, 0.0);
    for (size_t i = 0; i < b.size(); ++i) sq[i + 1] = sq[i] + static_cast<double>(b[i]) * b[i];
    double best = 0.0;
    for (size_t s = 0; s == 0 || s + win <= b.size(); s += hop) {
        size_t e = std::min(b.size(), s + win);
        best = std::max(best, (sq[e] - sq[s]) / static_cast<double>(win));
        if (e == b.size()) break;
    }
    return std::sqrt(best);
}

// One-shots: no DC, no silent tail, no click at either end.
void tidyOneShot(Buf& b) {
    OnePole dc;
    for (auto& v : b) v = static_cast<float>(dc.high(v, 20.0));
    double floor = peakOf(b) * dbToGain(-60.0);
    size_t last = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        if (std::abs(b[i]) > floor) last = i;
    }
    b.resize(std::min(b.size(), last + static_cast<size_t>(toSamples(0.01)) + 1));
    const size_t in = std::min(b.size(), static_cast<size_t>(toSamples(0.0005)));
    const size_t out = std::min(b.size(), static_cast<size_t>(toSamples(0.012)));
    for (size_t i = 0; i < in; ++i) b[i] *= static_cast<float>(smoothstep(static_cast<double>(i) / in));
    for (size_t i = 0; i < out; ++i) b[b.size() - 1 - i] *= static_cast<float>(smoothstep(static_cast<double>(i) / out));
}

// Loops keep their length. The DC blocker runs over the loop once to settle and then
// for real, so its output is periodic too and silent stretches stay at zero.
void tidyLoop(Buf& b) {
    OnePole dc;
    for (float v : b) dc.low(v, 20.0);
    for (auto& v : b) v = static_cast<float>(dc.high(v, 20.0));
}

void put16(std::ofstream& f, std::uint16_t v) {
    char b[2] = {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
    f.write(b, 2);
}
void put32(std::ofstream& f, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        char c = static_cast<char>((v >> (8 * i)) & 0xFF);
        f.write(&c, 1);
    }
}

bool writeWav(const fs::path& path, const Clip& c) {
    std::ofstream f(path, std::ios::binary);
    if (!f) return false;
    const std::uint16_t channels = c.right.empty() ? 1 : 2;
    const std::uint32_t frames = static_cast<std::uint32_t>(c.left.size());
    const std::uint32_t dataBytes = frames * channels * 2;
    f.write("RIFF", 4);
    put32(f, 36 + dataBytes);
    f.write("WAVEfmt ", 8);
    put32(f, 16);
    put16(f, 1);  // PCM
    put16(f, channels);
    put32(f, kRate);
    put32(f, kRate * channels * 2);
    put16(f, static_cast<std::uint16_t>(channels * 2));
    put16(f, 16);
    f.write("data", 4);
    put32(f, dataBytes);
    std::vector<char> bytes;
    bytes.reserve(dataBytes);
    auto sample = [&](float v) {
        long s = std::lround(std::clamp(static_cast<double>(v), -1.0, 1.0) * 32767.0);
        auto u = static_cast<std::uint16_t>(static_cast<std::int16_t>(s));
        bytes.push_back(static_cast<char>(u & 0xFF));
        bytes.push_back(static_cast<char>(u >> 8));
    };
    for (std::uint32_t i = 0; i < frames; ++i) {
        sample(c.left[i]);
        if (channels == 2) sample(c.right[i]);
    }
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(f);
}

// Names listed by the previous run, so a renamed sound does not leave its old file behind.
std::set<std::string> previousFiles(const fs::path& yaml) {
    std::set<std::string> names;
    std::ifstream in(yaml);
    std::string line;
    const std::string key = "file: ";
    while (std::getline(in, line)) {
        size_t at = line.find(key);
        if (at == std::string::npos) continue;
        std::string name = line.substr(at + key.size());
        bool plain = name.find_first_of("/\\") == std::string::npos && name.size() > 4 &&
                     name.compare(name.size() - 4, 4, ".wav") == 0;
        if (plain) names.insert(name);
    }
    return names;
}

}  // namespace

int main(int argc, char** argv) {
    std::string outArg;
    bool verbose = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "-v" || a == "--verbose") verbose = true;
        else if (outArg.empty())
            outArg = a;
        else
            outArg.clear(), i = argc;
    }
    if (outArg.empty()) {
        std::cerr << "usage: sfxgen OUTDIR [-v]\n";
        return 2;
    }
    fs::path out(outArg);
    std::error_code ec;
    fs::create_directories(out, ec);
    if (ec) {
        std::cerr << "sfxgen: cannot create " << out.string() << ": " << ec.message() << "\n";
        return 1;
    }

    // One pool for everything, music first because it takes longest.
    std::vector<Recipe> recipes = musicRecipes();
    const size_t musicCount = recipes.size();
    for (auto& r : effectRecipes()) recipes.push_back(std::move(r));
    std::vector<Rendered> all = renderAll(recipes);
    std::span<Rendered> music(all.data(), musicCount);
    std::span<Rendered> effects(all.data() + musicCount, all.size() - musicCount);

    for (auto& m : music) {
        tidyLoop(m.clip.left);
        tidyLoop(m.clip.right);
        scaleClip(m.clip, dbToGain(kMusicPeakDb) / clipPeak(m.clip));
    }
    const double musicRms = clipRms(music.front().clip);  // the main theme sets the reference

    for (auto& e : effects) {
        Clip& c = e.clip;
        if (c.loop) tidyLoop(c.left);
        else
            tidyOneShot(c.left);
        scaleClip(c, dbToGain(kEffectPeakDb + c.trimDb) / clipPeak(c));
        double loud = shortTermRms(c.left);
        double cap = musicRms * dbToGain(kEffectHeadroomDb);
        if (loud > cap) scaleClip(c, cap / loud);
    }

    std::set<std::string> stale = previousFiles(out / "sounds.yaml");
    std::ofstream yaml(out / "sounds.yaml.tmp");
    yaml << "# Generated by sfxgen; do not edit. Lengths in seconds.\n";
    yaml << "sounds:\n";
    char line[256];
    for (const auto& r : all) {
        std::string file = r.name + ".wav";
        if (!writeWav(out / file, r.clip)) {
            std::cerr << "sfxgen: cannot write " << (out / file).string() << "\n";
            return 1;
        }
        stale.erase(file);
        double seconds = static_cast<double>(r.clip.left.size()) / kRate;
        std::snprintf(line, sizeof line, "  - name: %s\n    file: %s\n    length: %.3f\n    channels: %d\n    loop: %s\n",
                      r.name.c_str(), file.c_str(), seconds, r.clip.right.empty() ? 1 : 2, r.clip.loop ? "true" : "false");
        yaml << line;
        if (verbose) {
            std::printf("%-22s %7.3f s  peak %6.1f dB  rms %6.1f dB  short-term %6.1f dB%s\n", r.name.c_str(), seconds,
                        gainToDb(clipPeak(r.clip)), gainToDb(clipRms(r.clip)), gainToDb(shortTermRms(r.clip.left)),
                        r.clip.loop ? "  loop" : "");
        }
    }
    yaml.close();
    if (!yaml) {
        std::cerr << "sfxgen: cannot write sounds.yaml\n";
        return 1;
    }
    for (const auto& f : stale) fs::remove(out / f, ec);
    // The list goes last: the build treats it as the stamp of a complete run.
    fs::rename(out / "sounds.yaml.tmp", out / "sounds.yaml", ec);
    if (ec) {
        std::cerr << "sfxgen: cannot write sounds.yaml: " << ec.message() << "\n";
        return 1;
    }
    std::printf("sfxgen: %zu sounds in %s (music rms %.1f dBFS)\n", all.size(), out.string().c_str(), gainToDb(musicRms));
    return 0;
}

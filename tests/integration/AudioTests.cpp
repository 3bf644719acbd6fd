// What the game sounds like, measured: headless races recorded through the loopback
// device (--record-audio) and read back sample by sample, lined up with the event trace
// (one frame is 800 samples at 48 kHz).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "engine/audio/AudioClip.hpp"
#include "tests/engine/audio/AudioTestSupport.hpp"
#include "tests/integration/RunGame.hpp"

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

// Counted per channel: one frame of stereo takes 1600 floats, and 48000 / 800 gives 60 frames a
// second.
constexpr int kSamplesPerFrame = 800;

// Stored switches for a run: "states.sound" and "states.music", 0 on and 1 off.
std::string DataDirWith(const std::string& tag, int sound, int music) {
    fs::path dir = TempPath(tag + ".data");
    // Removing the whole folder also drops progress saved by an earlier run under the same tag.
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the game can read it.
    std::ofstream(dir / "preferences.json")
        << R"({"format": "leapline preferences", "version": 1, "ints": {"states.sound": )" << sound
        << R"(, "states.music": )" << music << R"(}, "floats": {}, "strings": {}})";
    return dir.string();
}

// Holds a run's event trace beside its sound. Both count from the same first frame, so a frame
// number taken from the trace can be used directly to cut out samples.
struct Recording {
    GameRun run;
    std::vector<float> stereo;
    // Interleaved samples of frames [from, to).
    std::vector<float> Frames(int64_t from, int64_t to) const {
        // Frame 3, for example, starts at float 3 * 800 * 2 = 4800. An end past the recording is
        // cut back to its length, and a range that starts beyond it comes out empty.
        size_t a = static_cast<size_t>(from) * kSamplesPerFrame * 2, b = static_cast<size_t>(to) * kSamplesPerFrame * 2;
        if (b > stereo.size()) b = stereo.size();
        return a < b ? std::vector<float>(stereo.begin() + static_cast<long>(a), stereo.begin() + static_cast<long>(b))
                     : std::vector<float>{};
    }
    // The tiny addend keeps the logarithm finite when the range is pure silence.
    double RmsDb(int64_t from, int64_t to) const { return audiotest::Db(audiotest::Rms(Frames(from, to)) + 1e-12); }
};

Recording Record(const std::string& tag, const std::string& args, int sound, int music) {
    Recording r;
    std::string wav = TempPath(tag + ".wav");
    // Without this, a run that writes no file could be judged by the recording of an earlier one.
    fs::remove(wav);
    DataDirWith(tag, sound, music);  // the folder RunGame passes as --data-dir
    r.run = RunGame("--headless --seed 11 " + args + " --record-audio '" + wav + "'", true, tag);
    // These checks are EXPECT because the fatal ASSERT macros cannot be used in a function that
    // returns a value.
    EXPECT_EQ(r.run.exitCode, 0) << r.run.output;
    auto clip = engine::AudioClip::Load(wav);
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->frequency(), 48000);
    // The clip counts samples per channel, so the interleaved buffer needs twice as many; it must
    // have its size before GetData fills it.
    r.stereo.resize(static_cast<size_t>(clip->samples()) * 2);
    clip->GetData(r.stereo);
    return r;
}

// A copy of the assets where the footstep loop is the only sound with a clip.
fs::path FootstepsOnlyAssets() {
    fs::path root = TempPath("footsteps.assets");
    fs::remove_all(root);
    // The edit below is made in a copy, which leaves the assets used by the other tests as they
    // are.
    fs::copy(LEAPLINE_TEST_ASSETS_DIR, root, fs::copy_options::recursive);
    fs::path file = root / "Settings" / "settings.sound.yaml";
    std::ifstream in(file);
    std::stringstream out;
    // Matches the value up to the next comma or closing brace, so the other fields on the same
    // line stay intact. Only a line that begins with footstepTexture: keeps its clip.
    static const std::regex clip("clip: [^,}]+");
    for (std::string line; std::getline(in, line);)
        out << (line.rfind("footstepTexture:", 0) == 0 ? line : std::regex_replace(line, clip, "clip: \"\"")) << "\n";
    // The same file is opened for writing next, which empties it, so reading has to be finished by
    // now; the whole text is already held in out.
    in.close();
    std::ofstream(file) << out.str();
    return root;
}

TEST(GameAudio, FootstepLoopSoundsWhileThePlayerRunsAndStopsWhileDead) {
    fs::path assets = FootstepsOnlyAssets();
    // A player who never vaults runs into the first gap, dies and is put back.
    Recording r = Record("footsteps", "--frames 700 --autoplay --autoplay-miss 1 --assets '" + assets.string() + "'", 0, 1);
    int start = Find(r.run, "PlayerRunStateStarted");
    ASSERT_GE(start, 0);
    // Each search starts from an event found earlier, which ties the warp to this death and the
    // second run to this warp. The results are checked together below, before any of them is
    // turned into a frame.
    int finished = Find(r.run, "PlayerRunStateFinished", static_cast<size_t>(start));
    int died = Find(r.run, "CharacterDied", static_cast<size_t>(start), "player");
    int warped = Find(r.run, "CharacterWarped", static_cast<size_t>(died), "player");
    int again = Find(r.run, "PlayerRunStateStarted", static_cast<size_t>(warped));
    ASSERT_TRUE(finished > 0 && died > 0 && warped > 0 && again > 0) << "the run must show running, a death and a second run";

    // The margins skip the frames right after an event, where the sound is still starting or
    // fading: 3 frames are 50 ms, and the 10 after the death about 167 ms.
    int64_t runFrom = FrameAt(r.run, start) + 3, runTo = FrameAt(r.run, finished);
    int64_t deadFrom = FrameAt(r.run, died) + 10, deadTo = FrameAt(r.run, warped);
    int64_t againFrom = FrameAt(r.run, again) + 3;
    // Running must be louder than -40 dB and silence quieter than -100 dB; the 60 dB between them
    // keeps a faint remainder from passing as either.
    EXPECT_GT(r.RmsDb(runFrom, runTo), -40.0) << "footsteps while running";
    EXPECT_LT(r.RmsDb(deadFrom, deadTo), -100.0) << "no footsteps while dead";
    EXPECT_GT(r.RmsDb(againFrom, againFrom + 30), -40.0) << "footsteps again once put back and running";
    EXPECT_LT(r.RmsDb(0, FrameAt(r.run, start)), -100.0) << "nothing before the race";
}

TEST(GameAudio, ThemeIsMuffledInTheMenuAndOpenInTheRace) {
    // Sound off: the theme alone. The race starts with a tap at frame 400.
    std::string script = Script("theme.input", "400 down 270 600\n404 up 270 600\n");
    Recording r = Record("theme", "--frames 760 --input '" + script + "'", 1, 0);
    int game = Find(r.run, "GameState");
    ASSERT_GE(game, 0);
    int64_t raceFrom = FrameAt(r.run, game) + 60;  // past the filter's fade
    ASSERT_GT(raceFrom, 300);
    auto left = [&](int64_t a, int64_t b) { return audiotest::Channel(r.Frames(a, b), 0); };
    // Both windows last 300 frames, 5 seconds, so their energies can be compared directly. The
    // menu window ends at frame 380, before the tap at 400.
    const auto menu = left(80, 380), race = left(raceFrom, raceFrom + 300);
    double menuHigh = audiotest::BandEnergy(menu, 6000, 16000), raceHigh = audiotest::BandEnergy(race, 6000, 16000);
    double menuLow = audiotest::BandEnergy(menu, 60, 1000), raceLow = audiotest::BandEnergy(race, 60, 1000);
    ASSERT_GT(raceHigh, 0.0);
    // Energies are compared, hence the factor 10: the 20 dB asked for means at least 100 times
    // more high band energy in the race. The check above keeps a race without highs from reaching
    // the logarithm.
    double highDrop = 10.0 * std::log10(raceHigh / menuHigh);
    EXPECT_GE(highDrop, 20.0) << "high band (6-16 kHz) in the menu against the race";
    // The lows pass in both: the difference is the filter, not a quieter part of the song.
    EXPECT_LT(std::abs(10.0 * std::log10(raceLow / menuLow)), 6.0);
    // Puts the measured drop into the test report, so it can be read even when the test passes.
    RecordProperty("high_band_drop_db", std::to_string(highDrop));
}

TEST(GameAudio, NothingSoundsWithSoundAndMusicSwitchedOff) {
    Recording r = Record("silent", "--frames 1500 --autoplay", 1, 1);
    // The size counts floats of both channels, so this asks for more than 800000 of them, or 500
    // frames of stereo.
    ASSERT_GT(r.stereo.size(), 1000u * kSamplesPerFrame);
    int jumps = 0;
    for (auto& e : r.run.trace) jumps += e["event"] == "CharacterJumped";
    // Guards against an empty success: silence proves nothing unless events that normally make a
    // sound took place.
    ASSERT_GT(jumps, 3) << "a race with sound events took place";
    // With a threshold of zero, even the faintest sample counts as sound; -1 means that none was
    // found.
    auto [first, last] = audiotest::AudibleSpan(r.stereo, 0.0f);
    EXPECT_EQ(first, -1) << "first sounding frame " << first / kSamplesPerFrame;
}

TEST(GameAudio, AClipMissingFromTheSoundsStopsTheStartNamingItAndItsField) {
    fs::path root = TempPath("missing.clip.assets");
    fs::remove_all(root);
    fs::copy(LEAPLINE_TEST_ASSETS_DIR, root, fs::copy_options::recursive);
    fs::path file = root / "Settings" / "settings.sound.yaml";
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    in.close();
    std::string s = text.str();
    size_t at = s.find("clip: step.player.loop");
    ASSERT_NE(at, std::string::npos);
    // 22 is the length of the text searched for, so exactly the old clip name is replaced by a
    // misspelt one and the rest of the line stays.
    s.replace(at, 22, "clip: step.player.lop");
    std::ofstream(file) << s;
    auto r = RunGame("--headless --frames 5 --assets '" + root.string() + "'", false, "missing.clip");
    EXPECT_EQ(r.exitCode, 1);
    // The whole output is compared, so the start must stop at this one message, with nothing
    // printed before or after it.
    EXPECT_EQ(r.output, "leapline: Sound with name step.player.lop did not found (sound reference footstepTexture)\n");
}

}  // namespace

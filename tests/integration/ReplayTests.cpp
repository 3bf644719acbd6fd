// A run's input written down with --record plays back with --input into the same run,
// event for event.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/integration/RunGame.hpp"

namespace {

using testing_support::GameRun;
using testing_support::RunGame;
using testing_support::Script;
using testing_support::TempPath;

void Clear(const std::string& tag) {
    int r = std::system(("rm -rf '" + TempPath(tag + ".data") + "'").c_str());
    (void)r;
}

std::string Read(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Both runs start from an empty save, as the recording did.
void ExpectSameRun(const GameRun& recorded, const GameRun& replayed) {
    ASSERT_EQ(recorded.exitCode, 0) << recorded.output;
    ASSERT_EQ(replayed.exitCode, 0) << replayed.output;
    ASSERT_EQ(recorded.trace.size(), replayed.trace.size());
    for (size_t i = 0; i < recorded.trace.size(); ++i)
        ASSERT_EQ(recorded.trace[i], replayed.trace[i]) << "the runs part at trace line " << i;
}

TEST(Replay, AHandPlayedRaceRecordedPlaysBackToTheSameTrace) {
    // A player's hand: uneven holds, the pointer wandering, a look away mid-race and a
    // back-key press that opens and closes nothing harmful.
    const std::string hand = Script("hand.input",
                                    "30 move 200 500\n40 down 210 520\n41 up 210 520\n"
                                    "130 down 260 610\n150 move 270 600\n171 up 270 600\n"
                                    "260 down 100 700\n301 up 100 700\n"
                                    "340 focus lost\n400 focus gained\n"
                                    "420 down 300 650\n433 up 300 650\n"
                                    "520 down 300 650\n575 up 300 650\n"
                                    "640 down 290 640\n652 up 290 640\n"
                                    "700 down 280 600\n744 up 280 600\n");
    const std::string recording = TempPath("hand.recording.input");
    Clear("replay.hand.a");
    Clear("replay.hand.b");
    GameRun first = RunGame("--headless --seed 11 --level 2 --frames 900 --input '" + hand + "' --record '" + recording + "'",
                            true, "replay.hand.a");
    const std::string text = Read(recording);
    EXPECT_EQ(text.rfind("# leapline input: seed=11 level=2 window=540x960\n", 0), 0u) << text.substr(0, 80);
    EXPECT_NE(text.find("340 focus lost"), std::string::npos);
    EXPECT_NE(text.find("900 quit"), std::string::npos);
    ASSERT_GE(testing_support::Find(first, "PlayerJumped"), 0) << "the hand should vault at least once";
    // No seed, level or frame count: the recording says them all.
    GameRun second = RunGame("--headless --input '" + recording + "' --seed 11", true, "replay.hand.b");
    ExpectSameRun(first, second);
}

TEST(Replay, AnAutoplayedRaceRecordedPlaysBackThroughTheRecordingsPresses) {
    const std::string recording = TempPath("autoplay.recording.input");
    Clear("replay.auto.a");
    Clear("replay.auto.b");
    // A sloppy built-in player: its jitter and misses draw random numbers the replay must
    // draw too.
    GameRun first = RunGame("--headless --autoplay --autoplay-jitter 40 --autoplay-miss 0.1 --seed 5 --frames 2400 --record '" +
                                recording + "'",
                            true, "replay.auto.a");
    ASSERT_GE(testing_support::Find(first, "LevelFinished"), 0) << "the built-in player should finish a race";
    EXPECT_NE(Read(recording).find(" autoplay=all jitter=40 miss=0.1"), std::string::npos);
    GameRun second = RunGame("--headless --input '" + recording + "' --seed 5", true, "replay.auto.b");
    ExpectSameRun(first, second);
}

TEST(Replay, ARecordingThatCannotBeWrittenStopsTheStart) {
    // A fresh folder: a report left by an earlier run would add its own line.
    Clear("replay.bad");
    GameRun r = RunGame("--headless --frames 5 --record /nonexistent-folder/x.input", false, "replay.bad");
    EXPECT_EQ(r.exitCode, 2) << r.output;
    EXPECT_EQ(r.output, "leapline: --record: /nonexistent-folder/x.input: cannot write the recording\n");
}

}  // namespace

// Sound stops with the game when the window loses its focus or is minimised, and comes
// back only once both are over.
#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.hpp"
#include "engine/core/World.hpp"

namespace {

TEST(SuspendAudio, FocusLossAndMinimisingPauseEverySoundUntilBothAreBack) {
    engine::World world;
    engine::AudioSystem audio{engine::AudioSettings{engine::AudioDevice::Loopback, 48000, 8}};
    world.AddModule(audio);
    EXPECT_FALSE(audio.paused());
    world.SendFocus(false);
    EXPECT_TRUE(audio.paused());
    world.SendPause(true);
    world.SendFocus(true);
    EXPECT_TRUE(audio.paused()) << "still minimised";
    world.SendPause(false);
    EXPECT_FALSE(audio.paused());
    const int64_t clock = audio.clockSamples();
    world.SendFocus(false);
    audio.Step(0.5f);
    EXPECT_EQ(audio.clockSamples(), clock) << "no audio time passes while suspended";
    world.SendFocus(true);
    audio.Step(0.5f);
    EXPECT_GT(audio.clockSamples(), clock);
}

}  // namespace

/*
 * Checks the mixer's arithmetic and its rules for names and ownership without rendering any sound.
 * Values go in by exposed parameter name or directly on a group, and come back either clamped or
 * combined along the chain of parents. The first test reads the shared default mixer, so it needs
 * whatever ran earlier to have left volumes at 0 dB and filters open; the others use local mixers
 * or static functions.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/audio/AudioMixer.hpp"

using namespace engine;

TEST(AudioMixer, DefaultMixerHasTheGameGroupsAndParameters) {
    AudioMixer& m = AudioMixer::Default();
    for (const char* g : {"Master", "Music", "Gameplay", "UI"}) EXPECT_TRUE(m.FindGroup(g)) << g;
    EXPECT_EQ(m.GetGroup("Music").parent(), &m.master());
    // Starts away from 0 so that a GetFloat that returned true without writing would fail the
    // first comparison.
    float v = 1;
    for (const char* p : {"MasterVolume", "MusicVolume", "GameplayVolume", "UIVolume"}) {
        ASSERT_TRUE(m.GetFloat(p, v)) << p;
        EXPECT_EQ(v, 0.0f) << p;
    }
    ASSERT_TRUE(m.GetFloat("MusicLowpass", v));
    EXPECT_EQ(v, AudioMixerGroup::kOpenCutoff);
}

TEST(AudioMixer, ChildVolumeMultipliesParentsAndCutoffTakesTheLowest) {
    AudioMixer m("test");
    AudioMixerGroup& sfx = m.AddGroup("Sfx");
    AudioMixerGroup& steps = m.AddGroup("Steps", &sfx);
    m.ExposeParameter("volumeGameFX", sfx, MixerParameter::VolumeDb);
    m.ExposeParameter("lowpass", m.master(), MixerParameter::LowpassCutoff);

    EXPECT_TRUE(m.SetFloat("volumeGameFX", -6));
    steps.SetVolumeDb(-14);
    m.master().SetVolumeDb(-3);
    // Linear gains multiply, so decibels add along the chain: -14 - 6 - 3 = -23. Sfx below gets
    // only -6 - 3, as a child's level does not travel upwards.
    EXPECT_NEAR(AudioMixer::LinearToDb(steps.EffectiveVolume()), -23.0f, 1e-3f);
    EXPECT_NEAR(AudioMixer::LinearToDb(sfx.EffectiveVolume()), -9.0f, 1e-3f);

    steps.SetLowpassCutoff(4000);
    EXPECT_TRUE(m.SetFloat("lowpass", 800));
    EXPECT_EQ(steps.EffectiveLowpassCutoff(), 800.0f);
    EXPECT_TRUE(m.SetFloat("lowpass", 20000));
    EXPECT_EQ(steps.EffectiveLowpassCutoff(), 4000.0f);

    float v = 0;
    EXPECT_TRUE(m.GetFloat("volumeGameFX", v));
    EXPECT_EQ(v, -6.0f);
    // Unknown names change nothing and say so.
    EXPECT_FALSE(m.SetFloat("volumeGameFx", 0));
    EXPECT_FALSE(m.GetFloat("nope", v));
    // Still the value read before, so a failed lookup must leave the caller's variable alone.
    EXPECT_EQ(v, -6.0f);
}

TEST(AudioMixer, ValuesAreClampedToTheirRanges) {
    AudioMixer m;
    m.ExposeParameter("v", m.master(), MixerParameter::VolumeDb);
    m.ExposeParameter("c", m.master(), MixerParameter::LowpassCutoff);
    float v = 0;
    m.SetFloat("v", -200);
    m.GetFloat("v", v);
    EXPECT_EQ(v, AudioMixerGroup::kMinVolumeDb);
    // Exactly zero needs the floor treated as a special case, since the plain conversion stays
    // positive: even -200 dB would give 1e-10.
    EXPECT_EQ(m.master().EffectiveVolume(), 0.0f);  // the floor is silence
    m.SetFloat("v", 99);
    m.GetFloat("v", v);
    EXPECT_EQ(v, AudioMixerGroup::kMaxVolumeDb);
    m.SetFloat("c", 1);
    m.GetFloat("c", v);
    EXPECT_EQ(v, AudioMixerGroup::kMinCutoff);
    m.SetFloat("c", 1e6f);
    m.GetFloat("c", v);
    EXPECT_EQ(v, AudioMixerGroup::kOpenCutoff);
}

TEST(AudioMixer, NameClashesAndForeignGroupsThrowNamingThem) {
    AudioMixer a("a"), b("b");
    a.AddGroup("Music");
    a.ExposeParameter("MusicVolume", a.GetGroup("Music"), MixerParameter::VolumeDb);
    // The fallback text contains none of the names searched for below, so a call that fails to
    // throw also fails its check.
    auto message = [](auto f) {
        try {
            f();
        } catch (const std::exception& e) {
            return std::string(e.what());
        }
        return std::string("no exception");
    };
    EXPECT_NE(message([&] { a.AddGroup("Music"); }).find("Music"), std::string::npos);
    EXPECT_NE(message([&] { a.ExposeParameter("MusicVolume", a.master(), MixerParameter::VolumeDb); })
                  .find("MusicVolume"),
              std::string::npos);
    // The message must name the mixer that owns the group, quotes included, as a bare b could
    // match inside another word.
    EXPECT_NE(message([&] { a.ExposeParameter("x", b.master(), MixerParameter::VolumeDb); }).find("'b'"),
              std::string::npos);
    EXPECT_NE(message([&] { a.AddGroup("Sub", &b.master()); }).find("Sub"), std::string::npos);
    EXPECT_NE(message([&] { a.GetGroup("Voice"); }).find("Voice"), std::string::npos);
}

TEST(AudioMixer, CutoffMapsToAFallingHighShelfGain) {
    EXPECT_FLOAT_EQ(AudioMixer::LowpassGainHF(22000), 1.0f);
    EXPECT_FLOAT_EQ(AudioMixer::LowpassGainHF(50000), 1.0f);
    // A first-order low-pass at 5 kHz is 3 dB down there.
    EXPECT_NEAR(AudioMixer::LowpassGainHF(5000), 0.7071f / 0.9755f, 1e-3f);
    // Above the full gain of 1, so the first pass succeeds; the cutoffs must then stay in
    // descending order for the strict comparison to hold.
    float previous = 2;
    for (float hz : {20000.f, 10000.f, 5000.f, 2000.f, 1000.f, 500.f, 100.f, 10.f}) {
        float g = AudioMixer::LowpassGainHF(hz);
        EXPECT_LT(g, previous) << hz;
        EXPECT_GT(g, 0.0f) << hz;
        previous = g;
    }
}

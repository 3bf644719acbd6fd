// Clip sampling: exact at keys whatever the interpolation, the shapes between keys,
// looping, and what bad clip data reports.
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/AnimationClip.hpp"
#include "engine/core/Log.hpp"

using namespace engine;

namespace {

float QuatAngle(const Quaternion& a, const Quaternion& b) { return math::Angle(a, b); }

std::string ClipText(const char* interpolation, bool loop) {
    return std::string("name: c\nlength: 2\nloop: ") + (loop ? "true" : "false") + "\ninterpolation: " + interpolation +
           "\nbones:\n  Arm:\n    position: [[0, 0, 0, 0], [0.5, 1, 2, 3], [1.2, -1, 0, 4], [2, 0, 0, 0]]\n"
           "    rotation: [[0, 0, 0, 0], [0.5, 30, 45, 10], [1.2, -20, 90, 0], [2, 0, 0, 0]]\n";
}

TEST(AnimationClip, SamplesExactlyAtKeysForEveryInterpolation) {
    const Vector3 positions[] = {{0, 0, 0}, {1, 2, 3}, {-1, 0, 4}, {0, 0, 0}};
    const Vector3 eulers[] = {{0, 0, 0}, {30, 45, 10}, {-20, 90, 0}, {0, 0, 0}};
    const float times[] = {0, 0.5f, 1.2f, 2};
    for (const char* interp : {"step", "linear", "smooth", "ease"})
        for (bool loop : {false, true}) {
            auto clip = AnimationClip::Parse(ClipText(interp, loop), "c.anim.yaml");
            ASSERT_EQ(clip->tracks().size(), 2u);
            const ClipTrack& pos = clip->tracks()[0];
            const ClipTrack& rot = clip->tracks()[1];
            for (int k = 0; k < 3; ++k) {  // the last key of a loop is the first again
                Vector3 p = clip->SamplePosition(pos, times[k]);
                EXPECT_NEAR(math::Distance(p, positions[k]), 0.0f, 1e-5f) << interp << " key " << k;
                EXPECT_NEAR(QuatAngle(clip->SampleRotation(rot, times[k]), math::Euler(eulers[k])), 0.0f, 0.05f)
                    << interp << " key " << k;
            }
        }
}

// A remembered span gives exactly what a fresh evaluation gives, whichever way the
// time moves: forward within a span, into the next, back, around a loop's wrap (keys
// that neither start at 0 nor end at the length leave spans before the first key and
// after the last), off a clamped clip's ends, and with the same memory asked about
// the track as a loop and as a clamped one.
TEST(AnimationClip, RememberedSpansSampleExactlyAsFreshOnes) {
    const float times[] = {0.05f, 0.3f, 0.31f, 0.7f, 0.69f, 1.5f, 1.95f, 0.1f, 0.0f, 1.99f, -0.5f, 2.5f, 1.0f, 0.4f};
    for (const char* interp : {"step", "linear", "smooth", "ease"})
        for (const char* channel : {"position", "rotation", "quaternion"}) {
            bool quat = std::string(channel) == "quaternion";
            std::string text = std::string("name: c\nlength: 2\ninterpolation: ") + interp + "\nbones:\n  Arm:\n    " +
                               channel +
                               (quat ? ": [[0.2, 0, 0, 0, 1], [0.6, 0.3, 0, 0, 0.95], [1.8, 0, 0.6, 0, 0.8]]\n"
                                     : ": [[0.2, 0, 0, 0], [0.6, 30, 45, 10], [1.2, -20, 90, 0], [1.8, 5, 0, 3]]\n");
            auto clip = AnimationClip::Parse(text, "c.anim.yaml");
            ASSERT_EQ(clip->tracks().size(), 1u);
            const ClipTrack& track = clip->tracks()[0];
            ClipSpan span;
            for (bool loop : {true, false, true})
                for (float t : times) {
                    Vector4 fresh = track.Evaluate(t, 2.0f, loop);
                    Vector4 kept = track.Evaluate(t, 2.0f, loop, &span);
                    for (int c = 0; c < 4; ++c)
                        EXPECT_EQ(kept[c], fresh[c]) << interp << " " << channel << " loop " << loop << " t " << t;
                }
        }
}

TEST(AnimationClip, ShapesBetweenKeys) {
    auto at = [](const char* interp, float t) {
        auto clip = AnimationClip::Parse(ClipText(interp, false), "c.anim.yaml");
        return clip->SamplePosition(clip->tracks()[0], t).x;
    };
    EXPECT_FLOAT_EQ(at("step", 0.49f), 0.0f);
    EXPECT_NEAR(at("linear", 0.25f), 0.5f, 1e-5f);
    EXPECT_NEAR(at("ease", 0.25f), 0.5f, 1e-5f);      // symmetric ease: half way at half time
    EXPECT_LT(at("ease", 0.1f), at("linear", 0.1f));  // but it starts slowly
    // Smooth passes through keys without stopping: the slope at the key 0.5 is not 0.
    float before = at("smooth", 0.49f), after = at("smooth", 0.51f);
    EXPECT_GT(std::abs(after - before), 1e-3f);
    // Outside a clamped clip the end keys hold.
    EXPECT_FLOAT_EQ(at("linear", 5.0f), 0.0f);
}

TEST(AnimationClip, LoopWrapsAndSpinsKeepTurning) {
    auto clip = AnimationClip::Parse(
        "name: spin\nlength: 1\nloop: true\ninterpolation: linear\n"
        "bones: {Body: {rotation: [[0, 0, 0, 0], [1, 360, 0, 0]]}}\n",
        "spin.anim.yaml");
    const ClipTrack& t = clip->tracks()[0];
    EXPECT_NEAR(QuatAngle(clip->SampleRotation(t, 0.5f), math::Euler(180, 0, 0)), 0.0f, 0.05f);
    EXPECT_NEAR(QuatAngle(clip->SampleRotation(t, 0.25f), math::Euler(90, 0, 0)), 0.0f, 0.05f);
    EXPECT_NEAR(clip->WrapTime(2.25f), 0.25f, 1e-5f);
    auto once = AnimationClip::Parse("name: o\nlength: 1\nbones: {}\n", "o.anim.yaml");
    EXPECT_FLOAT_EQ(once->WrapTime(2.25f), 1.0f);
}

TEST(AnimationClip, SmoothLoopIsContinuousAcrossTheWrap) {
    auto clip = AnimationClip::Parse(
        "name: bob\nlength: 1\nloop: true\n"
        "bones: {Hips: {position: [[0, 0, 1, 0], [0.25, 0, 1.1, 0], [0.5, 0, 1, 0], [0.75, 0, 1.1, 0], [1, 0, 1, 0]]}}\n",
        "bob.anim.yaml");
    const ClipTrack& t = clip->tracks()[0];
    float slopeEnd = (clip->SamplePosition(t, 1.0f).y - clip->SamplePosition(t, 0.99f).y) / 0.01f;
    float slopeStart = (clip->SamplePosition(t, 0.01f).y - clip->SamplePosition(t, 0.0f).y) / 0.01f;
    EXPECT_NEAR(slopeEnd, slopeStart, 0.1f);
}

TEST(AnimationClip, BadKeysWarnNamingFileAndFieldAndAreSkipped) {
    LogCapture log;
    auto clip = AnimationClip::Parse(
        "name: bad\nlength: 1\nbones:\n"
        "  Arm:\n"
        "    position: [[0, 0, 0, 0], [0.5, 1, 2], [0.6, 1, 1, 1], [0.4, 1, 1, 1], [3, 1, 1, 1]]\n"
        "    wobble: [[0, 1, 1, 1]]\n",
        "bad.anim.yaml");
    ASSERT_EQ(clip->tracks().size(), 1u);
    EXPECT_EQ(clip->tracks()[0].times.size(), 2u);
    // Too few numbers, a time going back, a time outside the clip, an unknown channel.
    EXPECT_EQ(log.Count(), 4) << log.Text();
    EXPECT_TRUE(log.Contains("bad.anim.yaml:5"));
    EXPECT_TRUE(log.Contains("Arm.position"));
    EXPECT_TRUE(log.Contains("Arm.wobble"));
}

TEST(AnimationClip, MissingFileThrowsWithItsName) {
    try {
        AnimationClip::Load("/nonexistent/run.anim.yaml");
        FAIL();
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("run.anim.yaml"), std::string::npos);
    }
}

}  // namespace

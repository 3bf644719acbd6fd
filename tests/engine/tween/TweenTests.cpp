/*
 * Drives tweens and sequences by hand, without a real clock, and checks the values they write, the
 * order of their callbacks and which handles stay active. Tweens made by the factory calls are
 * advanced by the one shared TweenManager, which Run and Step update with a scaled and an unscaled
 * time step. Setter lambdas write into the test's own variables, while Note records callbacks in
 * the fixture's log. Since the manager outlives each test, the fixture clears it on both sides; a
 * leftover tween would go on writing to variables that are gone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.hpp"
#include "engine/math/Curve.hpp"
#include "engine/tween/Tween.hpp"
#include "engine/tween/TweenManager.hpp"

using namespace engine;

namespace {

// TearDown runs before the members are destroyed, so tweens that refer to the world or the log are
// cleared while both still exist.
class TweenTest : public ::testing::Test {
protected:
    void SetUp() override { TweenManager::Instance().Clear(); }
    void TearDown() override { TweenManager::Instance().Clear(); }
    // Steps in frames of 1/64 s (exact in binary, so sums land on the times asked).
    void Run(float seconds, float scaled = 1.0f) {
        // Rounds to the nearest whole frame: 0.5 s is 32 frames, while 0.1 s is 6.4 and runs as 6.
        // Times that are no multiple of 1/64 s are therefore only approximate.
        int frames = static_cast<int>(seconds * 64.0f + 0.5f);
        // The factor touches only the first, scaled step. With a factor of 0 game time stands
        // still while unscaled time goes on.
        for (int i = 0; i < frames; ++i) TweenManager::Instance().Update(scaled / 64.0f, 1.0f / 64.0f);
    }
    // One single update, for tests that need a jump over several events or a step of no time.
    void Step(float dt) { TweenManager::Instance().Update(dt, dt); }
    World world;
    std::vector<std::string> log;
    auto Note(std::string s) {
        // Copies the text, so the callback may run long after the call, but it holds the fixture's
        // address and must not outlive it.
        return [this, s] { log.push_back(s); };
    }
};

TEST_F(TweenTest, SequencePlaysPartsInOrderAndInsertsAtTimes) {
    float a = 0, b = 0;
    Tween s = Tweens::Sequence();
    // Timeline: a from 0 to 1 s, the gap to 1.5 s, b from 1.5 to 2.5 s. The callback inserted at
    // 0.25 s is added last but lies inside the first part, so it adds no length.
    s.Append(Tweens::Value(0, 1, 1.0f, [&](float v) { a = v; }).OnComplete(Note("a done")))
        .AppendCallback(Note("after a"))
        .AppendInterval(0.5f)
        .Append(Tweens::Value(0, 2, 1.0f, [&](float v) { b = v; }).OnComplete(Note("b done")))
        .InsertCallback(0.25f, Note("at 0.25"))
        .OnComplete(Note("sequence done"));
    EXPECT_FLOAT_EQ(s.Duration(), 2.5f);

    Run(0.5f);
    EXPECT_NEAR(a, 0.5f, 1e-4);
    EXPECT_EQ(b, 0.0f) << "a later part must not touch its target before it is reached";
    EXPECT_EQ(log, (std::vector<std::string>{"at 0.25"}));
    Run(1.0f);  // t = 1.5: inside the interval
    EXPECT_FLOAT_EQ(a, 1.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"at 0.25", "a done", "after a"}));
    Run(1.0f);
    EXPECT_FLOAT_EQ(b, 2.0f);
    EXPECT_EQ(log.back(), "sequence done");
    EXPECT_FALSE(s.IsActive()) << "completed sequences are killed";
}

// A finished part leaves its target alone while the rest of the sequence plays (it
// used to write its end value every frame, over whatever else moved the target since),
// and a rewind still puts it back.
TEST_F(TweenTest, FinishedPartsOfASequenceAreNotWrittenAgain) {
    float a = 0;
    int writes = 0;
    Tween s = Tweens::Sequence();
    s.Append(Tweens::Value(0, 1, 0.25f, [&](float v) {
         a = v;
         ++writes;
     })).AppendInterval(2.0f)
        .SetAutoKill(false);
    Run(0.5f);
    ASSERT_FLOAT_EQ(a, 1.0f);
    // Counted after the part has ended at 0.25 s, so any later difference is a write that should
    // not happen.
    int afterFinish = writes;
    a = 5.0f;  // someone else moves the target
    Run(1.0f);
    EXPECT_EQ(a, 5.0f);
    EXPECT_EQ(writes, afterFinish);
    // 0.1 s into a part of 0.25 s is 0.4 of the way, which replaces the 5 written from outside.
    s.Goto(0.1f);
    EXPECT_NEAR(a, 0.4f, 1e-4) << "going back still renders the part";
}

// A sequence with nothing in reach skips its parts until one is due; a finished part
// given more loops is due again at once.
TEST_F(TweenTest, AWaitingSequenceWakesForAPartThatGrew) {
    float a = 0;
    int writes = 0;
    // The handle is kept because the part is changed later, after it has been put into the
    // sequence.
    Tween part = Tweens::Value(0, 1, 0.25f, [&](float v) {
        a = v;
        ++writes;
    });
    Tween s = Tweens::Sequence();
    s.Append(part).AppendInterval(2.0f).InsertCallback(1.0f, Note("at 1")).SetAutoKill(false);
    Run(0.5f);
    ASSERT_FLOAT_EQ(a, 1.0f);
    EXPECT_TRUE(log.empty());
    int afterFinish = writes;
    // Now at 0.75 s: the part ended at 0.25 s and the callback is not due until 1 s, so nothing
    // may be written.
    Run(0.25f);
    EXPECT_EQ(writes, afterFinish);
    part.SetLoops(4);  // now runs to 1.0 s: the sequence is inside it again
    // At 0.875 s the longer part is half way through its fourth loop, so the value is below 1
    // again.
    Run(0.125f);
    EXPECT_GT(writes, afterFinish);
    EXPECT_LT(a, 1.0f);
    // Passes 1 s, so the callback has to fire even though the part was changed in the meantime.
    Run(0.25f);
    EXPECT_EQ(log, (std::vector<std::string>{"at 1"}));
}

TEST_F(TweenTest, LargeStepFiresEverythingItPassesInTimeOrder) {
    Tween s = Tweens::Sequence();
    s.AppendCallback(Note("0")).AppendInterval(1).AppendCallback(Note("1")).InsertCallback(0.5f, Note("0.5"));
    // One step of 5 s runs over the whole 1 s sequence. The callback at 0.5 was added last, so the
    // log shows that time and not the order of adding decides.
    Step(5.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"0", "0.5", "1"}));
}

TEST_F(TweenTest, JoinRunsWithThePreviousPart) {
    float a = 0, b = 0;
    Tween s = Tweens::Sequence();
    s.Append(Tweens::Value(0, 1, 1, [&](float v) { a = v; }))
        .Join(Tweens::Value(0, 1, 1, [&](float v) { b = v; }));
    // Half way for both. Had Join placed the second part behind the first, b would still be 0.
    Run(0.5f);
    EXPECT_NEAR(a, 0.5f, 1e-4);
    EXPECT_NEAR(b, 0.5f, 1e-4);
}

TEST_F(TweenTest, LoopTypes) {
    struct Case {
        LoopType type;
        float at;
        float expected;
    };
    // 0 -> 1 over 1 s, three loops.
    const Case cases[] = {
        {LoopType::Restart, 1.25f, 0.25f},
        {LoopType::Restart, 3.0f, 1.0f},
        {LoopType::Yoyo, 1.25f, 0.75f},
        {LoopType::Yoyo, 2.5f, 0.5f},
        {LoopType::Yoyo, 3.0f, 1.0f},
        {LoopType::Incremental, 1.5f, 1.5f},
        {LoopType::Incremental, 3.0f, 3.0f},
    };
    for (const Case& c : cases) {
        // A case that stops before 3 s leaves its tween alive, with references to v and steps of a
        // loop pass that has ended. It has to go before the next one steps.
        TweenManager::Instance().Clear();
        float v = -1;
        int steps = 0;
        Tween t = Tweens::Value(0, 1, 1.0f, [&](float x) { v = x; }).SetLoops(3, c.type);
        t.OnStepComplete([&] { ++steps; });
        Step(0.0f);
        // Steps of 0.125 are exact in binary, so 1.25 s is exactly ten of them and the tween
        // stands right at the time asked.
        for (float done = 0; done + 1e-5f < c.at; done += 0.125f) Step(0.125f);
        // At 1.25 s the second loop is a quarter done: Restart gives 0.25, Yoyo runs back from 1
        // to 0.75. Incremental adds the finished loops, so 1.5 s gives 1 + 0.5.
        EXPECT_NEAR(v, c.expected, 1e-4) << "loop type " << int(c.type) << " at " << c.at;
        // One call for each finished loop, the last included: 1 at 1.25 s, 3 at 3 s.
        EXPECT_EQ(steps, static_cast<int>(c.at + 1e-4f)) << "loop type " << int(c.type) << " at " << c.at;
    }
}

TEST_F(TweenTest, YoyoSequenceRunsBackwardsAndForeverLoopsNeverComplete) {
    float v = 0;
    bool completed = false;
    Tween s = Tweens::Sequence();
    // A loop count of -1 repeats without end.
    s.Append(Tweens::Value(0, 10, 1, [&](float x) { v = x; })).SetLoops(-1, LoopType::Yoyo);
    s.OnComplete([&] { completed = true; });
    for (int i = 0; i < 6; ++i) Step(0.25f);  // 1.5 s
    // The second pass runs from 10 back to 0 and is half done.
    EXPECT_NEAR(v, 5.0f, 1e-4);
    // Another 100 s, or 100 passes, without completing.
    for (int i = 0; i < 400; ++i) Step(0.25f);
    EXPECT_FALSE(completed);
    EXPECT_TRUE(s.IsActive());
}

TEST_F(TweenTest, RestartLoopRewindsTheSequenceAndRepeatsCallbacks) {
    auto& go = world.CreateObject("mover");
    // Each pass takes 2 s and goes from the origin along z to (0, 0, 4), then along x to (4, 0,
    // 4).
    Tween s = Tweens::Sequence();
    s.AppendCallback(Note("start"))
        .Append(Tweens::LocalMove(go.transform(), {0, 0, 4}, 1))
        .Append(Tweens::LocalMove(go.transform(), {4, 0, 4}, 1))
        .SetLoops(2);
    // Half a second into the second pass. The object must be back at the origin first; starting
    // from the end of the first pass would leave z at 4 instead of 2.
    Run(2.5f);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "start"}));
    EXPECT_NEAR(go.transform().localPosition().z, 2.0f, 1e-3) << "second pass starts from the first part's start";
    EXPECT_NEAR(go.transform().localPosition().x, 0.0f, 1e-3);
    // Reaches 4 s, the end of the second pass.
    Run(1.5f);
    EXPECT_NEAR(go.transform().localPosition().x, 4.0f, 1e-4);
}

TEST_F(TweenTest, IncrementalSequenceKeepsGoing) {
    auto& go = world.CreateObject("stairs");
    Tween s = Tweens::Sequence();
    // Each loop starts where the previous one ended, so three loops of one unit climb to 3;
    // restarting would end at 1.
    s.Append(Tweens::MoveBy(go.transform(), {0, 1, 0}, 0.5f)).SetLoops(3, LoopType::Incremental);
    Run(1.5f);
    EXPECT_NEAR(go.transform().localPosition().y, 3.0f, 1e-4);
}

TEST_F(TweenTest, KillVersusComplete) {
    float a = 0, b = 0;
    Tween ta = Tweens::Value(0, 1, 1, [&](float v) { a = v; }).OnComplete(Note("a complete")).OnKill(Note("a killed"));
    Tween tb = Tweens::Value(0, 1, 1, [&](float v) { b = v; }).OnComplete(Note("b complete")).OnKill(Note("b killed"));
    Run(0.5f);
    ta.Kill();
    // Kill with true first jumps to the end and reports completion, then reports the kill, as the
    // log order below shows.
    tb.Kill(true);
    EXPECT_NEAR(a, 0.5f, 1e-4) << "a plain kill leaves the value where it is";
    EXPECT_FLOAT_EQ(b, 1.0f) << "kill with complete jumps to the end";
    EXPECT_EQ(log, (std::vector<std::string>{"a killed", "b complete", "b killed"}));
    EXPECT_FALSE(ta.IsActive());
    EXPECT_FALSE(tb.IsActive());
    // Long enough for the killed tween to have finished, had it still been running.
    Run(1.0f);
    EXPECT_NEAR(a, 0.5f, 1e-4);
}

TEST_F(TweenTest, CompleteFiresTheRestOfASequence) {
    Tween s = Tweens::Sequence();
    s.AppendCallback(Note("0")).AppendInterval(1).AppendCallback(Note("1")).OnComplete(Note("done"));
    // No time passes here: Complete has to fire the waiting callbacks by itself, in time order and
    // before the sequence's own.
    s.Complete();
    EXPECT_EQ(log, (std::vector<std::string>{"0", "1", "done"}));
}

TEST_F(TweenTest, NamedAndTargetKills) {
    int x = 0, y = 0, z = 0;
    // The returned handles are dropped on purpose. A tween goes on without one, as the one named
    // "other" shows below, and can still be reached by id or target.
    Tweens::Value(0, 1, 1, [&](float) { ++x; }).SetId("button.animation");
    Tweens::Value(0, 1, 1, [&](float) { ++y; }).SetId("other");
    // The address serves as the key that KillTarget looks for.
    Tweens::Value(0, 1, 1, [&](float) { ++z; }).SetTarget(&z);
    EXPECT_EQ(Tweens::Kill("button.animation"), 1);
    EXPECT_EQ(Tweens::KillTarget(&z), 1);
    EXPECT_FALSE(Tweens::IsTweening("button.animation"));
    EXPECT_TRUE(Tweens::IsTweening("other"));
    // The first and third were killed before any update, so their setters must not have run even
    // once.
    Run(0.1f);
    EXPECT_EQ(x, 0);
    EXPECT_GT(y, 0);
    EXPECT_EQ(z, 0);
}

TEST_F(TweenTest, UnscaledSequencesRunUnderTimeScaleZero) {
    float scaled = 0, unscaled = 0;
    Tween a = Tweens::Sequence();
    a.Append(Tweens::Value(0, 1, 1, [&](float v) { scaled = v; }));
    Tween b = Tweens::Sequence();
    // SetUpdate(true) moves this sequence, with the part inside it, to unscaled time; the other
    // one stays on game time.
    b.Append(Tweens::Value(0, 1, 1, [&](float v) { unscaled = v; })).SetUpdate(true);
    Run(0.5f, /*scaled=*/0.0f);
    EXPECT_EQ(scaled, 0.0f);
    EXPECT_NEAR(unscaled, 0.5f, 1e-4);
}

TEST_F(TweenTest, PauseDelayAndTimeScale) {
    float v = 0;
    // The time scale also speeds up the delay: 0.5 s of it passes in 0.25 s of real time.
    Tween t = Tweens::Value(0, 1, 1, [&](float x) { v = x; }).SetDelay(0.5f).SetTimeScale(2.0f);
    Run(0.25f);  // 0.5 s of tween time: only the delay
    EXPECT_EQ(v, 0.0f);
    Run(0.25f);  // 0.5 s more: half way
    EXPECT_NEAR(v, 0.5f, 1e-3);
    t.Pause();
    // At double speed this is enough to finish the tween, so the value stands still only because
    // of the pause.
    Run(1.0f);
    EXPECT_NEAR(v, 0.5f, 1e-3);
    t.Play();
    // 0.25 s at double speed covers the remaining half.
    Run(0.25f);
    EXPECT_FLOAT_EQ(v, 1.0f);
}

TEST_F(TweenTest, BlendableRelativeTweensAddUp) {
    auto& go = world.CreateObject("blend");
    Tweens::BlendableMoveBy(go.transform(), {2, 0, 0}, 1.0f);
    Tweens::BlendableMoveBy(go.transform(), {0, 4, 0}, 2.0f);
    Tweens::BlendableMoveBy(go.transform(), {1, 0, 0}, 0.5f).SetEase(Ease::OutQuad);
    // After 1 s both x moves are done, 2 + 1 = 3, and the 2 s move along y is half way, at 2. The
    // ease changes the path of the short move but not its total.
    Run(1.0f);
    EXPECT_NEAR(go.transform().localPosition().x, 3.0f, 1e-4);
    EXPECT_NEAR(go.transform().localPosition().y, 2.0f, 1e-4);
    // Code moving the object meanwhile is kept.
    go.transform().SetLocalPosition(go.transform().localPosition() + Vector3(0, 0, 5));
    // Blendable moves add their change to the current position instead of writing an absolute one,
    // which is why the 5 along z survives.
    Run(1.0f);
    EXPECT_NEAR(go.transform().localPosition().x, 3.0f, 1e-4);
    EXPECT_NEAR(go.transform().localPosition().y, 4.0f, 1e-4);
    EXPECT_NEAR(go.transform().localPosition().z, 5.0f, 1e-4);
}

TEST_F(TweenTest, RotationsShortestWayAndByAmount) {
    auto& a = world.CreateObject("a");
    auto& b = world.CreateObject("b");
    a.transform().SetLocalEulerAngles({0, 350, 0});
    Tweens::LocalRotate(a.transform(), Vector3(0, 10, 0), 1.0f);
    // By amount, not by target: 720 degrees is the same orientation as 0, so taking the shortest
    // way would not turn at all.
    Tweens::LocalRotateBy(b.transform(), {0, 720, 0}, 1.0f);
    Run(0.5f);
    EXPECT_NEAR(a.transform().localEulerAngles().y, 0.0f, 1e-2) << "350 to 10 goes through 0, not 180";
    EXPECT_NEAR(b.transform().localEulerAngles().y, 0.0f, 1e-2);
    // At 0.625 s the turn has covered 0.625 * 720 = 450 degrees, which reads as 90.
    Run(0.125f);
    EXPECT_NEAR(b.transform().localEulerAngles().y, 90.0f, 1e-2) << "two full turns by the end";
}

TEST_F(TweenTest, EasesHitTheirEndsAndCurvesEase) {
    // Runs over the whole enum, so a new ease placed before Count is checked without a change
    // here. It must start at 0, end at 1 and have a name that parses back to itself.
    for (int i = 0; i < static_cast<int>(Ease::Count); ++i) {
        Ease e = static_cast<Ease>(i);
        EXPECT_NEAR(EaseValue(e, 0.0f), 0.0f, 1e-5) << EaseName(e);
        EXPECT_NEAR(EaseValue(e, 1.0f), 1.0f, 1e-5) << EaseName(e);
        Ease parsed;
        ASSERT_TRUE(TryParseEase(EaseName(e), parsed));
        EXPECT_EQ(parsed, e);
    }
    // InQuad squares the time, 0.5 * 0.5 = 0.25; OutQuad is its mirror image, 1 - 0.25 = 0.75.
    EXPECT_NEAR(EaseValue(Ease::InQuad, 0.5f), 0.25f, 1e-6);
    EXPECT_NEAR(EaseValue(Ease::OutQuad, 0.5f), 0.75f, 1e-6);
    EXPECT_LT(EaseValue(Ease::InBack, 0.2f), 0.0f) << "back overshoots";

    Curve curve = Curve::EaseInOut();
    float v = 0;
    Tweens::Value(0, 10, 1, [&](float x) { v = x; }).SetEase(&curve);
    Run(0.25f);
    EXPECT_NEAR(v, 10.0f * curve.Evaluate(0.25f), 1e-3);
    // A linear tween would be at 2.5 here. The slow start of the curve has to stay below that,
    // which shows that the curve is in use.
    EXPECT_LT(v, 2.5f);
}

TEST_F(TweenTest, CurveIsExactAtKeysAndSmoothBetween) {
    // The first two numbers of a key are its time and value, as the checks at 0, 0.5 and 1
    // confirm.
    Curve c({CurveKey(0, 0, 0, 2), CurveKey(0.5f, 1, 0, 0), CurveKey(1, 0.25f, -1, -1)});
    EXPECT_FLOAT_EQ(c.Evaluate(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 1.0f);
    EXPECT_FLOAT_EQ(c.Evaluate(1.0f), 0.25f);
    // Times outside the keys hold the nearest end value instead of running on along the slope.
    EXPECT_FLOAT_EQ(c.Evaluate(-3.0f), 0.0f);
    EXPECT_FLOAT_EQ(c.Evaluate(7.0f), 0.25f);
    // No jumps: neighbouring samples stay close.
    float prev = c.Evaluate(0);
    for (int i = 1; i <= 1000; ++i) {
        float v = c.Evaluate(float(i) / 1000.0f);
        // Samples are 0.001 apart, so the limit allows slopes up to about 10 and still catches a
        // jump at a key.
        EXPECT_LT(std::abs(v - prev), 0.01f);
        prev = v;
    }
}

TEST_F(TweenTest, HandlesToRecycledTweensAreHarmless) {
    float v = 0;
    Tween old = Tweens::Value(0, 1, 0.1f, [&](float x) { v = x; });
    Run(0.2f);
    EXPECT_FALSE(old.IsActive());
    float w = 0;
    Tween fresh = Tweens::Value(0, 1, 1, [&](float x) { w = x; });  // likely reuses the slot
    // The old handle must notice that its tween is over. If these calls reached the new one, the
    // kill would end it at 1 and the delay would hold it at 0, instead of the 0.5 expected below.
    old.Kill(true);
    old.SetDelay(100);
    Run(0.5f);
    EXPECT_TRUE(fresh.IsActive());
    EXPECT_NEAR(w, 0.5f, 1e-3);
}

TEST_F(TweenTest, ZeroDurationTweenAppliesAtOnce) {
    float v = 0;
    Tweens::Value(0, 3, 0.0f, [&](float x) { v = x; }).OnComplete(Note("done"));
    // A single update has to write the end value and report completion, although there is no
    // duration to divide the time by.
    Step(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(v, 3.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"done"}));
}

TEST_F(TweenTest, CallbacksMayKillAndCreateTweens) {
    Tween s = Tweens::Sequence();
    Tween other = Tweens::Value(0, 1, 5, [](float) {});
    // Runs in the middle of an update and changes what is being updated: it kills another tween,
    // adds a new one and ends its own sequence.
    s.AppendCallback([&] {
        other.Kill();
        Tweens::DelayedCall(0.1f, Note("spawned"));
        s.Kill();
    });
    // Due at the same time 0 as the callback above, so it is left out only if the sequence checks
    // after each callback whether it has been killed.
    s.AppendCallback(Note("never"));
    Run(0.5f);
    EXPECT_EQ(log, (std::vector<std::string>{"spawned"}));
    EXPECT_FALSE(other.IsActive());
}

TEST_F(TweenTest, ShakeEndsWhereItStarted) {
    auto& go = world.CreateObject("cam");
    go.transform().SetLocalPosition({1, 2, 3});
    // One after another, so later shakes take a node an earlier one left with fewer
    // (then more) points than they need.
    const struct {
        float duration;
        int vibrato;
    } shakes[] = {{0.5f, 20}, {0.2f, 10}, {1.5f, 30}};
    for (const auto& shake : shakes) {
        Tweens::ShakePosition(go.transform(), shake.duration, {1, 1, 0}, shake.vibrato);
        // Half way through, the object must be away from its place; otherwise the check at the end
        // would also pass without any shaking.
        Run(shake.duration * 0.5f);
        EXPECT_GT(math::Distance(go.transform().localPosition(), {1, 2, 3}), 1e-3f) << shake.duration;
        // Runs well past the end. Every shake has to return to (1, 2, 3), since the next one
        // starts from where this one left the object.
        Run(shake.duration);
        EXPECT_NEAR(math::Distance(go.transform().localPosition(), {1, 2, 3}), 0.0f, 1e-5) << shake.duration;
    }
}

}  // namespace

namespace {
TEST_F(TweenTest, ATweenKilledBetweenFramesIsNotReusedWhileStillListed) {
    float a = 0, b = 0;
    Tween first = Tweens::Value(0, 1, 1, [&](float v) { a = v; });
    Step(0.25f);
    first.Kill();
    // Made before the next update: must not take the killed tween's slot while that
    // slot is still in the running list, or it would step twice a frame.
    [[maybe_unused]] Tween second = Tweens::Value(0, 1, 1, [&](float v) { b = v; });
    Step(0.25f);
    // One step of 0.25 s. Being listed twice would give 0.5 here, while the killed tween keeps the
    // 0.25 from its single step.
    EXPECT_NEAR(b, 0.25f, 1e-5);
    EXPECT_NEAR(a, 0.25f, 1e-5);
}
}  // namespace

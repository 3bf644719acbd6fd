// The 2D skeleton runtime: queued animations, events and completions once per pass,
// time scales, skins, setup pose and the posed quads handed to the UI.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/AnimationState.hpp"
#include "engine/anim/Skeleton.hpp"
#include "engine/core/Log.hpp"

using namespace engine;

namespace {

// Parses small skeletons written as YAML in the code, plays them with hand-picked time steps and
// checks the callbacks, poses and quads that result. One SkeletonData serves both the
// AnimationState, which keeps track time, and the Skeleton, which holds the pose. Update moves
// time and raises callbacks, Apply writes the animated values into bones and slots, and
// UpdateWorldTransform then brings the quads up to date, so tests call them in that order before
// reading quads. The lengths and key times in this text (wave 1 s, grab 0.5 s) are the source of
// the numbers expected below, and changing them shifts those results.
const char* kSkeleton = R"(
name: test
bones:
  - {name: root}
  - {name: arm, parent: root, position: [10, 0]}
slots:
  - {name: body, bone: root, attachment: body}
  - {name: hand, bone: arm, attachment: open}
skins:
  default:
    body: {body: {sprite: body.plain, size: [20, 40]}}
    hand:
      open: {sprite: hand.open, size: [4, 2], position: [2, 0]}
      fist: {sprite: hand.fist, size: [3, 3]}
  gold:
    body: {body: {sprite: body.gold, size: [20, 40]}}
events:
  - {name: pop, text: hello}
  - {name: tick}
animations:
  wave:
    duration: 1
    bones:
      arm: {rotate: [[0, 0], [1, 90]]}
    events:
      - {time: 0.5, name: pop}
      - {time: 0, name: tick}
  grab:
    duration: 0.5
    bones:
      arm: {translate: [[0, 0, 0], [0.5, 0, 5]]}
    slots:
      hand: {attachment: [[0.25, fist]]}
    events:
      - {time: 0.25, name: pop, text: grabbed}
  hide:
    slots:
      hand: {attachment: [[0, null]]}
)";

// Parses afresh on every call. A test that needs both a state and a skeleton calls it once and
// gives the same data to both.
std::shared_ptr<const SkeletonData> Data() { return SkeletonData::Parse(kSkeleton, "test.skeleton.yaml"); }

// Records every callback in order, as "kind:animation[:text]".
struct Recorder {
    std::vector<std::string> log;
    // Takes over the handlers of the state as a whole, not those of single entries. The lambdas
    // hold this, so the recorder must stay where it is for as long as the state raises callbacks.
    void Attach(AnimationState& s) {
        s.onStart = [this](TrackEntry& e) { log.push_back("start:" + e.animation->name); };
        s.onEnd = [this](TrackEntry& e) { log.push_back("end:" + e.animation->name); };
        s.onComplete = [this](TrackEntry& e) { log.push_back("complete:" + e.animation->name); };
        s.onEvent = [this](TrackEntry& e, const SkeletonEvent& ev) {
            // Logs the text of the event, not its name: pop shows as "hello" in wave and as
            // "grabbed" in grab, whose key overrides it. An event with no text of its own, such as
            // tick, is expected to show its name.
            log.push_back("event:" + e.animation->name + ":" + std::string(ev.text));
        };
    }
    int Count(const std::string& what) const {
        int n = 0;
        // Each comparison adds 0 or 1, and only a whole entry matches, never a part of one.
        for (auto& l : log) n += l == what;
        return n;
    }
};

TEST(AnimationState, QueuedAnimationsFollowEachOther) {
    AnimationState state(Data());
    Recorder rec;
    rec.Attach(state);
    state.SetAnimation(0, "wave", false);
    state.AddAnimation(0, "grab", false);
    // The last argument is a delay counted from the end of the entry before. Grab runs from 1.0 to
    // 1.5, so this wave starts at 1.7 and has played 0.1 s when the steps add up to 1.8.
    state.AddAnimation(0, "wave", true, 0.2f);
    state.Update(0.6f);
    EXPECT_EQ(state.GetCurrent(0)->animation->name, "wave");
    // The steps reach 1.1, and the 0.1 s beyond the end of wave is handed to grab instead of being
    // lost.
    state.Update(0.5f);  // wave ends at 1.0; grab has played 0.1
    ASSERT_EQ(state.GetCurrent(0)->animation->name, "grab");
    EXPECT_NEAR(state.GetCurrent(0)->trackTime, 0.1f, 1e-5f);
    state.Update(0.5f);  // grab ends at 0.5, then 0.2 s of delay, then wave plays 0.1 s... not yet
    EXPECT_EQ(state.GetCurrent(0)->animation->name, "grab");
    state.Update(0.2f);
    ASSERT_EQ(state.GetCurrent(0)->animation->name, "wave");
    EXPECT_NEAR(state.GetCurrent(0)->trackTime, 0.1f, 1e-4f);
    EXPECT_TRUE(state.GetCurrent(0)->loop);
    // The order matters as much as the content: an entry completes, then ends, and only then does
    // the next one start. A key at time 0 fires right after the start.
    const std::vector<std::string> expected = {
        "start:wave", "event:wave:tick", "event:wave:hello", "complete:wave", "end:wave", "start:grab",
        "event:grab:grabbed", "complete:grab", "end:grab", "start:wave", "event:wave:tick"};
    EXPECT_EQ(rec.log, expected);
}

TEST(AnimationState, QueueAfterALoopWaitsForTheEndOfThePass) {
    AnimationState state(Data());
    state.SetAnimation(0, "wave", true);
    // At 2.3 the loop is in its third pass, which ends at 3.0. At 2.9 wave must still play, and at
    // 3.1 grab has had 0.1 s.
    state.Update(2.3f);
    state.AddAnimation(0, "grab", false);
    state.Update(0.6f);
    EXPECT_EQ(state.GetCurrent(0)->animation->name, "wave");
    state.Update(0.2f);
    ASSERT_EQ(state.GetCurrent(0)->animation->name, "grab");
    EXPECT_NEAR(state.GetCurrent(0)->trackTime, 0.1f, 1e-4f);
}

TEST(AnimationState, EventsAndCompletionFireOncePerPassWhateverTheStep) {
    // The steps include 0.7, which does not divide a pass evenly, and 3.0, which crosses several
    // passes in one Update, so each pass crossed has to raise its own callbacks.
    for (float step : {0.05f, 0.1f, 0.25f, 0.5f, 0.7f, 1.0f, 3.0f}) {
        AnimationState state(Data());
        Recorder rec;
        rec.Attach(state);
        state.SetAnimation(0, "wave", true);
        float played = 0;
        // 3.05 s: three whole passes, and the time 3.0 itself is safely crossed.
        while (played < 3.05f - 1e-4f) {
            // The last step is cut to land on 3.05: with 0.7, four steps reach 2.8 and the fifth
            // is 0.25. The small margin in the loop condition keeps rounding in the sum from
            // adding a tiny extra step.
            float d = std::min(step, 3.05f - played);
            state.Update(d);
            played += d;
        }
        // The key at 0.5 is met at 0.5, 1.5 and 2.5; the next would be at 3.5, after the end.
        EXPECT_EQ(rec.Count("event:wave:hello"), 3) << "step " << step;
        EXPECT_EQ(rec.Count("complete:wave"), 3) << "step " << step;
        // The key at 0 fires at the start of each pass: 0, 1, 2 and 3.
        EXPECT_EQ(rec.Count("event:wave:tick"), 4) << "step " << step;
    }
}

TEST(AnimationState, NonLoopingEntryCompletesOnceAndHoldsItsLastPose) {
    auto data = Data();
    AnimationState state(data);
    Skeleton skeleton(data);
    Recorder rec;
    rec.Attach(state);
    state.SetAnimation(0, "wave", false);
    // Three seconds, three times the length of wave, so a completion repeated on every pass would
    // show in the count.
    for (int i = 0; i < 30; ++i) state.Update(0.1f);
    EXPECT_EQ(rec.Count("complete:wave"), 1);
    EXPECT_EQ(rec.Count("event:wave:hello"), 1);
    state.Apply(skeleton);
    // Bone 1 is arm, the second in the list, and 90 is its last rotation key.
    EXPECT_FLOAT_EQ(skeleton.bones()[1].rotation, 90.0f);
}

TEST(AnimationState, PerEntryListenersAndReplacingFromACompletionAreSafe) {
    AnimationState state(Data());
    int completions = 0;
    std::string seen;
    TrackEntry* e = state.SetAnimation(0, "grab", false);
    e->onEvent = [&](TrackEntry&, const SkeletonEvent& ev) { seen = std::string(ev.text); };
    // Replaces the entry on the track while Update is still dealing with it. From here on the test
    // goes through GetCurrent and no longer uses e.
    e->onComplete = [&](TrackEntry&) {
        ++completions;
        state.SetAnimation(0, "wave", true);  // as a completion action would
    };
    state.Update(0.3f);
    EXPECT_EQ(seen, "grabbed");
    state.Update(0.3f);
    EXPECT_EQ(completions, 1);
    ASSERT_NE(state.GetCurrent(0), nullptr);
    EXPECT_EQ(state.GetCurrent(0)->animation->name, "wave");
    state.Update(0.3f);
    // 0.3 and not 0.4: the step that completed grab ran 0.1 s past its end, and an entry set from
    // the callback does not receive that rest, unlike a queued one.
    EXPECT_NEAR(state.GetCurrent(0)->trackTime, 0.3f, 1e-5f);
}

TEST(AnimationState, TimeScalesClearAndUnknownNames) {
    AnimationState state(Data());
    Recorder rec;
    rec.Attach(state);
    TrackEntry* e = state.SetAnimation(0, "wave", true);
    e->timeScale = 0;  // paused
    state.Update(1.0f);
    EXPECT_FLOAT_EQ(e->trackTime, 0.0f);
    e->timeScale = 2;
    state.Update(0.25f);
    EXPECT_FLOAT_EQ(e->trackTime, 0.5f);
    // The two scales multiply: 0.5 s times 0.5 for the state times 2 for the entry adds 0.5, which
    // takes the track from 0.5 to 1.0.
    state.timeScale = 0.5f;
    state.Update(0.5f);
    EXPECT_FLOAT_EQ(e->trackTime, 1.0f);
    state.ClearTracks();
    EXPECT_EQ(state.GetCurrent(0), nullptr);
    // Clearing raises the end callback too, even for a loop that was cut off.
    EXPECT_EQ(rec.log.back(), "end:wave");
    LogCapture log;
    // An unknown name gives a null entry and a warning, so callers must check the result before
    // setting anything on it.
    EXPECT_EQ(state.SetAnimation(0, "dance", true), nullptr);
    EXPECT_TRUE(log.Contains("dance"));
}

TEST(Skeleton, HigherTracksApplyOverLowerOnes) {
    auto data = Data();
    AnimationState state(data);
    Skeleton skeleton(data);
    state.SetAnimation(0, "grab", true);
    state.SetAnimation(1, "hide", false);
    // At 0.3 grab has passed its fist key at 0.25 and moved the arm by 5 * 0.3 / 0.5 = 3. Hide has
    // no bone keys, so on track 1 it changes the slot and leaves that movement alone.
    state.Update(0.3f);
    state.Apply(skeleton);
    EXPECT_EQ(skeleton.slots()[1].attachment, "");  // track 1 hid the hand grab showed
    EXPECT_NEAR(skeleton.bones()[1].position.y, 3.0f, 1e-4f);
}

TEST(Skeleton, SetupPoseAfterResetAndSkins) {
    auto data = Data();
    AnimationState state(data);
    Skeleton skeleton(data);
    state.SetAnimation(0, "grab", false);
    state.Update(0.4f);
    state.Apply(skeleton);
    skeleton.UpdateWorldTransform();
    EXPECT_EQ(skeleton.slots()[1].attachment, "fist");
    // The translate keys add to the setup position: 0.4 of 0.5 s gives 4 in y.
    EXPECT_NEAR(skeleton.bones()[1].position.y, 4.0f, 1e-4f);

    // What a reset does: stop everything, back to the setup pose.
    state.ClearTracks();
    skeleton.SetToSetupPose();
    skeleton.UpdateWorldTransform();
    EXPECT_EQ(skeleton.slots()[1].attachment, "open");
    EXPECT_EQ(skeleton.bones()[1].position, Vector2(10, 0));
    ASSERT_EQ(skeleton.quads().size(), 2u);
    EXPECT_EQ(skeleton.quads()[0].sprite, "body.plain");

    EXPECT_TRUE(skeleton.SetSkin("gold"));
    // A change of skin reaches the quads through this call, so it has to come before they are
    // read.
    skeleton.UpdateWorldTransform();
    EXPECT_EQ(skeleton.quads()[0].sprite, "body.gold");
    EXPECT_EQ(skeleton.quads()[1].sprite, "hand.open");  // not in gold: the default skin's
    LogCapture log;
    EXPECT_FALSE(skeleton.SetSkin("silver"));
    EXPECT_TRUE(log.Contains("silver"));
}

TEST(Skeleton, QuadsFollowTheBoneChainInWorldSpace) {
    auto data = Data();
    AnimationState state(data);
    Skeleton skeleton(data);
    skeleton.position = {100, 50};
    state.SetAnimation(0, "wave", false);
    state.Update(1.0f);  // arm turned 90 degrees counter-clockwise
    state.Apply(skeleton);
    // Set after Apply, directly on the bone, and before the world transforms are worked out, so
    // that the arm inherits it.
    skeleton.bones()[0].rotation = 90;  // and the root as well: arm points along -x
    skeleton.UpdateWorldTransform();
    const SkeletonQuad& hand = skeleton.quads()[1];
    EXPECT_EQ(hand.drawOrder, 1);
    // Arm origin: root at (100, 50), arm offset (10, 0) turned 90 -> (100, 60). The
    // attachment sits 2 along the arm's x, which now points along -x (180 in total).
    Vector2 centre = hand.transform.Apply({0, 0});
    EXPECT_NEAR(centre.x, 98.0f, 1e-4f);
    EXPECT_NEAR(centre.y, 60.0f, 1e-4f);
    // Width 4 now runs along x (flipped), height 2 along y.
    EXPECT_NEAR(hand.corners[0].x, 100.0f, 1e-4f);
    // The half turn flips both signs: corner 0, at (-2, -1) from the centre, lands at (98 + 2, 60
    // + 1), and corner 2, opposite it, at (96, 59).
    EXPECT_NEAR(hand.corners[0].y, 61.0f, 1e-4f);
    EXPECT_NEAR(hand.corners[2].x, 96.0f, 1e-4f);
    EXPECT_NEAR(hand.corners[2].y, 59.0f, 1e-4f);
}

TEST(SkeletonData, BadEntriesWarnAndAreSkipped) {
    LogCapture log;
    auto data = SkeletonData::Parse(R"(
bones:
  - {name: root}
  - {name: tail, parent: nowhere}
slots:
  - {name: s, bone: root}
animations:
  a:
    bones:
      ghost: {rotate: [[0, 1]]}
      root: {spin: [[0, 1]], rotate: [[0, 1], [0.5]]}
    events: [{time: 0.1, name: boom}]
)",
                                    "bad.skeleton.yaml");
    EXPECT_EQ(data->bones.size(), 1u);
    ASSERT_EQ(data->animations.size(), 1u);
    EXPECT_EQ(data->animations[0].timelines.size(), 1u);
    EXPECT_EQ(log.Count(), 5) << log.Text();
    EXPECT_TRUE(log.Contains("bad.skeleton.yaml:4"));
    EXPECT_TRUE(log.Contains("boom"));
}

}  // namespace

namespace {

TEST(SkeletonData, AuthoredSkeletonsLoadCleanly) {
    LogCapture log;
    auto data = SkeletonData::Load(std::string(LEAPLINE_TEST_ASSETS_DIR) + "/Skeletons/rate.hint.yaml");
    EXPECT_EQ(log.Count(), 0) << log.Text();
    ASSERT_NE(data->FindAnimation("Idle"), nullptr);
    AnimationState state(data);
    Skeleton skeleton(data);
    int taps = 0;
    state.onEvent = [&](TrackEntry&, const SkeletonEvent& e) { taps += e.text == "Press"; };
    state.SetAnimation(0, "Idle", true);
    // 96 steps of 1/60 s make 1.6 s. A change to the length of Idle in the YAML needs a new count
    // here.
    for (int i = 0; i < 96; ++i) state.Update(1.0f / 60.0f);  // one whole loop
    EXPECT_EQ(taps, 1);
    state.Apply(skeleton);
    skeleton.UpdateWorldTransform();
    EXPECT_EQ(skeleton.quads().size(), 2u);
}

}  // namespace

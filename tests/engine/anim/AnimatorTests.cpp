// The animator's state machine: parameters, conditions, triggers, Play, cross-fades,
// layers and the module that steps it in the frame.
#include <gtest/gtest.h>

#include <map>

#include "engine/anim/Animator.hpp"
#include "engine/anim/AnimatorSystem.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"

using namespace engine;

namespace {

// Clips that make the blend visible in one number: the bone's local x.
const std::map<std::string, std::string> kClips = {
    {"ramp",
     "name: ramp\nlength: 1\nloop: true\ninterpolation: linear\n"
     "bones: {Bone: {position: [[0, 0, 0, 0], [1, 1, 0, 0]]}}\n"},
    {"zero", "name: zero\nlength: 1\nloop: true\nbones: {Bone: {position: [[0, 0, 0, 0]]}}\n"},
    {"ten", "name: ten\nlength: 1\nloop: true\nbones: {Bone: {position: [[0, 10, 0, 0]]}}\n"},
    {"once", "name: once\nlength: 1\nloop: false\nbones: {Bone: {position: [[0, 5, 0, 0]]}}\n"},
    {"lift", "name: lift\nlength: 1\nloop: true\nbones: {Bone: {position: [[0, 0, 2, 0]]}}\n"},
};

// The callback turns each clip name in the YAML into a clip parsed from kClips. An unknown name
// throws, so a typing error in a test controller stops the test instead of leaving a state without
// motion. Clips are parsed anew on each call, so two controllers share none.
std::shared_ptr<const AnimatorController> MakeController(const std::string& yaml) {
    return AnimatorController::Parse(yaml, "test.controller.yaml", [](const std::string& name) {
        auto it = kClips.find(name);
        if (it == kClips.end()) throw std::runtime_error("no clip " + name);
        return std::shared_ptr<const AnimationClip>(AnimationClip::Parse(it->second, name + ".anim.yaml"));
    });
}

// A is the hub, and its transitions are tried in the order listed. D is entered above 0.5 but left
// only below 0.2, so an amount between the two keeps whichever state is current. B needs both flag
// and a low amount to leave, which makes it a resting place for the trigger tests. Only E to A
// takes time to fade.
const char* kStateMachine = R"(
name: test
parameters:
  - {name: go, type: trigger}
  - {name: flag, type: bool}
  - {name: amount, type: float}
  - {name: count, type: int}
  - {name: pace, type: float, default: 1}
layers:
  - name: Base
    default: A
    states:
      - name: A
        clip: zero
        transitions:
          - {to: B, duration: 0, conditions: [go]}
          - {to: C, duration: 0, conditions: [[flag, If]]}
          - {to: D, duration: 0, conditions: [[amount, Greater, 0.5]]}
          - {to: E, duration: 0, conditions: [[count, Equals, 3]]}
      - name: B
        clip: ten
        transitions:
          - {to: A, duration: 0, conditions: [[flag, If], [amount, Less, -1]]}
      - name: C
        clip: ten
        transitions:
          - {to: A, duration: 0, conditions: [[flag, IfNot]]}
      - name: D
        clip: ramp
        speedParameter: pace
        transitions:
          - {to: A, duration: 0, conditions: [[amount, Less, 0.2]]}
      - name: E
        clip: once
        transitions:
          - {to: A, duration: 0.5, exitTime: 1}
          - {to: B, duration: 0, conditions: [[count, NotEqual, 3]]}
)";

// Googletest builds a new fixture for each test, so parameters, triggers and play times never
// carry over from one test to the next. The pointers own nothing and are good only while `world`
// lives.
class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = &world.CreateObject("Figure");
        // The bone's name has to match the one in the clips, and it sits under the object that
        // carries the animator.
        bone = &world.CreateObject("Bone", &root->transform());
        animator = &root->AddComponent<Animator>(MakeController(kStateMachine));
    }
    bool In(const char* state, int layer = 0) const { return animator->GetCurrentStateInfo(layer).IsName(state); }
    // Reads the bone itself, so it shows the pose of the last Update. After a Play, call Update
    // first, with 0 if time must not move.
    float X() const { return bone->transform().localPosition().x; }

    World world;
    GameObject* root = nullptr;
    GameObject* bone = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, TriggerIsConsumedByTheTransitionItFires) {
    animator->SetTrigger("go");
    animator->Update(0.1f);
    EXPECT_TRUE(In("B"));
    // Back in A, the only state that listens for go. A trigger left set would send the next Update
    // to B again.
    animator->Play("A", 0, 0);
    animator->Update(0.1f);
    EXPECT_TRUE(In("A")) << "the trigger fired once and must not fire again";
}

TEST_F(AnimatorTest, UnusedTriggerWaitsUntilATransitionTakesIt) {
    animator->Play("C", 0, 0);
    // C leaves when flag is off, so flag has to be on to hold it there while the trigger waits.
    animator->SetBool("flag", true);
    animator->SetTrigger("go");  // C has no transition on it
    animator->Update(0.1f);
    EXPECT_TRUE(In("C"));
    animator->SetBool("flag", false);
    animator->Update(0.1f);  // back to A; the trigger is still set
    EXPECT_TRUE(In("A"));
    // An Update takes one instant transition at most: the last one stopped in A although go was
    // already waiting, and this one goes on to B.
    animator->Update(0.1f);
    EXPECT_TRUE(In("B"));
    animator->ResetTrigger("go");
    animator->Play("A", 0, 0);
    animator->Update(0.1f);
    EXPECT_TRUE(In("A"));
}

TEST_F(AnimatorTest, ResetTriggerCancelsIt) {
    animator->SetTrigger("go");
    animator->ResetTrigger("go");
    animator->Update(0.1f);
    EXPECT_TRUE(In("A"));
}

TEST_F(AnimatorTest, BoolFloatAndIntConditionsDriveTransitions) {
    struct Case {
        const char* name;
        bool flag;
        float amount;
        int count;
        const char* expected;
    };
    // 0.5 has an exact float form, so the threshold case really compares equal values. In the last
    // case both C and D match, and C wins because A lists it first.
    const Case cases[] = {
        {"nothing set", false, 0.0f, 0, "A"},
        {"bool true", true, 0.0f, 0, "C"},
        {"float above threshold", false, 0.6f, 0, "D"},
        {"float at threshold is not greater", false, 0.5f, 0, "A"},
        {"int equals", false, 0.0f, 3, "E"},
        {"int differs", false, 0.0f, 2, "A"},
        {"first matching transition wins", true, 0.9f, 0, "C"},
    };
    for (const auto& c : cases) {
        // Every case starts from A and sets all three parameters, so the order of the cases does
        // not matter. Without the Play, the float case would start in C, left there by the case
        // before it, and go to A instead of D.
        animator->Play("A", 0, 0);
        animator->SetBool("flag", c.flag);
        animator->SetFloat("amount", c.amount);
        animator->SetInteger("count", c.count);
        animator->Update(0.05f);
        EXPECT_TRUE(In(c.expected)) << c.name;
    }
}

TEST_F(AnimatorTest, ConditionsReleaseTheStateAgain) {
    animator->SetBool("flag", true);
    animator->Update(0.05f);
    ASSERT_TRUE(In("C"));
    // Unlike a trigger, a bool is not used up by the transition it fires, so C still finds flag on
    // and stays.
    animator->Update(0.05f);
    EXPECT_TRUE(In("C"));
    animator->SetBool("flag", false);
    animator->Update(0.05f);
    EXPECT_TRUE(In("A"));

    animator->SetFloat("amount", 1);
    animator->Update(0.05f);
    ASSERT_TRUE(In("D"));
    animator->SetFloat("amount", 0.3f);  // between the two thresholds: stays
    animator->Update(0.05f);
    EXPECT_TRUE(In("D"));
    animator->SetFloat("amount", 0.1f);
    animator->Update(0.05f);
    EXPECT_TRUE(In("A"));
}

TEST_F(AnimatorTest, AllConditionsOfATransitionMustHold) {
    animator->Play("B", 0, 0);
    animator->SetBool("flag", true);
    // amount is still 0 here, which is not below -1, so flag alone must not open the way.
    animator->Update(0.05f);
    EXPECT_TRUE(In("B"));
    animator->SetFloat("amount", -2);
    animator->Update(0.05f);
    EXPECT_TRUE(In("A"));
}

TEST_F(AnimatorTest, PlayFromTheStartRestartsTheState) {
    animator->SetFloat("amount", 1);
    animator->Update(0.01f);
    ASSERT_TRUE(In("D"));
    // The ramp clip lasts one second and moves x from 0 to 1, so seconds, normalized time and x
    // are the same number. Seven steps give 0.7 and not 0.71, because the 0.01 step that entered D
    // does not count towards D's own time.
    for (int i = 0; i < 7; ++i) animator->Update(0.1f);
    EXPECT_NEAR(animator->GetCurrentStateInfo().normalizedTime, 0.7f, 1e-4f);
    EXPECT_NEAR(X(), 0.7f, 1e-4f);

    animator->Play("D", 0, 0);
    // Checked before any Update: Play changes the state's time at once, while the bone moves only
    // with the next Update.
    EXPECT_NEAR(animator->GetCurrentStateInfo().normalizedTime, 0.0f, 1e-6f);
    animator->Update(0.1f);
    EXPECT_NEAR(animator->GetCurrentStateInfo().normalizedTime, 0.1f, 1e-4f);
    EXPECT_NEAR(X(), 0.1f, 1e-4f);

    // Without a time, playing the state that already plays keeps its time.
    animator->Play("D");
    animator->Update(0.1f);
    EXPECT_NEAR(animator->GetCurrentStateInfo().normalizedTime, 0.2f, 1e-4f);
    // A time given starts there.
    animator->Play("D", 0, 0.5f);
    animator->Update(0.0f);
    EXPECT_NEAR(X(), 0.5f, 1e-4f);
}

TEST_F(AnimatorTest, SpeedParameterAndAnimatorSpeedScaleTime) {
    animator->SetFloat("amount", 1);
    // A step of 0 still evaluates conditions, so D is entered with its time at 0 and the sums
    // below start clean.
    animator->Update(0);
    ASSERT_TRUE(In("D"));
    animator->SetFloat("pace", 2);
    // 0.1 s at pace 2 moves the state by 0.2. With the animator's speed at 0.5 as well, the next
    // 0.1 s adds 0.1 * 2 * 0.5 = 0.1, which gives 0.3.
    animator->Update(0.1f);
    EXPECT_NEAR(animator->GetCurrentStateInfo().normalizedTime, 0.2f, 1e-5f);
    EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo().speed, 2.0f);
    animator->SetSpeed(0.5f);
    animator->Update(0.1f);
    EXPECT_NEAR(animator->GetCurrentStateInfo().normalizedTime, 0.3f, 1e-5f);
}

TEST_F(AnimatorTest, CrossFadeBlendsByElapsedTime) {
    animator->Update(0);
    // No parameter is set, so neither A nor B has a transition of its own that could disturb the
    // fade. The steps 0.25, 0.5 and 0.25 add up to its full length of 1.
    animator->CrossFade("B", 1.0f);
    animator->Update(0.25f);
    EXPECT_TRUE(animator->IsInTransition());
    EXPECT_TRUE(animator->GetNextStateInfo().IsName("B"));
    EXPECT_NEAR(animator->GetAnimatorTransitionInfo().normalizedTime, 0.25f, 1e-5f);
    EXPECT_NEAR(X(), 2.5f, 1e-4f);  // zero -> ten, a quarter of the way
    animator->Update(0.5f);
    EXPECT_NEAR(X(), 7.5f, 1e-4f);
    animator->Update(0.25f);
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_TRUE(In("B"));
    EXPECT_NEAR(X(), 10.0f, 1e-4f);
}

TEST_F(AnimatorTest, ExitTimeTransitionWaitsForTheClipAndFades) {
    animator->SetInteger("count", 3);
    animator->Update(0);
    ASSERT_TRUE(In("E"));
    // At 0.9 the exit time of 1 is not reached, and the other way out, to B, is shut while count
    // is 3.
    animator->Update(0.9f);
    EXPECT_TRUE(In("E"));
    EXPECT_FALSE(animator->IsInTransition());
    animator->Update(0.2f);  // passes 1.0: fades to A over 0.5 s
    EXPECT_TRUE(animator->IsInTransition());
    // This also makes E's condition for going to B true, yet the test ends in A: a running fade is
    // not broken off by the state it leaves.
    animator->SetInteger("count", 0);  // so A does not go straight back
    // The fade counts from the Update after the one that began it: 0.25 of 0.5 s is half, so x is
    // 2.5. If the 0.1 past the clip's end were counted, x would be 1.5.
    animator->Update(0.25f);
    EXPECT_NEAR(X(), 2.5f, 1e-4f);  // once (5) -> zero, half way
    animator->Update(0.3f);
    EXPECT_TRUE(In("A"));
}

TEST_F(AnimatorTest, UnknownNamesWarnOnceAndChangeNothing) {
    // Made after SetUp has built the animator, so only messages from the calls below are counted.
    LogCapture log;
    animator->SetFloat("missing", 1);
    animator->SetFloat("missing", 2);
    animator->SetFloat("flag", 1);  // a bool, not a float
    animator->Play("Nowhere", 0, 0);
    // The two calls with "missing" give one warning, the wrong type gives the second and the
    // unknown state the third.
    EXPECT_EQ(log.Count(), 3) << log.Text();
    EXPECT_TRUE(log.Contains("Figure"));
    animator->Update(0.1f);
    // Had the float been written into flag, the animator would now be in C.
    EXPECT_TRUE(In("A"));
}

// No layer names a default, so each starts in its first state: Idle, Lift and Ramp. Run exists in
// two layers so that one Play can reach both, and Extra has no effect until a test raises its
// weight.
const char* kLayers = R"(
name: layers
parameters:
  - {name: go, type: trigger}
  - {name: flag, type: bool}
layers:
  - name: Base
    states:
      - {name: Idle, clip: zero}
      - {name: Run, clip: ten}
    anyState:
      - {to: Run, duration: 0, conditions: [go]}
  - name: Upper
    weight: 0.5
    states:
      - {name: Lift, clip: lift}
      - {name: Run, clip: ten}
  - name: Extra
    blending: additive
    weight: 0
    states:
      - {name: Ramp, clip: ramp}
)";

TEST(AnimatorLayers, OverrideLayerBlendsByWeightOnlyWhatItAnimates) {
    World world;
    auto& root = world.CreateObject("Figure");
    auto& bone = world.CreateObject("Bone", &root.transform());
    auto& animator = root.AddComponent<Animator>(MakeController(kLayers));
    animator.Update(0);
    // Base puts y at 0 (rest) and x at 0; Upper lifts y to 2 and x to 0 at half weight.
    EXPECT_NEAR(bone.transform().localPosition().y, 1.0f, 1e-5f);
    animator.SetLayerWeight(1, 1);
    animator.Update(0);
    EXPECT_NEAR(bone.transform().localPosition().y, 2.0f, 1e-5f);
    animator.SetLayerWeight(1, 0);
    // y returns to 0 although the last Update left the bone at 2, so blending starts from the base
    // pose each time and not from where the bone stands.
    animator.Update(0);
    EXPECT_NEAR(bone.transform().localPosition().y, 0.0f, 1e-5f);
    // Play on every layer that has the state.
    animator.SetLayerWeight(1, 0.5f);
    // Layer -1 means every layer that knows the name. Both then give x = 10, and any weight
    // between them keeps 10; with Upper still in Lift, x would be 5.
    animator.Play("Run", -1, 0);
    animator.Update(0);
    EXPECT_TRUE(animator.GetCurrentStateInfo(0).IsName("Run"));
    EXPECT_TRUE(animator.GetCurrentStateInfo(1).IsName("Run"));
    EXPECT_NEAR(bone.transform().localPosition().x, 10.0f, 1e-4f);
}

TEST(AnimatorLayers, AdditiveLayerAddsTheClipsChangeFromItsFirstFrame) {
    World world;
    auto& root = world.CreateObject("Figure");
    auto& bone = world.CreateObject("Bone", &root.transform());
    auto& animator = root.AddComponent<Animator>(MakeController(kLayers));
    animator.SetLayerWeight(1, 0);
    animator.Play("Run", 0, 0);
    animator.SetLayerWeight(2, 1);
    // Ramp has moved 0.25 from its first frame, and that change is added to Run's 10. An override
    // layer at full weight would replace it and give 0.25.
    animator.Update(0.25f);
    EXPECT_NEAR(bone.transform().localPosition().x, 10.25f, 1e-4f);
    animator.SetLayerWeight(2, 0.5f);
    animator.Update(0.25f);
    EXPECT_NEAR(bone.transform().localPosition().x, 10.25f, 1e-4f);  // 10 + 0.5 * 0.5
}

TEST(AnimatorLayers, AnyStateTransitionDoesNotRestartItsOwnDestination) {
    World world;
    auto& root = world.CreateObject("Figure");
    // The test never reads this bone, but the clips animate one of that name.
    world.CreateObject("Bone", &root.transform());
    auto& animator = root.AddComponent<Animator>(MakeController(kLayers));
    animator.SetTrigger("go");
    animator.Update(0.1f);
    ASSERT_TRUE(animator.GetCurrentStateInfo().IsName("Run"));
    animator.Update(0.3f);
    animator.SetTrigger("go");
    // The step that enters Run adds nothing to its time, so 0.3 + 0.1 = 0.4. A restart by the
    // second trigger would put the time back near 0.
    animator.Update(0.1f);
    EXPECT_NEAR(animator.GetCurrentStateInfo().normalizedTime, 0.4f, 1e-4f);
}

TEST(AnimatorSystemTest, StepsLiveAnimatorsWithScaledOrUnscaledTime) {
    // Time is shared by the whole process, so the test resets it both before and after its own
    // changes.
    Time::Reset();
    World world;
    AnimatorSystem system;
    world.AddModule(system);
    auto& root = world.CreateObject("Figure");
    world.CreateObject("Bone", &root.transform());
    // Keeps the default update mode, which the frozen frame below shows to be scaled time.
    auto& scaled = root.AddComponent<Animator>(MakeController(kStateMachine));
    auto& other = world.CreateObject("Other");
    world.CreateObject("Bone", &other.transform());
    auto& unscaled = other.AddComponent<Animator>(MakeController(kStateMachine));
    unscaled.SetUpdateMode(Animator::UpdateMode::UnscaledTime);
    EXPECT_EQ(system.Order(), 100);

    world.Frame(0.1f);
    EXPECT_NEAR(scaled.GetCurrentStateInfo().normalizedTime, 0.1f, 1e-5f);
    // At scale 0 only the unscaled animator moves on, from 0.1 to 0.2.
    Time::SetTimeScale(0);
    world.Frame(0.1f);
    EXPECT_NEAR(scaled.GetCurrentStateInfo().normalizedTime, 0.1f, 1e-5f);
    EXPECT_NEAR(unscaled.GetCurrentStateInfo().normalizedTime, 0.2f, 1e-5f);
    Time::SetTimeScale(1);

    // This animator ignores the time scale, so only being inactive can hold it at 0.2.
    other.SetActive(false);  // inactive animators are not stepped
    world.Frame(0.1f);
    EXPECT_NEAR(unscaled.GetCurrentStateInfo().normalizedTime, 0.2f, 1e-5f);
    // `system` is declared after `world` and so is destroyed first; the world has to let go of it
    // before that.
    world.RemoveModule(system);
    Time::Reset();
}

}  // namespace

// The authored racer: the rig builds, its clips only move its bones, the controller
// offers the names the racer's code sets, and a race's sequence of parameter changes
// walks the states a player expects to see. Also: no clip pushes a grounded foot
// through the floor.
#include <gtest/gtest.h>

#include <set>

#include "engine/anim/Animator.hpp"
#include "engine/anim/RigBuilder.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"

using namespace engine;

namespace {

// Builds the racer's rig and animator from the authored asset files in a bare world and checks
// them without drawing anything. The Racer fixture creates the bones and parts first and then puts
// the Animator on the same root. The tests step that animator themselves through Update, so no
// time passes unless they ask for it. They then read back either the state it is in or the height
// of the shoe soles, and capture the log where the loading of the data is itself under test.
const std::string kAssets = LEAPLINE_TEST_ASSETS_DIR;

struct Racer {
    World world;
    GameObject* root = nullptr;
    Animator* animator = nullptr;
    RigBuilder::Result rig;
    int partsSeen = 0;

    explicit Racer(const std::string& controller = "racer.controller.yaml") {
        root = &world.CreateObject("Racer");
        // The hook counts the parts as they are built, so a test can compare that count with the
        // list the builder returns.
        rig = RigBuilder::Build(*root, RigDescription::Load(kAssets + "/Rigs/racer.yaml"),
                                [&](GameObject&, const RigPart&) { ++partsSeen; });
        animator = &root->AddComponent<Animator>(AnimatorController::Load(kAssets + "/Animations/" + controller));
    }
    // Looks at the current state only. While a blend is running its target is found through
    // GetNextStateInfo, so a check made a frame or two after a change has to ask both.
    bool In(const char* state) const { return animator->GetCurrentStateInfo().IsName(state); }
    // Lowest sole point of either foot, in the racer's space.
    float LowestSole() const {
        // The huge start value doubles as a failure mark: if neither foot mesh is found it comes
        // back unchanged, and the upper bounds in the tests reject it.
        float lowest = 1e9f;
        for (const char* name : {"Foot.L.Mesh", "Foot.R.Mesh"}) {
            for (GameObject* p : rig.parts)
                if (p->name() == name) {
                    // The shoe is a box 0.17 x 0.13 x 0.30: check its bottom corners.
                    for (float x : {-0.085f, 0.085f})
                        for (float z : {-0.15f, 0.15f})
                            lowest = std::min(lowest, p->transform().TransformPoint({x, -0.065f, z}).y);
                }
        }
        return lowest;
    }
};

TEST(RacerRig, BuildsBonesPartsAndGripPoints) {
    LogCapture log;
    Racer r;
    EXPECT_EQ(log.Count(), 0) << log.Text();
    EXPECT_EQ(r.partsSeen, static_cast<int>(r.rig.parts.size()));
    // A lower bound, so bones added to the YAML later do not fail the test.
    EXPECT_GE(r.rig.bones.size(), 17u);
    for (const char* side : {"L", "R"}) {
        GameObject* grip = r.rig.Bone(std::string("Grip.") + side);
        ASSERT_NE(grip, nullptr) << side;
        EXPECT_EQ(grip->transform().parent()->gameObject().name(), std::string("Hand.") + side);
    }
    // About 1.8 tall, feet on the ground, in the rest pose.
    float top = -1e9f;
    // This takes the origin of each part, not its upper surface, so the limits below apply to the
    // highest origin and not to the top of the head.
    for (GameObject* p : r.rig.parts) top = std::max(top, p->transform().position().y);
    EXPECT_GT(top, 1.6f);
    EXPECT_LT(top, 1.85f);
    EXPECT_NEAR(r.LowestSole(), 0.0f, 0.02f);
}

// Four entries are at fault and each gives one warning: the parent Nope, the shape blob, the bone
// Z and the colour neon. An unknown colour does not cost the part its place, so the sphere is the
// one that remains. B stands on the third line of the text, hence the ":3" looked for below.
TEST(RacerRig, BadRigDataWarnsAndSkips) {
    LogCapture log;
    auto rig = RigDescription::Parse(
        "bones:\n  - {name: A}\n  - {name: B, parent: Nope}\n"
        "parts:\n  - {bone: A, shape: blob}\n  - {bone: Z, shape: box}\n  - {bone: A, shape: sphere, color: neon}\n"
        "colors: {body: '#112233'}\n",
        "bad.rig.yaml");
    EXPECT_EQ(rig.bones.size(), 1u);
    EXPECT_EQ(rig.parts.size(), 1u);
    EXPECT_EQ(log.Count(), 4) << log.Text();
    EXPECT_TRUE(log.Contains("bad.rig.yaml:3"));
    EXPECT_EQ(rig.RoleColor("body"), Color(0x11 / 255.0f, 0x22 / 255.0f, 0x33 / 255.0f));
}

TEST(RacerController, LoadsCleanlyWithTheNamesTheGameUses) {
    for (const char* file : {"racer.controller.yaml", "store.controller.yaml"}) {
        LogCapture log;
        Racer r(file);
        r.animator->Update(0);
        EXPECT_EQ(log.Count(), 0) << file << ": " << log.Text();  // also: every clip bone is in the rig
    }
    Racer r;
    const auto& ctrl = *r.animator->controller();
    struct P {
        const char* name;
        AnimatorParameterType type;
    };
    // Parameters are found by a hash of their name, so these spellings must match the controller
    // file letter for letter, RunSpeeMlt included.
    const P params[] = {{"RunSpeeMlt", AnimatorParameterType::Float}, {"RunType", AnimatorParameterType::Float}, {"FlipSpeedMlt", AnimatorParameterType::Float}, {"FlipEnd", AnimatorParameterType::Trigger}, {"IsJump", AnimatorParameterType::Bool}, {"isPunchedInAir", AnimatorParameterType::Bool}, {"IsSlide", AnimatorParameterType::Bool}, {"startVault", AnimatorParameterType::Trigger}, {"AutoFall", AnimatorParameterType::Bool}};
    for (const auto& p : params) {
        int i = ctrl.FindParameter(Animator::StringToHash(p.name));
        // Stops the test here on a missing name, because the next line uses the result as an
        // index.
        ASSERT_GE(i, 0) << p.name;
        EXPECT_EQ(ctrl.parameters()[i].type, p.type) << p.name;
    }
    for (const char* state : {"Flip", "Fly", "Idle"})
        EXPECT_TRUE(r.animator->HasState(0, Animator::StringToHash(state))) << state;
    Racer store("store.controller.yaml");
    for (const char* state : {"Fly", "Idle", "open_pose"})
        EXPECT_TRUE(store.animator->HasState(0, Animator::StringToHash(state))) << state;
}

// One long script: each stage starts from the state and parameters the stage before it left
// behind. IsJump, for example, stays true from the launch through Fly and Punched. A stage
// inserted or moved changes what all later ones start from.
TEST(RacerController, ARaceWalksTheExpectedStates) {
    Racer r;
    Animator& a = *r.animator;
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) a.Update(1.0f / 60.0f);
    };
    frames(10);
    EXPECT_TRUE(r.In("Idle"));
    a.SetFloat("RunSpeeMlt", 0.25f);  // the race starts
    frames(30);
    EXPECT_TRUE(r.In("Run"));
    EXPECT_NEAR(a.GetCurrentStateInfo().speed, 1.0f, 1e-5f);

    a.SetTrigger("startVault");  // plant
    a.SetBool("AutoFall", false);
    frames(2);
    // Two frames are about 0.03 s, so the blend into VaultStart may still be running and either
    // answer is right. Ride then has to follow without any further parameter change.
    EXPECT_TRUE(r.In("VaultStart") || a.GetNextStateInfo().IsName("VaultStart"));
    frames(30);
    EXPECT_TRUE(r.In("Ride"));
    // Clears a trigger that no transition has used up, so it cannot start another vault later in
    // the script.
    a.ResetTrigger("startVault");  // leaving the vault: launch into the air
    a.SetBool("IsJump", true);
    frames(20);
    EXPECT_TRUE(r.In("Fly"));
    a.SetBool("isPunchedInAir", true);  // an obstacle hits in the air
    a.Play("Fly", -1, 0);
    frames(10);
    EXPECT_TRUE(r.In("Punched"));
    a.SetBool("IsJump", false);  // landed
    a.SetBool("isPunchedInAir", false);
    // Kept short on purpose of the check: Land passes into Run without another parameter, and
    // within the next 40 frames it must have done so.
    frames(5);
    EXPECT_TRUE(r.In("Land"));
    frames(40);
    EXPECT_TRUE(r.In("Run"));

    a.SetBool("IsSlide", true);
    frames(20);
    EXPECT_TRUE(r.In("Slide"));
    a.SetBool("IsSlide", false);
    frames(20);
    EXPECT_TRUE(r.In("Run"));

    // An air jump: flip from the start, FlipEnd when the tween ends.
    a.SetBool("IsJump", true);
    // No Update runs between setting IsJump and this call, so the animator goes straight to Flip
    // before it can act on the bool.
    a.Play("Flip", -1, 0);
    a.ResetTrigger("FlipEnd");
    a.SetFloat("FlipSpeedMlt", 3);
    frames(10);
    EXPECT_TRUE(r.In("Flip"));
    a.SetTrigger("FlipEnd");
    // IsJump is still true when the flip ends, so the way out of Flip leads to Jump; clearing it
    // then brings the racer back to Run.
    frames(15);
    EXPECT_TRUE(r.In("Jump"));
    a.SetBool("IsJump", false);
    frames(40);
    EXPECT_TRUE(r.In("Run"));

    a.SetBool("IsFinished", true);
    frames(30);
    EXPECT_TRUE(r.In("Celebrate"));
}

TEST(RacerClips, GroundedClipsKeepTheFeetOnTheFloor) {
    struct Case {
        const char* state;
        float runType;
    };
    // Sampled every 1/30 s over a whole cycle; feet may lift, never sink.
    const Case cases[] = {{"Idle", 0}, {"Idle", 1}, {"Run", 0}, {"Run", 1}, {"Land", 1}, {"Slide", 1}, {"Celebrate", 1}};
    for (const auto& c : cases) {
        // A new racer for each case, so no parameter or running blend carries over from the last
        // one.
        Racer r;
        r.animator->SetFloat("RunType", c.runType);
        r.animator->SetFloat("RunSpeeMlt", 0.25f);
        // The bools agree with the state being played. With IsSlide false, for instance, the
        // controller would have reason to leave Slide.
        r.animator->SetBool("IsSlide", std::string(c.state) == "Slide");
        r.animator->SetBool("IsFinished", std::string(c.state) == "Celebrate");
        float lowest = 1e9f;
        for (int i = 0; i <= 30; ++i) {
            // The time is a share of the cycle, so i = 15 is halfway through whatever the clip's
            // length. Both ends, 0 and 1, are sampled, and Update(0) applies the pose without
            // moving on.
            r.animator->Play(c.state, 0, float(i) / 30.0f);
            r.animator->Update(0);
            lowest = std::min(lowest, r.LowestSole());
        }
        // The minimum covers the whole cycle: one sunken sample is enough to fail this check,
        // while the next needs just one sample near the floor.
        EXPECT_GT(lowest, -0.06f) << c.state << " runType " << c.runType;
        EXPECT_LT(lowest, 0.12f) << c.state << " runType " << c.runType << ": a foot should touch the ground";
    }
}

}  // namespace

/*
 * Runs a World frame by frame and checks which Behaviour hooks are called, in what order and how
 * often, for active, inactive, disabled and late-enabled objects. Recorder components append
 * "name.Hook" strings to the shared g_log, and the tests compare or search that list after
 * activating objects or calling World::Frame. The fixture empties the log and resets the static
 * Time before each test, since both outlive a World. Other tests count fixed steps under time
 * scales and long frames, or check that component lookups give the same pointers as C++ casts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"

using namespace engine;

namespace {

// One list for all Recorders of a test, so the order between objects shows as well as the order
// within one.
std::vector<std::string> g_log;

class Recorder : public Behaviour {
public:
    explicit Recorder(std::string n) : name(std::move(n)) {}
    std::string name;
    void Awake() override { g_log.push_back(name + ".Awake"); }
    void OnEnable() override { g_log.push_back(name + ".OnEnable"); }
    void OnDisable() override { g_log.push_back(name + ".OnDisable"); }
    void Start() override { g_log.push_back(name + ".Start"); }
    void Update() override { g_log.push_back(name + ".Update"); }
    void LateUpdate() override { g_log.push_back(name + ".LateUpdate"); }
    void FixedUpdate() override { g_log.push_back(name + ".FixedUpdate"); }
};

// Overrides no hook, so it must stay out of the update lists; it is also the target of the lookup
// tests.
class Quiet : public Behaviour {};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_log.clear();
        // Without this, a time scale or frame count left by an earlier test would change the step
        // counts and the frameCount() check below.
        Time::Reset();
    }
    World world;
};

using Log = std::vector<std::string>;

TEST_F(LifecycleTest, FrameOrderAndOneTimeHooks) {
    auto& go = world.CreateObject("a");
    go.AddComponent<Recorder>("a");
    // On an active object Awake and OnEnable run inside AddComponent, before any frame; Start
    // waits for the first frame.
    EXPECT_EQ(g_log, (Log{"a.Awake", "a.OnEnable"}));
    g_log.clear();
    world.Frame(1.0f / 60.0f);
    EXPECT_EQ(g_log, (Log{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
    g_log.clear();
    world.Frame(1.0f / 60.0f);
    EXPECT_EQ(g_log, (Log{"a.FixedUpdate", "a.Update", "a.LateUpdate"}));
    g_log.clear();
    go.SetActive(false);
    world.Frame(1.0f / 60.0f);
    go.SetActive(true);
    // The frame run while inactive leaves nothing between the two entries.
    EXPECT_EQ(g_log, (Log{"a.OnDisable", "a.OnEnable"})) << "no second Awake or Start";
}

TEST_F(LifecycleTest, InactiveObjectsAwakeOnFirstActivationAndChildrenFollowParents) {
    auto& parent = world.CreateObject("p", nullptr, /*active=*/false);
    auto& child = world.CreateObject("c", &parent.transform());
    parent.AddComponent<Recorder>("p");
    child.AddComponent<Recorder>("c");
    // The child is active itself but sits under an inactive parent, which is enough to hold back
    // even its Awake.
    EXPECT_TRUE(g_log.empty());
    EXPECT_TRUE(child.activeSelf());
    EXPECT_FALSE(child.activeInHierarchy());
    world.Frame(1.0f / 60.0f);
    EXPECT_TRUE(g_log.empty()) << "inactive children get no updates";

    parent.SetActive(true);
    // The parent finishes both Awake and OnEnable before the child gets its Awake.
    EXPECT_EQ(g_log, (Log{"p.Awake", "p.OnEnable", "c.Awake", "c.OnEnable"}));
    g_log.clear();
    parent.SetActive(false);
    EXPECT_EQ(g_log, (Log{"p.OnDisable", "c.OnDisable"}));
}

TEST_F(LifecycleTest, DisabledBehaviourAwakesButDoesNotEnable) {
    auto& go = world.CreateObject("x", nullptr, false);
    auto& r = go.AddComponent<Recorder>("x");
    r.SetEnabled(false);
    go.SetActive(true);
    EXPECT_EQ(g_log, (Log{"x.Awake"}));
    world.Frame(1.0f / 60.0f);
    EXPECT_EQ(g_log, (Log{"x.Awake"}));
    r.SetEnabled(true);
    world.Frame(1.0f / 60.0f);
    // Start was held back along with OnEnable, and Awake is not repeated.
    EXPECT_EQ(g_log, (Log{"x.Awake", "x.OnEnable", "x.Start", "x.FixedUpdate", "x.Update", "x.LateUpdate"}));
}

TEST_F(LifecycleTest, OnlyBehavioursThatOverrideAHookAreWalked) {
    for (int i = 0; i < 10; ++i) world.CreateObject("q").AddComponent<Quiet>();
    world.CreateObject("r").AddComponent<Recorder>("r");
    world.Frame(1.0f / 60.0f);
    world.Frame(1.0f / 60.0f);
    // Ten Quiet objects add nothing, and the count is still 1 after two frames, so it is not a
    // running total of calls.
    EXPECT_EQ(world.updateCount(), 1u);
    EXPECT_EQ(world.fixedUpdateCount(), 1u);
}

// Enables another object from inside Update: it starts next frame, not mid-walk.
class Spawner : public Behaviour {
public:
    GameObject* other = nullptr;
    void Update() override {
        if (other && !other->activeSelf()) other->SetActive(true);
    }
};

TEST_F(LifecycleTest, ObjectsEnabledDuringUpdateStartNextFrame) {
    auto& late = world.CreateObject("late", nullptr, false);
    late.AddComponent<Recorder>("late");
    world.CreateObject("s").AddComponent<Spawner>().other = &late;
    world.Frame(1.0f / 60.0f);
    // Enabled mid-walk: awake and enabled at once, but no Start or Update this frame
    // (its LateUpdate does run: it is live when the late walk begins, and Start has
    // not run, so it is not in that list either).
    EXPECT_EQ(g_log, (Log{"late.Awake", "late.OnEnable"}));
    world.Frame(1.0f / 60.0f);
    auto start = std::find(g_log.begin(), g_log.end(), "late.Start");
    auto update = std::find(g_log.begin(), g_log.end(), "late.Update");
    ASSERT_NE(start, g_log.end());
    // If Update were missing, end() would compare as later than Start and the last check would
    // pass wrongly.
    ASSERT_NE(update, g_log.end());
    EXPECT_LT(start, update);
}

TEST_F(LifecycleTest, FixedStepsFollowTheTimeScale) {
    world.CreateObject("a").AddComponent<Recorder>("a");
    world.Frame(1.0f / 60.0f);
    EXPECT_EQ(world.fixedStepsLastFrame(), 1);
    Time::SetTimeScale(0.5f);
    // The fixed step is 1/60 s at scale 1, so 1/120 s at half scale. A 1/60 s frame then also
    // advances 1/120 s of scaled time, which is one step.
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 1.0f / 120.0f);
    int steps = 0;
    for (int i = 0; i < 60; ++i) {
        world.Frame(1.0f / 60.0f);
        steps += world.fixedStepsLastFrame();
    }
    EXPECT_NEAR(steps, 60, 1) << "the step shrinks with the scale, so the count per frame stays";
    Time::SetTimeScale(0.0f);
    world.Frame(1.0f / 60.0f);
    EXPECT_EQ(world.fixedStepsLastFrame(), 0);
    EXPECT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 1.0f / 60.0f);
    // 1 + 60 + 1 frames: a frame at scale zero still counts.
    EXPECT_EQ(Time::frameCount(), 62);
    Time::SetTimeScale(1.0f);
}

// A hitch (a frame of half a second, itself clamped to a third) runs at most eight fixed
// steps, and what it still owed is dropped: the frames after it run one step each
// rather than catching up in bursts. A frame under the limit drops nothing.
TEST_F(LifecycleTest, AHitchRunsAtMostEightFixedStepsAndIsNotMadeUpAfterwards) {
    world.CreateObject("a").AddComponent<Recorder>("a");
    world.Frame(1.0f / 60.0f);
    world.Frame(0.5f);
    // A third of a second owes 20 steps of 1/60 s; 8 run and 12 are dropped. Had they been kept,
    // the ten frames below could run 22 steps instead of at most 11.
    EXPECT_EQ(world.fixedStepsLastFrame(), 8);
    int after = 0;
    for (int i = 0; i < 10; ++i) {
        world.Frame(1.0f / 60.0f);
        EXPECT_LE(world.fixedStepsLastFrame(), 2) << "frame " << i;
        after += world.fixedStepsLastFrame();
    }
    EXPECT_LE(after, 11);
    int steps = 0;
    world.Frame(0.1f);
    steps += world.fixedStepsLastFrame();
    // A tenth of a second is six steps, but rounding may leave the sixth for the next frame; the
    // total with the five frames is 6 + 5 = 11.
    EXPECT_GE(steps, 5);
    for (int i = 0; i < 5; ++i) {
        world.Frame(1.0f / 60.0f);
        steps += world.fixedStepsLastFrame();
    }
    EXPECT_NEAR(steps, 11, 1) << "a tenth of a second and five frames: eleven steps in all";
}

TEST_F(LifecycleTest, ComponentLookupIncludingInactiveChildren) {
    auto& root = world.CreateObject("root");
    auto& a = world.CreateObject("a", &root.transform(), false);
    auto& b = world.CreateObject("b", &a.transform());
    b.AddComponent<Quiet>();
    // b is active itself, but its parent is not, so the search passes it over unless inactive
    // objects are asked for.
    EXPECT_EQ(root.GetComponentInChildren<Quiet>(), nullptr);
    EXPECT_NE(root.GetComponentInChildren<Quiet>(true), nullptr);
    EXPECT_EQ(root.GetComponentsInChildren<Quiet>(true).size(), 1u);
    // The search upwards begins with the object itself.
    EXPECT_EQ(b.GetComponentInParent<Quiet>(), b.GetComponent<Quiet>());
}

// A second base ahead of the component moves its Behaviour part off the object's start;
// lookups answered from the remembered casts must land on the same parts as the casts.
struct Tagged {
    virtual ~Tagged() = default;
    // A pointer cast without the base offset would not find 7 here.
    int tag = 7;
};
class TaggedQuiet : public Tagged, public Quiet {};
class Plain : public Component {};

TEST_F(LifecycleTest, ComponentLookupsRepeatTheCastsAnswers) {
    auto& go = world.CreateObject("mixed");
    Component& plain = go.AddComponent<Plain>();
    auto& tagged = go.AddComponent<TaggedQuiet>();
    Component* asComponent = &tagged;
    // Later passes ask the same questions again, so an answer from the remembered casts must match
    // the first one, failed casts included.
    for (int pass = 0; pass < 3; ++pass) {
        EXPECT_EQ(go.GetComponent<Behaviour>(), dynamic_cast<Behaviour*>(asComponent)) << pass;
        EXPECT_EQ(go.GetComponent<Quiet>(), &tagged) << pass;
        EXPECT_EQ(go.GetComponent<Tagged>(), static_cast<Tagged*>(&tagged)) << pass;
        EXPECT_EQ(go.GetComponent<Tagged>()->tag, 7) << pass;
        // Both components match; the one added first wins.
        EXPECT_EQ(go.GetComponent<Component>(), &plain) << pass;
        EXPECT_EQ(CastComponent<Behaviour>(&plain), nullptr) << pass;
        EXPECT_EQ(CastComponent<const Quiet>(asComponent), &tagged) << pass;
        EXPECT_EQ(CastComponent<Quiet>(nullptr), nullptr) << pass;
    }
}

}  // namespace

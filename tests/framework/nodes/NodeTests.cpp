/*
 * Tests the framework's nodes and managers: pools, spread-out loading, registries, creation and
 * destruction, buttons, sounds, sequences, text, storage, times and shuffling. The fixture writes
 * small templates into a temporary folder, registers the node types they name, and steps a world
 * by fixed frames. Templates and types have to be in place before PoolsManager::Initialise, which
 * sets up the pools from them. Much of the state sits behind static calls, so tests clear it
 * before or after use.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/World.hpp"
#include "engine/io/Preferences.hpp"
#include "engine/io/Resources.hpp"
#include "engine/io/Templates.hpp"
#include "engine/render/Material.hpp"
#include "engine/tween/TweenManager.hpp"
#include "engine/ui/PointerEvents.hpp"
#include "engine/ui/Text.hpp"
#include "framework/entities/AudioNode.hpp"
#include "framework/entities/Button.hpp"
#include "framework/events/Events.hpp"
#include "framework/entities/Text.hpp"
#include "framework/managers/Extensions.hpp"
#include "framework/managers/LoadingManager.hpp"
#include "framework/managers/NodeTypes.hpp"
#include "framework/managers/PoolsManager.hpp"
#include "framework/managers/Registries.hpp"
#include "framework/managers/StorageManager.hpp"
#include "framework/managers/TemplatesManager.hpp"
#include "framework/managers/Times.hpp"

using namespace vantor::framework;
namespace fs = std::filesystem;

namespace {

// Lifecycle calls in the order they came; the fixture empties it in SetUp.
std::vector<std::string> g_log;

// The pooled node with two start copies. It logs its creation and destruction and keeps a balance
// of subscriptions.
class Crate : public Node, public IPoolable {
public:
    std::string_view TypeName() const override { return "Test.Crate"; }
    int GetPoolStartElementsCount() const override { return 2; }
    void OnCreate() override { g_log.push_back("create"); }
    void OnDestroy() override { g_log.push_back("destroy"); }
    // The balance is 1 while the node is in use and 0 once it is back; an unmatched second
    // Unsubscribe would show as -1.
    void Subscribe() override { ++subscribed; }
    void Unsubscribe() override { --subscribed; }
    int subscribed = 0;
};

// Poolable but without a start count of its own, so its pool begins empty and grows on demand.
class Spark : public Node, public IPoolable {
public:
    std::string_view TypeName() const override { return "Test.Spark"; }
};

// Not poolable, so it gets no pool. Its log entries carry a prefix that keeps them apart from
// those of Crate.
class Plain : public Node {
public:
    std::string_view TypeName() const override { return "Test.Plain"; }
    void OnCreate() override { g_log.push_back("plain.create"); }
    void OnDestroy() override { g_log.push_back("plain.destroy"); }
};

// A throwaway resource root with a few templates.
class FrameworkFixture : public ::testing::Test {
protected:
    void SetUp() override {
        g_log.clear();
        // The process id keeps test programs that run side by side out of each other's folders.
        // Tests in one process share the path, so TearDown has to delete it.
        root = fs::temp_directory_path() / ("leapline-fw-" + std::to_string(::getpid()));
        fs::create_directories(root / "Templates" / "Misc");
        Write("Templates/crate.yaml", "name: crate\ncomponents:\n  - class: Test.Crate\n");
        Write("Templates/spark.yaml", "name: spark\ncomponents:\n  - class: Test.Spark\n");
        Write("Templates/Misc/plain.yaml",
              "name: plain\ncomponents:\n  - class: Test.Plain\n  - class: Vantor.Framework.Text\n    parameter: 'Level {0} of {1}'\n");
        // The names must match the class entries in the templates above, since a template finds
        // its node type by that text.
        NodeTypes::Register<Crate>("Test.Crate");
        NodeTypes::Register<Spark>("Test.Spark");
        NodeTypes::Register<Plain>("Test.Plain");
        NodeTypes::Register<Text>("Vantor.Framework.Text");
        engine::Resources::SetRoots({root});
        engine::Templates::Clear();
        engine::Preferences::SetDataFolder(root / "data");
        engine::TweenManager::Instance().Clear();
        world.AddModule(engine::TweenManager::Instance());
    }
    void TearDown() override {
        // The pools go first, while the world that holds their nodes still exists; the fixture's
        // members are destroyed after TearDown.
        PoolsManager::Clear();
        engine::Templates::Clear();
        engine::Resources::ResetToDefaults();
        engine::TweenManager::Instance().Clear();
        fs::remove_all(root);
    }
    void Write(const std::string& rel, const std::string& text) {
        fs::create_directories((root / rel).parent_path());
        // The stream is a temporary and closes at the end of the statement, so the text is on disk
        // when Write returns.
        std::ofstream(root / rel) << text;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(1.0f / 60.0f);
    }
    fs::path root;
    engine::World world;
};

// Checks the order a pool keeps: slots 0 to index are in use, the rest are idle, and each element
// knows its slot. With capacity 3 and index 1, slots 0 and 1 are in use, slot 2 is idle and the
// count is 2. An index of -1 means none is in use.
void ExpectPoolInvariant(const Pool& p) {
    for (int i = 0; i < p.capacity(); ++i) {
        EXPECT_EQ(p.Element(i)->GetPoolIndex(), i);
        EXPECT_EQ(p.Element(i)->isCreated(), i <= p.index()) << "element " << i;
    }
    EXPECT_EQ(p.count(), p.index() + 1);
    EXPECT_EQ(static_cast<int>(p.GetActiveElements().size()), p.count());
}

TEST_F(FrameworkFixture, PoolsHandOutAndTakeBackKeepingInUseCopiesFirst) {
    PoolsManager::Initialise();
    Pool& pool = PoolsManager::GetPool<Crate>();
    EXPECT_EQ(pool.capacity(), 2) << "start copies are made up front";
    Crate* a = PoolsManager::CreateElement<Crate>();
    Crate* b = PoolsManager::CreateElement<Crate>();
    // The third request finds both start copies taken. The callback sets up the new copy before
    // the caller gets it.
    Crate* c = PoolsManager::CreateElement<Crate>([](Crate& x) { x.SetPosition(Vector3(1, 2, 3)); });
    EXPECT_EQ(pool.capacity(), 3) << "a dry pool grows by one";
    EXPECT_EQ(c->GetPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(a->subscribed + b->subscribed + c->subscribed, 3);
    ExpectPoolInvariant(pool);

    // The slots go from a b c with index 2 to a c b with index 1. Swapping keeps the used ones
    // together without moving the others.
    b->Destroy();  // from the middle: the last in-use copy fills the hole
    EXPECT_EQ(pool.Element(1), c);
    EXPECT_EQ(c->GetPoolIndex(), 1);
    EXPECT_EQ(b->GetPoolIndex(), 2);
    EXPECT_EQ(b->subscribed, 0);
    EXPECT_FALSE(b->gameObject().activeSelf());
    ExpectPoolInvariant(pool);

    b->Destroy();  // twice: nothing more happens
    ExpectPoolInvariant(pool);
    // Takes back the two copies still in use; the pool keeps its elements, now all idle.
    pool.Clear();
    EXPECT_EQ(pool.count(), 0);
    EXPECT_EQ(pool.index(), -1);
    EXPECT_TRUE(pool.GetActiveElements().empty());
    ExpectPoolInvariant(pool);
    // Start copies are made without OnCreate, so there are three creates for three requests. The
    // destroys are one for b and two from Clear; the repeated Destroy adds none.
    EXPECT_EQ(g_log, (std::vector<std::string>{"create", "create", "create", "destroy", "destroy", "destroy"}));
}

TEST_F(FrameworkFixture, StartCopiesMadeInStepsCountTheOnesMadeOnDemandMeanwhile) {
    // The queue is static, so work left by another test would change the progress read below.
    LoadingManager::Clear();
    PoolsManager::Initialise(/*startCopiesInSteps=*/true);
    Pool& pool = PoolsManager::GetPool<Crate>();
    // In this mode Initialise just queues the start copies; none exists until the queue runs.
    EXPECT_EQ(pool.capacity(), 0);
    EXPECT_EQ(LoadingManager::Progress(), 0.0f);
    // Asked for before its turn: made on the spot, and it counts as one of the two.
    Crate* early = PoolsManager::CreateElement<Crate>();
    // Runs what is left of the queue now. One copy already exists, so one more is made and the
    // capacity ends at 2, not 3.
    LoadingManager::Complete();
    EXPECT_TRUE(LoadingManager::IsDone());
    EXPECT_EQ(pool.capacity(), 2);
    EXPECT_EQ(pool.Element(0), early);
    EXPECT_EQ(PoolsManager::GetPool<Spark>().capacity(), 0);
    ExpectPoolInvariant(pool);
    // A new set of pools forgets the old queue's work.
    PoolsManager::Initialise(true);
    // The pools are cleared while their copies are still queued. Completing the queue afterwards
    // must not bring work for them back.
    PoolsManager::Clear();
    LoadingManager::Complete();
    LoadingManager::Clear();
}

// Work left for the first frames runs in queue order, the same few units each frame,
// and is done after the same number of frames however much there is.
TEST(LoadingManager, SpreadsTheQueueOverItsFramesInOrderAndSaysWhenDone) {
    LoadingManager::Initialise();
    std::vector<std::string> ran;
    int doneCalls = 0;
    LoadingManager::WhenDone([&] { ++doneCalls; });
    EXPECT_EQ(doneCalls, 1) << "nothing queued: done at once";
    // 45 and 15 units make 60 in total; the entry with 0 units adds nothing and its callback must
    // not run.
    LoadingManager::Add("a", 45, [&](int i) { ran.push_back("a" + std::to_string(i)); });
    LoadingManager::Add("b", 15, [&](int i) { ran.push_back("b" + std::to_string(i)); });
    LoadingManager::Add("none", 0, [&](int) { ran.push_back("none"); });
    // Registered while work is queued, so this one has to wait; the counter stays at 1 until the
    // queue is empty.
    LoadingManager::WhenDone([&] { ++doneCalls; });
    int frames = 0;
    while (!LoadingManager::IsDone()) {
        // Ends the test if the queue stops advancing, where the loop would otherwise run forever.
        ASSERT_LT(frames, 100);
        // The queue advances on the Update event, so raising it by hand stands for one frame and
        // no world is needed.
        Events::Update.Call();
        ++frames;
        // Progress is the finished share of the 60 units, so 15 finished units read as 0.25.
        EXPECT_FLOAT_EQ(LoadingManager::Progress(), float(ran.size()) / 60.0f);
        // The callback must come in the same Update that finishes the last unit, not a frame
        // later.
        EXPECT_EQ(doneCalls, LoadingManager::IsDone() ? 2 : 1);
    }
    EXPECT_EQ(frames, LoadingManager::spreadFrames);
    ASSERT_EQ(ran.size(), 60u);
    EXPECT_EQ(ran.front(), "a0");
    EXPECT_EQ(ran[44], "a44");
    EXPECT_EQ(ran[45], "b0");
    EXPECT_EQ(ran.back(), "b14");
    LoadingManager::Clear();
}

TEST_F(FrameworkFixture, PoolWithStartCountZeroMakesItsFirstCopyOnDemandAndReusesIt) {
    PoolsManager::Initialise();
    Pool& pool = PoolsManager::GetPool<Spark>();
    EXPECT_EQ(pool.capacity(), 0);
    Spark* s = PoolsManager::CreateElement<Spark>();
    EXPECT_EQ(pool.capacity(), 1);
    s->Destroy();
    EXPECT_EQ(pool.index(), -1);
    EXPECT_EQ(pool.count(), 0);
    // The same pointer comes back: the idle copy is used again and the capacity stays at 1.
    EXPECT_EQ(PoolsManager::CreateElement<Spark>(), s);
    EXPECT_EQ(pool.capacity(), 1);
    // Pools by base class find every poolable family member.
    EXPECT_EQ(PoolsManager::GetPools<Node>().size(), 2u);
}

TEST_F(FrameworkFixture, PoolFamiliesListEveryCopyAndDrawOneInUse) {
    PoolsManager::Initialise();
    std::vector<std::string> poolable;
    for (const engine::Template* t : PoolsManager::GetPoolable()) poolable.push_back(t->name());
    EXPECT_EQ(poolable, (std::vector<std::string>{"crate", "spark"})) << "the plain node's template is not poolable";
    // Counts idle copies too; none has been handed out yet.
    EXPECT_EQ(PoolsManager::GetPoolsElements<Node>().size(), 2u) << "the crates made up front";
    EXPECT_EQ(PoolsManager::GetPoolsRandomActiveElement<Node>(), nullptr) << "none in use";
    Spark* s = PoolsManager::CreateElement<Spark>();
    EXPECT_EQ(PoolsManager::GetPoolsElements<Node>().size(), 3u);
    // One copy is in use among three elements, so a draw that also looked at idle ones would soon
    // return something else.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(PoolsManager::GetPoolsRandomActiveElement<Node>(), s);
    Crate* c = PoolsManager::CreateElement<Crate>();
    bool sawCrate = false, sawSpark = false;
    // If both are equally likely, 60 draws miss one of them with a chance of 1 in 2 to the power
    // 59, so the test does not depend on luck.
    for (int i = 0; i < 60; ++i) {
        Node* n = PoolsManager::GetPoolsRandomActiveElement<Node>();
        sawCrate |= n == c;
        sawSpark |= n == s;
    }
    EXPECT_TRUE(sawCrate && sawSpark) << "drawn over all pools of the family";
}

TEST_F(FrameworkFixture, RegistriesListEveryResourceAndRefuseANameUsedTwice) {
    Write("Materials/Paint.yaml", "_BaseColor: '#FF0000'\n");
    Write("Materials/Extra/Gloss.yaml", "_BaseColor: '#00FF00'\n");
    engine::Material::SetSearchRoots({root.string()});
    // The registry is static; materials registered earlier would be counted along with the two
    // written here.
    engine::Material::ClearRegistry();
    auto all = MaterialsManager::GetMaterials();
    EXPECT_EQ(all.size(), 2u);
    // Same file name in another folder: the name alone is the key, so the folder does not keep
    // them apart. The file is written after the first listing, so the next call has to look at the
    // disk again.
    Write("Materials/Extra/Paint.yaml", "_BaseColor: '#0000FF'\n");
    // Caught by hand and not with EXPECT_THROW, because the exact text matters as well.
    try {
        MaterialsManager::GetMaterials();
        ADD_FAILURE() << "a second Paint was accepted";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Material with name <b>Paint</b> already added to the dictionary");
    }
    EXPECT_TRUE(SpritesManager::GetSprites().empty()) << "no atlas: no sprites";
    // Takes the materials of the temporary folder out of the registry before the folder is
    // deleted.
    engine::Material::ClearRegistry();
}

TEST_F(FrameworkFixture, UnknownNamesFailWithTheirMessages) {
    PoolsManager::Initialise();
    // Returns the error text of a call, or a fixed text if it does not throw, so a missing error
    // shows up as an ordinary mismatch.
    auto message = [](auto f) {
        try {
            f();
        } catch (const std::exception& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    EXPECT_EQ(message([] { PoolsManager::GetPool<Plain>(); }), "Pool of type <b>Test.Plain</b> is not found.");
    EXPECT_EQ(message([] { MaterialsManager::GetMaterialByName("Nope"); }), "Material with name <b>Nope</b> did not found");
    EXPECT_EQ(message([] { MeshesManager::GetMeshesByName("Nope"); }), "Mesh with name <b>Nope</b> did not found");
    EXPECT_EQ(message([] { SpritesManager::GetSpritesByName("Nope"); }), "Sprite with name <b>Nope</b> did not found");
}

TEST_F(FrameworkFixture, NodeCreateAndDestroySemantics) {
    Plain& p = TemplatesManager::Instantiate<Plain>("Misc/plain");
    Frames(1);  // first frame: not created yet, so it creates itself
    EXPECT_TRUE(p.isCreated());
    EXPECT_EQ(g_log, (std::vector<std::string>{"plain.create"}));
    g_log.clear();
    // The flag just decides whether OnDestroy runs; the node is deactivated either way.
    p.Destroy(false);
    EXPECT_FALSE(p.gameObject().activeSelf());
    EXPECT_TRUE(g_log.empty()) << "Destroy(false) skips OnDestroy";
    // Guarded by the created state, so even with the flag on, a second call neither logs nor
    // changes anything.
    p.Destroy(true);
    EXPECT_TRUE(g_log.empty()) << "destroying a destroyed node does nothing";
    p.Create(false);
    EXPECT_TRUE(p.gameObject().activeSelf());
    EXPECT_TRUE(g_log.empty()) << "Create(false) skips OnCreate";
    EXPECT_EQ(p.Create(true), &p) << "already created: returns itself, no OnCreate";
    EXPECT_TRUE(g_log.empty());
}

TEST_F(FrameworkFixture, DisableOnStartDeactivatesSilently) {
    auto& go = world.CreateObject("quiet");
    auto& p = go.AddComponent<Plain>();
    // Set before the first frame, which is when a node would otherwise create itself.
    p.disableOnStart = true;
    Frames(1);
    EXPECT_FALSE(go.activeSelf());
    EXPECT_FALSE(p.isCreated());
    EXPECT_TRUE(g_log.empty());
}

TEST_F(FrameworkFixture, StopTweensSparesTheButtonAnimationButForgetsIt) {
    auto& go = world.CreateObject("button");
    auto& n = go.AddComponent<Plain>();
    // The name marks this tween as the button animation, which is what spares it below.
    n.Sequence({n.Scale(1.0f, 2.0f), n.Name(Tweener::buttonScaleAnimationTweenName)});
    n.Sequence({n.Move(1.0f, Vector3(5, 0, 0))});
    EXPECT_EQ(n.GetTweens().size(), 2u);
    n.StopTweens(false, false);
    // The node's list is emptied although one tween lives on. That tween now belongs to the tween
    // manager alone, so the node can no longer stop it through its own list.
    EXPECT_TRUE(n.GetTweens().empty());
    EXPECT_TRUE(engine::Tweens::IsTweening("button.animation"));
    // Half of the one-second tween: a linear scale from 1 to 2 would be at 1.5, well above the
    // bound.
    Frames(30);
    EXPECT_GT(n.GetScaleX(), 1.2f) << "the button animation kept running";
    EXPECT_EQ(n.GetPositionX(), 0.0f) << "the move was killed";
}

// A button that does not take presses still notes the finger (so the release clears it)
// but presses nothing, moves nothing and raises nothing; one that does, pressed when the
// window loses its focus, drops the press at once: scale 1, not pressed, its content
// back, and nothing more when the finger lifts in another window.
TEST_F(FrameworkFixture, ButtonsNotInteractableStayActiveAndFocusLossDropsAPress) {
    int downs = 0, ups = 0, clicks = 0, moves = 0, callbacks = 0;
    // The counter's address is the owner and the lambda type is the same on each call. Calling
    // count(downs) again therefore gives a matching delegate, which the removals at the end rely
    // on.
    auto count = [](int& n) { return vantor::framework::Delegate<void()>::Lambda(&n, [&n] { ++n; }); };
    vantor::framework::Events::ButtonDown += count(downs);
    vantor::framework::Events::ButtonUp += count(ups);
    vantor::framework::Events::ButtonClicked += count(clicks);
    auto& go = world.CreateObject("button");
    auto& child = world.CreateObject("label");
    child.transform().SetParent(&go.transform(), false);
    auto& b = go.AddComponent<Button>();
    b.contentOffset = Vector3(0, -6, 0);
    b.buttonScale.onPointerDown = {};
    b.buttonScale.onPointerDown.scale = 0.9f;
    b.buttonScale.onPointerDown.time = 0.1f;
    b.pointerDown.push_back([&callbacks] { ++callbacks; });
    b.pointerMove.push_back([&moves] { ++moves; });
    engine::PointerEventData e;
    Frames(1);

    b.SetInteractions(false);
    b.OnPointerDown(e);
    EXPECT_TRUE(b.active()) << "the finger is noted";
    EXPECT_FALSE(b.isPressed());
    // Ten frames are about 0.17 s, longer than the 0.1 s press animation, so a press taken by
    // mistake would show by now.
    Frames(10);
    b.OnPointerExit(e);
    b.OnPointerClick(e);
    // The counters only go up, so a sum of zero means each of them is zero.
    EXPECT_EQ(downs + clicks + moves + callbacks, 0);
    EXPECT_FLOAT_EQ(child.transform().localPosition().y, 0.0f);
    EXPECT_FLOAT_EQ(b.GetScaleX(), 1.0f);
    b.OnPointerUp(e);
    EXPECT_FALSE(b.active());
    EXPECT_EQ(ups, 0);

    b.SetInteractions(true);
    b.OnPointerDown(e);
    // Three frames are 0.05 s, half of the press animation: a linear scale would be near 0.95. The
    // content offset is already at its full -6, as it does not ease in.
    Frames(3);
    EXPECT_TRUE(b.isPressed());
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(moves, 3) << "every frame while held";
    EXPECT_LT(b.GetScaleX(), 0.99f);
    EXPECT_FLOAT_EQ(child.transform().localPosition().y, -6.0f);
    b.OnApplicationFocus(false);
    EXPECT_FALSE(b.isPressed());
    EXPECT_FLOAT_EQ(b.GetScaleX(), 1.0f);
    // Longer than what was left of the press animation; a tween that was not stopped would pull
    // the scale down again.
    Frames(10);
    EXPECT_FLOAT_EQ(b.GetScaleX(), 1.0f) << "the press animation does not come back";
    // Focus back and a fresh press works as before.
    b.OnApplicationFocus(true);
    // The finger's late release comes after the press was dropped and must leave the button ready
    // for the next one.
    b.OnPointerUp(e);
    b.OnPointerDown(e);
    EXPECT_TRUE(b.isPressed());
    EXPECT_EQ(downs, 2);
    b.OnPointerUp(e);

    // The events outlive this test while the counters are locals, so the delegates have to go
    // before it returns.
    vantor::framework::Events::ButtonDown -= count(downs);
    vantor::framework::Events::ButtonUp -= count(ups);
    vantor::framework::Events::ButtonClicked -= count(clicks);
}

// A sound node goes back to its pool when its clip (and its delay) is over, at once
// without a clip, and not by itself once it loops; Stop returns it.
TEST_F(FrameworkFixture, ASoundGoesBackToItsPoolAfterItsClipUnlessItLoops) {
    // The template is written and its type registered before Initialise, or there would be no pool
    // for Sound.
    Write("Templates/sound.yaml", "name: sound\ncomponents:\n  - class: Vantor.Framework.Audio.Sound\n");
    NodeTypes::Register<Sound>("Vantor.Framework.Audio.Sound");
    PoolsManager::Initialise();
    std::vector<float> samples(4410, 0.0f);  // 0.1 s at 44.1 kHz
    Reference ref;
    ref.clip = engine::AudioClip::Create("beep", 1, 44100, samples);
    struct Case {
        const char* what;
        float delay;
        bool hasClip;
        bool loopAfter;
        int framesInUse;  // at 60 frames per second; -1: until stopped
    };
    // At 60 frames per second the 0.1 s clip takes 6 frames, and with a delay of 0.2 s it takes
    // 18. Without a clip the node is back before the first frame is counted.
    for (const Case& c : {Case{"plain", 0.0f, true, false, 6}, Case{"delayed", 0.2f, true, false, 18},
                          Case{"no clip", 0.0f, false, false, 0}, Case{"looped", 0.0f, true, true, -1}}) {
        SCOPED_TRACE(c.what);
        Reference r = ref;
        r.delay = c.delay;
        if (!c.hasClip) r.clip = nullptr;
        auto* node = PoolsManager::CreateElement<Sound>();
        ASSERT_NE(node, nullptr);
        node->Play(r);
        // Looping is switched on after Play, so the return to the pool cannot be settled for good
        // when playback starts.
        if (c.loopAfter) node->SetLoop(true);
        int frames = 0;
        // The limit of 120 frames, or 2 s, ends the wait for the looping sound, which never
        // returns by itself.
        while (node->isCreated() && frames < 120) {
            Frames(1);
            ++frames;
        }
        if (c.framesInUse < 0) {
            EXPECT_TRUE(node->isCreated()) << "a looping sound stays out";
            node->Stop();
            EXPECT_FALSE(node->isCreated());
        } else {
            EXPECT_FALSE(node->isCreated());
            // One frame of tolerance, since the end of a clip need not fall exactly on a frame.
            EXPECT_NEAR(frames, c.framesInUse, 1);
        }
        EXPECT_FALSE(node->source()->isPlaying());
        // Holds for the looped case too, once Stop has run, so the next case starts with no sound
        // in use.
        EXPECT_EQ(PoolsManager::GetPoolActiveElements<Sound>().size(), 0u);
    }
}

TEST_F(FrameworkFixture, SequencesPlayBuiltPartsInOrder) {
    auto& go = world.CreateObject("seq");
    auto& n = go.AddComponent<Plain>();
    std::vector<std::string> order;
    n.Sequence({n.Move(0.25f, Vector3(1, 0, 0)), n.Finish([&] { order.push_back("moved"); }), n.Delay(0.25f),
                n.Finish([&] { order.push_back("waited"); })});
    // A builder after Sequence starts a new sequence.
    n.Sequence({n.Finish([&] { order.push_back("second"); })});
    // Forty frames cover both sequences. The second holds just a callback and runs at once, while
    // the first reaches its callbacks after 0.25 s and 0.5 s, at about frames 15 and 30.
    Frames(40);
    EXPECT_EQ(order, (std::vector<std::string>{"second", "moved", "waited"}));
    EXPECT_FLOAT_EQ(n.GetPositionX(), 1.0f);
}

TEST_F(FrameworkFixture, TextSetDataFillsPlaceholders) {
    Plain& p = TemplatesManager::Instantiate<Plain>("Misc/plain");
    auto* t = p.GetComponent<Text>();
    ASSERT_NE(t, nullptr);
    p.gameObject().AddComponent<engine::Text>();
    t->SetData({7, 20});
    EXPECT_EQ(t->GetValue(), "Level 7 of 20");
    t->parameter = "No placeholders";
    // A pattern without placeholders ignores the values it is given.
    t->SetData({7});
    EXPECT_EQ(t->GetValue(), "No placeholders");
    // Repeats and any order fill; unknown, malformed or unclosed placeholders stay as written.
    const std::pair<const char*, const char*> cases[] = {
        {"{1}/{0} {0}", "20/7 7"}, {"{2}{}{x}{-1}", "{2}{}{x}{-1}"}, {"{00}{01} {", "{00}{01} {"}};
    // With the values 7 and 20, {1} gives 20 and {0} gives 7. An index is taken only in its plain
    // form, so {00} is not read as {0}, and {2} has no value to show.
    for (const auto& [pattern, shown] : cases) {
        t->parameter = pattern;
        t->SetData({7, 20});
        EXPECT_EQ(t->GetValue(), shown) << pattern;
    }
    // A value is shown as it is, never searched for placeholders itself.
    t->parameter = "{0}-{1}";
    // The first value looks like a placeholder itself. Replacing in turn over the whole text would
    // give b-b; a single pass gives {1}-b.
    t->SetData(std::vector<std::string>{"{1}", "b"});
    EXPECT_EQ(t->GetValue(), "{1}-b");
}

TEST_F(FrameworkFixture, StorageBooleansAndCounters) {
    // The key exists, so the default of true is not used, and a stored 2 does not count as true.
    StorageManager::SetInt("flag", 2);
    EXPECT_FALSE(StorageManager::GetBool("flag", true)) << "only 1 is true";
    StorageManager::SetBool("flag", true);
    EXPECT_TRUE(StorageManager::GetBool("flag"));
    EXPECT_TRUE(StorageManager::GetBool("absent", true));
    // A missing counter starts at zero: 0 + 15 - 5 leaves 10.
    StorageManager::IncreaseInt("coins", 15);
    StorageManager::DecreaseInt("coins", 5);
    EXPECT_EQ(StorageManager::GetInt("coins"), 10);
    StorageManager::Save();
    StorageManager::Clear();
    EXPECT_FALSE(StorageManager::HasKey("coins"));
}

TEST(Times, DecorateAndTimeLeft) {
    EXPECT_EQ(Times::Decorate(7), "07");
    EXPECT_EQ(Times::Decorate(10), "10");
    // Fixes the clock, so that now cannot move on between the calls below.
    Times::SetNowForTests(1'000'000'000LL * 1000);
    int now = Times::NowSeconds();
    // The span is 12309 s: 3 whole hours leave 1509 s, 25 whole minutes leave 9 s. Each function
    // returns its own part, not the total in that unit.
    EXPECT_EQ(Times::HoursLeft(now + 3 * 3600 + 25 * 60 + 9), 3);
    EXPECT_EQ(Times::MinutesLeft(now + 3 * 3600 + 25 * 60 + 9), 25);
    EXPECT_EQ(Times::SecondsLeft(now + 3 * 3600 + 25 * 60 + 9), 9);
    // The limit counts as elapsed: 120 s is two minutes, 119 s is not.
    EXPECT_TRUE(Times::IsMinutesElapsedSince(now - 120, 2));
    EXPECT_FALSE(Times::IsMinutesElapsedSince(now - 119, 2));
    Times::SetNowForTests(0);
}

TEST(Extensions, ShuffleAlwaysMovesEachElementDown) {
    // Repeated because an ordinary random shuffle would swap two elements about half the time and
    // could pass a single try by luck.
    for (int i = 0; i < 20; ++i) {
        std::vector<int> two{1, 2};
        Shuffle(two);
        EXPECT_EQ(two, (std::vector<int>{2, 1})) << "two elements always swap";
    }
    std::vector<int> one{5};
    Shuffle(one);
    // A single element has nowhere else to go, so it is the one case where an element keeps its
    // place.
    EXPECT_EQ(one, std::vector<int>{5});
    std::vector<int> many{0, 1, 2, 3, 4, 5, 6, 7};
    Shuffle(many);
    // Each value equals its starting index, so finding i at position i would mean an element had
    // not moved.
    for (int i = 0; i < 8; ++i) EXPECT_NE(many[static_cast<size_t>(i)], i) << "no element stays in place";
}

TEST(Extensions, ShuffledSequenceKeepsEveryElementAndHelpersSetTheirFields) {
    std::vector<int> many{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    std::vector<int> out = Shuffled(many);
    EXPECT_EQ(many, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9})) << "the source is left alone";
    // Sorting a copy and comparing it with the source shows that no element was lost or doubled,
    // whatever the order.
    std::vector<int> sorted = out;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, many);
    EXPECT_TRUE(Shuffled(std::vector<int>{}).empty());

    engine::Material m;
    SetColor(m, engine::Color(0.2f, 0.4f, 0.6f, 0.1f));
    // The alpha of 0.1 passed in is not taken over; the material's alpha reads 1.
    EXPECT_EQ(m.color(), engine::Color(0.2f, 0.4f, 0.6f, 1.0f));
    engine::ParticleSystem p;
    SetEmission(p, false);
    EXPECT_FALSE(GetEmission(p));
    SetEmissionRate(p, 20.0f);
    EXPECT_FLOAT_EQ(p.emission.rateOverTime, 20.0f);
    // Even a null mesh switches the shape to Mesh.
    SetShapeMesh(p, nullptr);
    EXPECT_EQ(p.shape.type, engine::ParticleShape::Mesh);
}

}  // namespace

/*
 * Builds object trees from YAML text and checks the names, layers, transforms, component fields,
 * object references, wake-up order and error messages that result. Two probe behaviours append to
 * the shared list g_awakes when they wake; SetUp empties it, so sizes and indices in it refer to
 * the current test alone. The earlier tests parse text directly with Template, while the last ones
 * go through the Templates lookup. Those reach Resources and Templates by static calls, so they
 * clear the template cache after choosing the roots, and the tests that set their own roots put
 * the defaults back before they end.
 */
#include <gtest/gtest.h>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Layers.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/io/ComponentRegistry.hpp"
#include "engine/io/Resources.hpp"
#include "engine/io/Template.hpp"
#include "engine/io/Templates.hpp"
#include "TestFolder.hpp"

using namespace engine;

namespace {

// What each Awake saw, in order.
struct AwakeRecord {
    std::string object;
    GameObject* instanceRoot;
    bool treeComplete;
    bool referenceSet;
};
std::vector<AwakeRecord> g_awakes;

// Probe with one field of each kind the YAML can fill: a number, a list and object references. Its
// defaults differ from the values in kSaw, so a field that was not loaded shows up.
class Saw : public Behaviour {
public:
    float speed = 1;
    std::vector<int> teeth;
    GameObject* blade = nullptr;
    GameObject* self = nullptr;
    GameObject* none = nullptr;
    // Stays at 1 for a copy built active, even when a child branch is switched on and off later.
    int enables = 0;

    // The names given here are the keys looked up in the YAML. A reference arrives through a
    // setter as a finished object pointer, so the text path has to be resolved inside the copy
    // that owns this component.
    void VisitFields(FieldVisitor& v) override {
        v.Field("speed", speed);
        v.Field("teeth", teeth);
        v.Reference("blade", [this](GameObject* g) { blade = g; });
        v.Reference("self", [this](GameObject* g) { self = g; });
        v.Reference("none", [this](GameObject* g) { none = g; });
    }
    void OnEnable() override { ++enables; }

protected:
    // Takes the evidence at the moment of waking, because a check made after Instantiate returns
    // could not tell whether the tree was complete this early. The records are examined for copies
    // built without a parent, where root() is the copy's own root.
    void Awake() override {
        Transform* root = transform().root();
        g_awakes.push_back(
            {gameObject().name(), &root->gameObject(),
             root->Find("Body/Blade") != nullptr && root->Find("Hidden/Deep") != nullptr,
             blade != nullptr});
    }
};

class Marker : public Behaviour {
public:
    // Counts per component, whereas g_awakes mixes the records of both classes and of several
    // copies.
    int awakes = 0;

protected:
    void Awake() override {
        ++awakes;
        Transform* root = transform().root();
        // A Marker holds no reference, so it reports true for that part and the test can check its
        // records the same way as a Saw's.
        g_awakes.push_back(
            {gameObject().name(), &root->gameObject(),
             root->Find("Body/Blade") != nullptr && root->Find("Hidden/Deep") != nullptr, true});
    }
};

// Body names no layer and so shows inheritance, while Blade overrides it. Hidden is inactive but
// Deep below it is active in its own right with a disabled component, which keeps the three kinds
// of "off" apart. For references, "." means the object itself and "~" means none.
const char* kSaw = R"(name: saw.big
layer: Interactable
position: [1, 2, 3]
rotation: [0, 90, 0]
components:
  - class: test.Saw
    speed: 3
    teeth: [1, 2]
    blade: Body/Blade
    self: .
    none: ~
children:
  - name: Body
    scale: [2, 2, 2]
    children:
      - name: Blade
        layer: Effects
        components:
          - class: test.Marker
  - name: Hidden
    active: false
    components:
      - class: test.Marker
    children:
      - name: Deep
        components:
          - class: test.Marker
            enabled: false
)";

class TemplateTest : public ::testing::Test {
protected:
    // Registering again before each test is allowed because the same name is paired with the same
    // class. The list must be cleared since it outlives the fixture.
    void SetUp() override {
        ComponentRegistry::Register<Saw>("test.Saw");
        ComponentRegistry::Register<Marker>("test.Marker");
        g_awakes.clear();
    }
    World world;
};

}  // namespace

TEST_F(TemplateTest, BuildsTheAuthoredTree) {
    Template t = Template::FromText(kSaw, "Obstacles/saw.big", "Templates/Obstacles/saw.big.yaml");
    // The description can be asked about its root's classes before a copy exists.
    EXPECT_TRUE(t.RootHas("test.Saw"));
    GameObject& saw = t.Instantiate();
    EXPECT_EQ(saw.name(), "saw.big");
    EXPECT_EQ(saw.layer(), Layers::NameToLayer("Interactable"));
    EXPECT_EQ(saw.transform().localPosition(), Vector3(1, 2, 3));
    EXPECT_NEAR(saw.transform().localEulerAngles().y, 90.0f, 1e-3f);
    Transform* body = saw.transform().Find("Body");
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->localScale(), Vector3(2, 2, 2));
    EXPECT_EQ(body->gameObject().layer(), saw.layer());  // inherited from the parent
    EXPECT_EQ(saw.transform().Find("Body/Blade")->gameObject().layer(),
              Layers::NameToLayer("Effects"));

    Saw* c = saw.GetComponent<Saw>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->speed, 3.0f);
    EXPECT_EQ(c->teeth, (std::vector<int>{1, 2}));
    EXPECT_EQ(c->blade, &saw.transform().Find("Body/Blade")->gameObject());
    EXPECT_EQ(c->self, &saw);
    EXPECT_EQ(c->none, nullptr);
    // Filling in the fields must not cost an extra enable: the component is enabled once, for the
    // finished copy.
    EXPECT_EQ(c->enables, 1);
}

TEST_F(TemplateTest, InstancesAreIndependentDeepCopies) {
    Template t = Template::FromText(kSaw, "saw.big", "saw.big.yaml");
    GameObject& parent = world.CreateObject("course");
    GameObject& a = t.Instantiate(&parent.transform());
    GameObject& b = t.Instantiate(&parent.transform());
    ASSERT_NE(&a, &b);
    EXPECT_EQ(a.transform().parent(), &parent.transform());
    Saw* sa = a.GetComponent<Saw>();
    Saw* sb = b.GetComponent<Saw>();
    // References point into their own copy.
    EXPECT_EQ(sa->blade, &a.transform().Find("Body/Blade")->gameObject());
    EXPECT_EQ(sb->blade, &b.transform().Find("Body/Blade")->gameObject());
    // Changes one field, one transform and one active flag in the first copy; the checks below
    // look at the same three in the second.
    sa->speed = 99;
    a.transform().Find("Body")->SetLocalPosition(Vector3(5, 0, 0));
    a.transform().Find("Hidden")->gameObject().SetActive(true);
    EXPECT_EQ(sb->speed, 3.0f);
    // Body has no position in the text, so the authored value is the zero default.
    EXPECT_EQ(b.transform().Find("Body")->localPosition(), Vector3(0.0f));
    EXPECT_FALSE(b.transform().Find("Hidden")->gameObject().activeSelf());
    // The description is untouched: a third copy is as authored.
    GameObject& c = t.Instantiate();
    EXPECT_EQ(c.GetComponent<Saw>()->speed, 3.0f);
}

TEST_F(TemplateTest, AwakeRunsOncePerInstanceAfterTheWholeTreeExists) {
    Template t = Template::FromText(kSaw, "saw.big", "saw.big.yaml");
    GameObject& a = t.Instantiate();
    GameObject& b = t.Instantiate();
    // Per copy: the root's Saw and the active Blade's Marker; the inactive branch waits.
    ASSERT_EQ(g_awakes.size(), 4u);
    // The first record of a copy comes from its root, and even that one must already find
    // Hidden/Deep, the last object in the text. This rules out waking objects while the tree is
    // still being built.
    for (const AwakeRecord& r : g_awakes) {
        EXPECT_TRUE(r.treeComplete) << r.object;
        EXPECT_TRUE(r.referenceSet) << r.object;
    }
    // Records 0 and 1 belong to the first copy and 2 and 3 to the second, so a copy has finished
    // waking its active part before the next is built.
    EXPECT_EQ(g_awakes[0].instanceRoot, &a);
    EXPECT_EQ(g_awakes[0].object, "saw.big");  // parents before children
    EXPECT_EQ(g_awakes[1].object, "Blade");
    EXPECT_EQ(g_awakes[2].instanceRoot, &b);

    // Inactive children stay inactive; they wake at their first activation, once.
    GameObject& hidden = a.transform().Find("Hidden")->gameObject();
    GameObject& deep = a.transform().Find("Hidden/Deep")->gameObject();
    EXPECT_FALSE(hidden.activeSelf());
    EXPECT_FALSE(deep.activeInHierarchy());
    // Deep's own flag is on; it is inactive in the hierarchy merely because Hidden above it is
    // off.
    EXPECT_TRUE(deep.activeSelf());
    EXPECT_FALSE(hidden.GetComponent<Marker>()->awoken());
    // The first activation wakes Hidden and Deep together. Going off and on again must leave both
    // counts at 1.
    hidden.SetActive(true);
    hidden.SetActive(false);
    hidden.SetActive(true);
    EXPECT_EQ(hidden.GetComponent<Marker>()->awakes, 1);
    // Awake runs even for a disabled component, which stays disabled.
    EXPECT_EQ(deep.GetComponent<Marker>()->awakes, 1);
    EXPECT_FALSE(deep.GetComponent<Marker>()->enabled());
    // Four from building the two copies plus Hidden and Deep of the first; the second copy's
    // hidden branch has not been touched.
    EXPECT_EQ(g_awakes.size(), 6u);
    EXPECT_EQ(a.GetComponent<Saw>()->enables, 1);
}

TEST_F(TemplateTest, AnInactiveRootWakesOnActivation) {
    Template t = Template::FromText("active: false\ncomponents:\n  - class: test.Marker\n",
                                    "Misc/marker", "marker.yaml");
    GameObject& m = t.Instantiate();
    EXPECT_EQ(m.name(), "marker");  // named after the file when the root has no name
    EXPECT_FALSE(m.activeSelf());
    EXPECT_EQ(m.GetComponent<Marker>()->awakes, 0);
    // With the root itself inactive nothing wakes during Instantiate, so the count goes from 0 to
    // 1 here.
    m.SetActive(true);
    EXPECT_EQ(m.GetComponent<Marker>()->awakes, 1);
}

TEST_F(TemplateTest, FaultsNameTheFileTheObjectAndTheClass) {
    // Pairs of template text and the message it must produce. The number after the file name
    // counts the text's lines from 1: in the first case the class stands on the fourth line,
    // giving t.yaml:4. The nameless root takes the name 't' from the path argument, hence
    // 't/Body'.
    const std::pair<const char*, const char*> cases[] = {
        {"children:\n  - name: Body\n    components:\n      - class: test.Nope\n",
         "t.yaml:4: object 't/Body': component class 'test.Nope' is not registered"},
        {"components:\n  - class: test.Saw\n    blade: Body/Missing\n",
         "t.yaml:3: key 'components[0].blade': no object 'Body/Missing' in template 't'"},
        {"components:\n  - class: test.Saw\n    speed: fast\n",
         "t.yaml:3: key 'components[0].speed': expected a number, got 'fast' (object 't', "
         "component 'test.Saw')"},
        {"layer: Lava\n", "t.yaml:1: key 'layer': unknown layer 'Lava'"},
        {"children:\n  - scale: [1, 1, 1]\n",
         "t.yaml:2: key 'children[0].name': missing required key"},
        {"components:\n  - speed: 1\n",
         "t.yaml:2: key 'components[0].class': missing required key"},
    };
    for (auto& [text, expected] : cases) {
        size_t before = world.objectCount();
        // Parsing and building share the try block, so a case passes whichever of the two steps
        // reports the fault.
        try {
            Template t = Template::FromText(text, "t", "t.yaml");
            t.Instantiate();
            ADD_FAILURE() << "no error for " << text;
        } catch (const DataError& e) {
            // Looks for the expected text within the message, so more may stand around it.
            EXPECT_NE(std::string(e.what()).find(expected), std::string::npos) << e.what();
        }
        // An unknown class must be noticed before the first object is made. The other faults are
        // not held to that here.
        if (std::string(expected).find("not registered") != std::string::npos) {
            EXPECT_EQ(world.objectCount(), before)
                << "a template with an unknown class built objects";
        }
    }
}

TEST_F(TemplateTest, UnknownFieldsWarnOnTheFirstCopyOnly) {
    Template t =
        Template::FromText("components:\n  - class: test.Saw\n    sped: 3\n", "t", "t.yaml");
    // Created after the parse and before both copies, so the one warning counted has to come from
    // building, and the second copy must stay silent.
    LogCapture log;
    t.Instantiate();
    t.Instantiate();
    EXPECT_EQ(log.Count(), 1) << log.Text();
    EXPECT_TRUE(log.Contains("t.yaml:3: key 'components[0].sped': unknown field")) << log.Text();
}

TEST_F(TemplateTest, RegistryKnowsNamesAndClasses) {
    EXPECT_EQ(ComponentRegistry::NameOf<Saw>(), "test.Saw");
    // An unregistered class yields an empty name instead of an exception.
    EXPECT_EQ(ComponentRegistry::NameOf<Behaviour>(), "");
    EXPECT_NO_THROW(ComponentRegistry::Register<Saw>("test.Saw"));  // again, same class: fine
    // The name already belongs to Saw. Letting a second class take it would change what existing
    // templates build.
    EXPECT_THROW(ComponentRegistry::Register<Marker>("test.Saw"), std::logic_error);
    GameObject& go = world.CreateObject("x");
    EXPECT_THROW(ComponentRegistry::Create("test.Unknown", go), std::invalid_argument);
    // Create returns the new component by its base type, so the cast is what proves that the right
    // class was made.
    EXPECT_NE(dynamic_cast<Marker*>(&ComponentRegistry::Create("test.Marker", go)), nullptr);
}

TEST_F(TemplateTest, TemplatesFolderListsAndCachesByPath) {
    // Start from the default roots with an empty cache, so the lookups below do not depend on
    // which tests ran earlier.
    Resources::ResetToDefaults();
    Templates::Clear();
    auto examples = Templates::Under("Examples");
    ASSERT_GE(examples.size(), 2u);
    // The strict comparison demands sorted names and also rules out duplicates. It needs two
    // entries to mean anything, hence the size check before it.
    for (size_t i = 1; i < examples.size(); ++i)
        EXPECT_LT(examples[i - 1]->name(), examples[i]->name());
    const Template& sign = Templates::Get("Examples/signpost");
    // Equal addresses show that the second request was served from the cache instead of being
    // loaded again.
    EXPECT_EQ(&sign, &Templates::Get("Examples/signpost"));
    GameObject& s = sign.Instantiate();
    EXPECT_EQ(s.layer(), Layers::NameToLayer("Environment"));
    EXPECT_FALSE(s.transform().Find("Board/Arrow")->gameObject().activeSelf());
    EXPECT_THROW(Templates::Get("Examples/nothing"), ResourceError);
}

// A child may start from another template and override its transform and name.
TEST_F(TemplateTest, ChildrenCanIncludeOtherTemplates) {
    auto root = iotest::FreshFolder("res");
    iotest::WriteFile(root / "Templates/Effects/dust.yaml", R"(
name: dust
position: [0, 0.1, 0]
active: false
components:
  - class: test.Marker
children:
  - name: Puff
    components:
      - class: test.Marker
)");
    // Includes the same template twice, once with a new name and position and once unchanged. The
    // blade path uses the new name, Feet, and ends at Puff, which exists only through the include,
    // so references must be resolved after includes are expanded and renamed.
    iotest::WriteFile(root / "Templates/racer.yaml", R"(
name: racer
components:
  - class: test.Saw
    blade: Feet/Puff
children:
  - template: Effects/dust
    name: Feet
    position: [0, 0, -0.3]
  - template: Effects/dust
)");
    // This template includes itself. Loading it has to end in an exception, not in endless
    // recursion.
    iotest::WriteFile(root / "Templates/loop.yaml", "name: loop\nchildren:\n  - template: loop\n");
    Resources::SetRoots({root});
    Templates::Clear();
    GameObject& racer = Templates::Instantiate("racer");
    Transform* feet = racer.transform().Find("Feet");
    ASSERT_NE(feet, nullptr);
    EXPECT_EQ(feet->localPosition(), Vector3(0, 0, -0.3f));
    EXPECT_FALSE(feet->gameObject().activeSelf()) << "what the child does not write comes from the included root";
    EXPECT_NE(feet->gameObject().GetComponent<Marker>(), nullptr);
    EXPECT_NE(racer.transform().Find("dust/Puff"), nullptr) << "an include without a name keeps its own";
    EXPECT_EQ(racer.GetComponent<Saw>()->blade, &racer.transform().Find("Feet/Puff")->gameObject());
    EXPECT_THROW(Templates::Get("loop"), std::exception);
    // Drop the cached templates of the temporary folder before going back to the default roots, so
    // that later tests do not receive them.
    Templates::Clear();
    Resources::ResetToDefaults();
}

// A misspelt class is found when the templates are loaded, not when the first copy is
// built (that was mid-race, with a message naming the pool instead of file and class).
TEST_F(TemplateTest, EveryTemplatesClassesAreCheckedAtLoad) {
    auto root = iotest::FreshFolder("res");
    iotest::WriteFile(root / "Templates/Effects/dust.yaml", "name: dust\ncomponents:\n  - class: test.Marker\n");
    iotest::WriteFile(root / "Templates/Obstacles/saw.yaml",
                      "name: saw\nchildren:\n  - name: Blade\n    components:\n      - class: test.Sawx\n");
    Resources::SetRoots({root});
    Templates::Clear();
    try {
        Templates::ValidateAll();
        ADD_FAILURE() << "an unknown class passed";
    } catch (const DataError& e) {
        // Compares the whole message, unlike the table of faults above. The path starts at the
        // root folder's own name, not at the full location on disk.
        EXPECT_EQ(std::string(e.what()),
                  root.filename().string() + "/Templates/Obstacles/saw.yaml" +
                      ":5: object 'saw/Blade': component class 'test.Sawx' is not registered");
    }
    // Removes the one faulty file. The cache must be cleared too, so that the second validation
    // reads the folder as it is now.
    std::filesystem::remove(root / "Templates/Obstacles/saw.yaml");
    Templates::Clear();
    EXPECT_NO_THROW(Templates::ValidateAll());
    Templates::Clear();
    Resources::ResetToDefaults();
}

/*
 * Checks that one VisitFields description of a record serves both directions: FieldReader fills
 * the record from a parsed document, and FieldWriter turns it back into nodes that can be printed
 * as YAML or JSON. Settings carries the field kinds under test, with Limits and Point nested
 * inside it, and kAuthored is the text that the reading and round-trip tests start from. The tests
 * parse text into a DataDocument, pass its root to the reader, then check the fields, the captured
 * log or the thrown DataError. Unknown keys only warn, while values of a wrong type throw.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.hpp"
#include "engine/io/DataDocument.hpp"
#include "engine/io/FieldReader.hpp"
#include "engine/io/FieldWriter.hpp"
#include "engine/math/Curve.hpp"

using namespace engine;

namespace {

enum class Mode { Slow,
                  Fast,
                  Wild };

// The weight default of 1 matters: the first authored point leaves weight out, and the reading
// test expects 1 there.
struct Point : Fields {
    Vector3 at{0.0f};
    float weight = 1;
    void VisitFields(FieldVisitor& v) override {
        v.Field("at", at);
        v.Field("weight", weight);
    }
};

// Only high is authored, as 20, so a read must replace the 10 and leave low at 0.
struct Limits : Fields {
    int low = 0;
    int high = 10;
    void VisitFields(FieldVisitor& v) override {
        v.Field("low", low);
        v.Field("high", high);
    }
};

// The plain fields start at values other than those in kAuthored, so a field that the reader
// skipped would fail its check instead of passing by luck.
struct Settings : Fields {
    bool enabled = false;
    int count = 1;
    float speed = 1;
    std::string label = "none";
    Vector2 size{1.0f};
    Vector3 axis{0, 1, 0};
    Vector4 plane{0.0f};
    Color tint = Color::White();
    std::vector<int> steps;
    std::vector<float> weights;
    std::vector<std::string> names;
    std::vector<Vector3> path;
    std::vector<Color> palette;
    Mode mode = Mode::Slow;
    Limits limits;
    std::vector<Point> points;
    Curve curve;
    void VisitFields(FieldVisitor& v) override {
        v.Field("enabled", enabled);
        v.Field("count", count);
        v.Field("speed", speed);
        v.Field("label", label);
        v.Field("size", size);
        v.Field("axis", axis);
        v.Field("plane", plane);
        v.Field("tint", tint);
        v.Field("steps", steps);
        v.Field("weights", weights);
        v.Field("names", names);
        v.Field("path", path);
        v.Field("palette", palette);
        // The value travels as one of these names, and an unknown name is reported with the
        // choices in this order: Slow, Fast, Wild.
        v.Enum("mode", mode, {{"Slow", Mode::Slow}, {"Fast", Mode::Fast}, {"Wild", Mode::Wild}});
        v.Field("limits", limits);
        VisitRecords(v, "points", points);
        v.Field("curve", curve);
    }
};

// The quotes keep 007 as text and stop # from starting a YAML comment. Axis is a map while the
// other vectors are lists, and palette mixes a hex string with a list of four numbers, so both
// spellings are read. The curve keys stand in reverse time order, which the sorting check needs.
const char* kAuthored = R"(enabled: true
count: 4
speed: 2.5
label: "007"
size: [2, 3]
axis: {x: 1, y: 0, z: 0}
plane: [0, 1, 0, -2]
tint: "#00FF00"
steps: [1, 2, 3]
weights: [0.5, 0.25]
names: [a, b]
path: [[0, 0, 0], [0, 0, 10]]
palette: ["#FF0000", [0, 0, 1, 0.5]]
mode: Fast
limits: {high: 20}
points:
  - at: [1, 2, 3]
  - at: [4, 5, 6]
    weight: 2
curve:
  keys:
    - {time: 1, value: 1}
    - {time: 0, value: 0}
)";

}  // namespace

TEST(FieldReader, ReadsEveryFieldKindAndKeepsDefaultsOfAbsentOnes) {
    DataDocument doc = DataDocument::FromYamlText(kAuthored, "s.yaml");
    Settings s;
    LogCapture log;
    FieldReader::Read(doc.root(), s);
    EXPECT_EQ(log.Count(), 0) << log.Text();
    EXPECT_TRUE(s.enabled);
    EXPECT_EQ(s.count, 4);
    EXPECT_EQ(s.speed, 2.5f);
    EXPECT_EQ(s.label, "007");
    EXPECT_EQ(s.size, Vector2(2, 3));
    EXPECT_EQ(s.axis, Vector3(1, 0, 0));
    EXPECT_EQ(s.plane, Vector4(0, 1, 0, -2));
    EXPECT_EQ(s.tint, Color(0, 1, 0, 1));
    EXPECT_EQ(s.steps, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(s.weights, (std::vector<float>{0.5f, 0.25f}));
    EXPECT_EQ(s.names, (std::vector<std::string>{"a", "b"}));
    // Sizes are asserted, not just expected, because the indexing after them would run past the
    // end of a shorter list.
    ASSERT_EQ(s.path.size(), 2u);
    EXPECT_EQ(s.path[1], Vector3(0, 0, 10));
    ASSERT_EQ(s.palette.size(), 2u);
    EXPECT_EQ(s.palette[1], Color(0, 0, 1, 0.5f));
    EXPECT_EQ(s.mode, Mode::Fast);
    EXPECT_EQ(s.limits.low, 0);  // absent: default kept
    EXPECT_EQ(s.limits.high, 20);
    ASSERT_EQ(s.points.size(), 2u);
    EXPECT_EQ(s.points[0].weight, 1.0f);
    EXPECT_EQ(s.points[1].at, Vector3(4, 5, 6));
    EXPECT_EQ(s.points[1].weight, 2.0f);
    ASSERT_EQ(s.curve.keys().size(), 2u);
    EXPECT_EQ(s.curve.keys()[0].time, 0.0f);  // sorted after reading
    EXPECT_FLOAT_EQ(s.curve.Evaluate(1.0f), 1.0f);
}

TEST(FieldReader, UnknownKeysWarnWithFileLineAndKey) {
    DataDocument doc =
        DataDocument::FromYamlText("count: 2\nspede: 3\nlimits:\n  hihg: 4\n", "s.yaml");
    Settings s;
    LogCapture log;
    FieldReader::Read(doc.root(), s);
    // The misspelt keys do not stop the read, so the valid count beside them is still stored.
    EXPECT_EQ(s.count, 2);
    EXPECT_EQ(log.Count(), 2) << log.Text();
    EXPECT_TRUE(log.Contains("s.yaml:2: key 'spede': unknown field")) << log.Text();
    EXPECT_TRUE(log.Contains("s.yaml:4: key 'limits.hihg': unknown field")) << log.Text();
}

TEST(FieldReader, WrongTypesThrowWithFileLineAndKey) {
    // The expected texts may be just a part of the message, as they are searched for with find. In
    // the tint case the unquoted # begins a YAML comment, so the key has no value and the message
    // says it got nothing.
    const std::pair<const char*, const char*> cases[] = {
        {"speed: fast\n", "f.yaml:1: key 'speed': expected a number, got 'fast'"},
        {"mode: Medium\n", "f.yaml:1: key 'mode': expected one of Slow, Fast, Wild, got 'Medium'"},
        {"limits: 5\n", "f.yaml:1: key 'limits': expected a map of fields, got '5'"},
        {"points:\n  - at: [1, 2]\n", "f.yaml:2: key 'points[0].at': expected a 3D vector"},
        {"points: {at: 1}\n", "f.yaml:1: key 'points': expected a list, got a map"},
        {"tint: #FF0000\n",
         "f.yaml:1: key 'tint': expected a colour, got nothing (quote hex colours"},
        {"steps: [1, two]\n", "f.yaml:1: key 'steps[1]': expected an integer, got 'two'"},
    };
    for (auto& [text, expected] : cases) {
        DataDocument doc = DataDocument::FromYamlText(text, "f.yaml");
        Settings s;
        try {
            FieldReader::Read(doc.root(), s);
            // Records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << "no error for " << text;
        } catch (const DataError& e) {
            EXPECT_NE(std::string(e.what()).find(expected), std::string::npos) << e.what();
        }
    }
}

TEST(FieldReader, ReferencesNeedATemplate) {
    struct WithReference : Fields {
        void VisitFields(FieldVisitor& v) override {
            v.Reference("target", [](GameObject*) {});
        }
    } r;
    DataDocument doc = DataDocument::FromYamlText("target: Body\n", "r.yaml");
    EXPECT_THROW(FieldReader::Read(doc.root(), r), DataError);
}

TEST(FieldWriter, WrittenFieldsReadBackEqual) {
    DataDocument doc = DataDocument::FromYamlText(kAuthored, "s.yaml");
    Settings original;
    FieldReader::Read(doc.root(), original);
    // 0.1 has no exact binary form, so it comes back equal only if the writer prints enough digits
    // to identify the float.
    original.speed = 0.1f;
    DataNode written = FieldWriter::Write(original);
    for (const std::string& text : {DataDocument::ToYaml(written), DataDocument::ToJson(written)}) {
        SCOPED_TRACE(text);
        // A map printed as JSON opens with a brace, which is how the loop picks the matching
        // parser.
        DataDocument back = text.front() == '{' ? DataDocument::FromJsonText(text, "w.json")
                                                : DataDocument::FromYamlText(text, "w.yaml");
        Settings copy;
        LogCapture log;
        FieldReader::Read(back.root(), copy);
        // An empty log shows that the writer produced no key that the reader does not know.
        EXPECT_EQ(log.Count(), 0) << log.Text();
        EXPECT_EQ(copy.speed, 0.1f);
        EXPECT_EQ(copy.label, "007");
        EXPECT_EQ(copy.mode, Mode::Fast);
        EXPECT_EQ(copy.tint, original.tint);
        EXPECT_EQ(copy.palette, original.palette);
        EXPECT_EQ(copy.limits.high, 20);
        ASSERT_EQ(copy.points.size(), 2u);
        EXPECT_EQ(copy.points[1].at, original.points[1].at);
        EXPECT_EQ(copy.curve.keys().size(), 2u);
    }
}

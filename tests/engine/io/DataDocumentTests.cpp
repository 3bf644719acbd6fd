#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <functional>

#include "engine/io/DataDocument.hpp"

using namespace engine;

namespace {

DataDocument Parse(const std::string& format, const std::string& text) {
    return format == "json" ? DataDocument::FromJsonText(text, "x.json")
                            : DataDocument::FromYamlText(text, "assets/Settings/x.yaml");
}

struct BadInput {
    const char* format;
    const char* text;
    std::function<void(const DataNode&)> read;  // empty: parsing alone must fail
    const char* expected;
};

}  // namespace

TEST(DataDocument, MalformedInputsNameFileLineAndKey) {
    const BadInput cases[] = {
        {"yaml", "speed: fast\n", [](const DataNode& r) { r.Get<float>("speed"); },
         "assets/Settings/x.yaml:1: key 'speed': expected a number, got 'fast'"},
        {"yaml", "a: 1\nb:\n  c: 2\n", [](const DataNode& r) { r["b"].Get<int>("d"); },
         "x.yaml:2: key 'b.d': missing required key"},
        {"yaml", "a: 1\nb: 2\na: 3\n", nullptr,
         "x.yaml:3: key 'a': duplicate key (first written at line 1)"},
        {"yaml", "outer:\n  x: 1\n  y: 2\n  x: 3\n", nullptr,
         "x.yaml:4: key 'outer.x': duplicate key"},
        {"yaml", "a: [1, 2\nb: 3\n", nullptr, "x.yaml:2: end of sequence flow not found"},
        {"yaml", "p: [1, 2]\n", [](const DataNode& r) { r.Get<Vector3>("p"); },
         "x.yaml:1: key 'p': expected a 3D vector ([x, y, z] or {x:, y:, z:}), got a list of 2"},
        {"yaml", "p:\n  - 1\n  - x\n  - 3\n", [](const DataNode& r) { r.Get<Vector3>("p"); },
         "x.yaml:3: key 'p[1]': expected a number, got 'x'"},
        {"yaml", "p: {x: 1, y: 2}\n", [](const DataNode& r) { r.Get<Vector3>("p"); },
         "key 'p': missing 'z'"},
        {"yaml", "p: {x: 1, y: 2, zz: 3}\n", [](const DataNode& r) { r.Get<Vector3>("p"); },
         "key 'p.zz': unexpected key in a 3D vector"},
        {"yaml", "c: '#12345'\n", [](const DataNode& r) { r.Get<Color>("c"); },
         "key 'c': expected a colour (\"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a]), got '#12345'"},
        {"yaml", "n: 1.5\n", [](const DataNode& r) { r.Get<int>("n"); },
         "key 'n': expected an integer, got '1.5'"},
        {"yaml", "n: '5'\n", [](const DataNode& r) { r.Get<int>("n"); },
         "key 'n': expected an integer, got '5'"},
        {"yaml", "n: 99999999999\n", [](const DataNode& r) { r.Get<int>("n"); },
         "key 'n': integer 99999999999 is out of range"},
        {"yaml", "b: maybe\n", [](const DataNode& r) { r.Get<bool>("b"); },
         "key 'b': expected true or false, got 'maybe'"},
        {"yaml", "l: 5\n", [](const DataNode& r) { r.Get<std::vector<int>>("l"); },
         "key 'l': expected a list, got '5'"},
        {"yaml", "s: [1, 2]\n", [](const DataNode& r) { r.Get<std::string>("s"); },
         "key 's': expected a string, got a list"},
        {"yaml", "items:\n  - n: 1\n  - n: oops\n",
         [](const DataNode& r) {
             for (const DataNode& i : r["items"].items()) i.Get<int>("n");
         },
         "x.yaml:3: key 'items[1].n': expected an integer, got 'oops'"},
        {"yaml", "- 1\n- 2\n", [](const DataNode& r) { r.Get<int>("n"); },
         "x.yaml:1: expected a map with key 'n', got a list"},
        {"json", "{\"a\": 1,\n \"b\": }", nullptr,
         "x.json:2: syntax error while parsing value - unexpected '}'"},
        {"json", "{\"a\": [1, 2", nullptr,
         "x.json:1: syntax error while parsing array - unexpected end of input"},
        {"json", "{\"a\": 1,\n\"a\": 2}", nullptr,
         "x.json:2: key 'a': duplicate key (first written at line 1)"},
        {"json", "{\n  \"speed\": \"fast\"\n}", [](const DataNode& r) { r.Get<float>("speed"); },
         "x.json:2: key 'speed': expected a number, got 'fast'"},
        {"json", "{\n  \"n\": \"5\"\n}", [](const DataNode& r) { r.Get<int>("n"); },
         "x.json:2: key 'n': expected an integer, got '5'"},
        {"json", "{\"list\": [\n 1,\n {\"v\": true}\n]}",
         [](const DataNode& r) { r["list"][1].Get<float>("v"); },
         "x.json:3: key 'list[1].v': expected a number, got 'true'"},
    };
    for (const BadInput& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            DataDocument doc = Parse(c.format, c.text);
            ASSERT_TRUE(c.read) << "parsing should have failed";
            c.read(doc.root());
            ADD_FAILURE() << "no error; expected: " << c.expected;
        } catch (const DataError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos)
                << "message: " << e.what() << "\nexpected: " << c.expected;
        }
    }
}

TEST(DataDocument, TypedReadsAndOptionalDefaults) {
    DataDocument doc = DataDocument::FromYamlText(R"(
count: 3
speed: -2.5
on: true
name: 'Ann'
list: [1, 2, 3]
position: [1, 2, 3]
offset: {x: 1, y: -1, z: 0.5}
size: [4, 5]
quat: [0, 0, 0, 1]
hex: "#FF8000"
hexAlpha: "#FF800080"
rgba: [0.5, 0.25, 1, 0.75]
rgb: {r: 1, g: 0, b: 0}
empty:
colors: ["#000000", [1, 1, 1]]
)",
                                                  "t.yaml");
    const DataNode& r = doc.root();
    EXPECT_EQ(r.Get<int>("count"), 3);
    EXPECT_EQ(r.Get<float>("speed"), -2.5f);
    EXPECT_TRUE(r.Get<bool>("on"));
    EXPECT_EQ(r.Get<std::string>("name"), "Ann");
    EXPECT_EQ(r.Get<std::vector<int>>("list"), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(r.Get<Vector3>("position"), Vector3(1, 2, 3));
    EXPECT_EQ(r.Get<Vector3>("offset"), Vector3(1, -1, 0.5f));
    EXPECT_EQ(r.Get<Vector2>("size"), Vector2(4, 5));
    EXPECT_EQ(r.Get<Vector4>("quat"), Vector4(0, 0, 0, 1));
    EXPECT_EQ(r.Get<Color>("hex"), Color(1, 128 / 255.0f, 0, 1));
    EXPECT_FLOAT_EQ(r.Get<Color>("hexAlpha").a, 128 / 255.0f);
    EXPECT_EQ(r.Get<Color>("rgba"), Color(0.5f, 0.25f, 1, 0.75f));
    EXPECT_EQ(r.Get<Color>("rgb"), Color(1, 0, 0, 1));
    EXPECT_EQ(r.Get<std::vector<Color>>("colors").size(), 2u);
    // Optional getters: absent or null keys give the fallback, present ones must be right.
    EXPECT_EQ(r.Get<int>("missing", 7), 7);
    EXPECT_EQ(r.Get<int>("empty", 9), 9);
    EXPECT_FALSE(r.Has("empty"));
    EXPECT_TRUE(r.Has("count"));
    EXPECT_THROW(r.Get<int>("speed", 0), DataError);
    EXPECT_EQ(r["position"].line(), 7);
    EXPECT_EQ(r["offset"]["y"].path(), "offset.y");
}

TEST(DataDocument, JsonValuesCarryTheirLines) {
    DataDocument doc = DataDocument::FromJsonText(
        "{\n  \"a\": {\n    \"b\": [10, 20]\n  },\n  \"c\": 1.25\n}", "j.json");
    const DataNode& r = doc.root();
    EXPECT_EQ(r["a"].line(), 2);
    EXPECT_EQ(r["a"]["b"].line(), 3);
    EXPECT_EQ(r["a"]["b"][1].As<int>(), 20);
    EXPECT_EQ(r["c"].line(), 5);
    EXPECT_EQ(r.Get<float>("c"), 1.25f);
}

TEST(DataDocument, FloatsReadBackBitForBit) {
    const float values[] = {0.1f,         1.0f / 3.0f,  -0.0f,       FLT_MIN, FLT_MAX,
                            FLT_TRUE_MIN, 123456792.0f, 16777216.0f, 1e-7f,   2.5e10f,
                            -7.000001f,   INFINITY,     -INFINITY};
    DataNode list = DataNode::List();
    for (float v : values) list.Add(DataNode::Scalar(FormatFloat(v)));
    DataNode root = DataNode::Map();
    root.Set("values", list);
    for (const std::string& text : {DataDocument::ToYaml(root), DataDocument::ToJson(root)}) {
        bool json = text.front() == '{';
        DataDocument back = json ? DataDocument::FromJsonText(text, "f.json")
                                 : DataDocument::FromYamlText(text, "f.yaml");
        const auto& items = back.root()["values"].items();
        ASSERT_EQ(items.size(), std::size(values));
        for (size_t i = 0; i < items.size(); ++i) {
            if (json && std::isinf(values[i])) continue;  // JSON has no number for infinity
            float got = items[i].As<float>();
            EXPECT_EQ(std::memcmp(&got, &values[i], sizeof got), 0) << items[i].text() << " in\n"
                                                                    << text;
        }
    }
}

TEST(DataDocument, WritersKeepStringsThatLookLikeOtherTypes) {
    DataNode root = DataNode::Map();
    for (const char* s : {"123", "true", "", "~", "1.5", "#FF0000", "a: b", "plain"})
        root.Set(std::string("k") + std::to_string(root.size()), DataNode::Scalar(s, true));
    root.Set("n", DataNode::Scalar("42"));
    for (const std::string& text : {DataDocument::ToYaml(root), DataDocument::ToJson(root)}) {
        SCOPED_TRACE(text);
        bool json = text.front() == '{';
        DataDocument back = json ? DataDocument::FromJsonText(text, "w.json")
                                 : DataDocument::FromYamlText(text, "w.yaml");
        ASSERT_EQ(back.root().size(), root.size());
        for (size_t i = 0; i + 1 < root.size(); ++i) {
            EXPECT_TRUE(back.root().items()[i].quoted() ||
                        back.root().items()[i].text() == "plain");
            EXPECT_EQ(back.root().items()[i].As<std::string>(), root.items()[i].text());
        }
        EXPECT_EQ(back.root().Get<int>("n"), 42);
    }
}

/*
 * Checks reading, writing and error reporting of the DataNode tree that both JSON and YAML text
 * are parsed into. A DataDocument owns the tree, typed getters convert its scalars on demand, and
 * both parsing and reading throw DataError with the place of the mistake. The table test feeds it
 * damaged input and looks for fragments of those messages. The writer tests build a tree by hand,
 * write it in one or both formats, parse the text again and compare, so writer and parser are
 * checked against each other.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <functional>

#include "engine/io/DataDocument.hpp"

using namespace engine;

namespace {

// Anything but "json" is taken as YAML. The names only label error messages; the text comes from
// the argument.
DataDocument Parse(const std::string& format, const std::string& text) {
    return format == "json" ? DataDocument::FromJsonText(text, "x.json")
                            : DataDocument::FromYamlText(text, "assets/Settings/x.yaml");
}

// One damaged input, the read that should trip over it, and a piece of the message it must give.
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
             // The first item reads as 1, so the error comes from the second, which the message
             // names by its index from zero.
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
        {"json", "", nullptr, "x.json: the file is empty"},
        {"json", " \n\t\n", nullptr, "x.json: the file is empty"},
        {"json", "{\"list\": [\n 1,\n {\"v\": true}\n]}",
         [](const DataNode& r) { r["list"][1].Get<float>("v"); },
         "x.json:3: key 'list[1].v': expected a number, got 'true'"},
    };
    for (const BadInput& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            // Rows without a read function must throw here. The document is held in a local so
            // that the nodes handed to the read function stay alive.
            DataDocument doc = Parse(c.format, c.text);
            // An empty std::function is false, so a row that should have failed in parsing stops
            // here rather than calling nothing.
            ASSERT_TRUE(c.read) << "parsing should have failed";
            c.read(doc.root());
            ADD_FAILURE() << "no error; expected: " << c.expected;
        } catch (const DataError& e) {
            // A search for a part, not an exact match, so a row may leave out the file name or the
            // end of the message.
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
    // Hex pairs are divided by 255: FF gives 1 and 80 gives 128/255. Without an alpha pair the
    // colour is opaque, as is the r, g, b map below.
    EXPECT_EQ(r.Get<Color>("hex"), Color(1, 128 / 255.0f, 0, 1));
    EXPECT_FLOAT_EQ(r.Get<Color>("hexAlpha").a, 128 / 255.0f);
    EXPECT_EQ(r.Get<Color>("rgba"), Color(0.5f, 0.25f, 1, 0.75f));
    EXPECT_EQ(r.Get<Color>("rgb"), Color(1, 0, 0, 1));
    // Items of one list may use different colour forms, here a hex string and three numbers.
    EXPECT_EQ(r.Get<std::vector<Color>>("colors").size(), 2u);
    // Optional getters: absent or null keys give the fallback, present ones must be right.
    EXPECT_EQ(r.Get<int>("missing", 7), 7);
    EXPECT_EQ(r.Get<int>("empty", 9), 9);
    // The key is written but has no value, and a null counts as absent.
    EXPECT_FALSE(r.Has("empty"));
    EXPECT_TRUE(r.Has("count"));
    // The fallback does not hide a wrong value: -2.5 is present and not an integer, so the read
    // still throws.
    EXPECT_THROW(r.Get<int>("speed", 0), DataError);
    EXPECT_EQ(r["position"].line(), 7);
    EXPECT_EQ(r["offset"]["y"].path(), "offset.y");
}

TEST(DataDocument, JsonValuesCarryTheirLines) {
    DataDocument doc = DataDocument::FromJsonText(
        "{\n  \"a\": {\n    \"b\": [10, 20]\n  },\n  \"c\": 1.25\n}", "j.json");
    const DataNode& r = doc.root();
    EXPECT_EQ(r["a"].line(), 2);
    // Lines count from 1, and a nested value carries the line it is written on, not that of its
    // parent.
    EXPECT_EQ(r["a"]["b"].line(), 3);
    // As converts the node itself, where Get first looks up a key in a map.
    EXPECT_EQ(r["a"]["b"][1].As<int>(), 20);
    EXPECT_EQ(r["c"].line(), 5);
    EXPECT_EQ(r.Get<float>("c"), 1.25f);
}

TEST(DataDocument, FloatsReadBackBitForBit) {
    // Values that break careless formatting: the signed zero, the smallest normal and subnormal
    // floats, the largest float, and 123456792, which needs nine digits to come back exactly.
    const float values[] = {0.1f, 1.0f / 3.0f, -0.0f, FLT_MIN, FLT_MAX,
                            FLT_TRUE_MIN, 123456792.0f, 16777216.0f, 1e-7f, 2.5e10f,
                            -7.000001f, INFINITY, -INFINITY};
    DataNode list = DataNode::List();
    for (float v : values) list.Add(DataNode::Scalar(FormatFloat(v)));
    DataNode root = DataNode::Map();
    root.Set("values", list);
    for (const std::string& text : {DataDocument::ToYaml(root), DataDocument::ToJson(root)}) {
        // The root is a map, so the JSON text begins with a brace; that tells the two outputs
        // apart.
        bool json = text.front() == '{';
        DataDocument back = json ? DataDocument::FromJsonText(text, "f.json")
                                 : DataDocument::FromYamlText(text, "f.yaml");
        const auto& items = back.root()["values"].items();
        // Stops here on a wrong count, since the loop uses the same index into both lists.
        ASSERT_EQ(items.size(), std::size(values));
        for (size_t i = 0; i < items.size(); ++i) {
            if (json && std::isinf(values[i])) continue;  // JSON has no number for infinity
            float got = items[i].As<float>();
            // Compares bytes because == calls -0.0 and 0.0 equal and would miss a lost sign.
            EXPECT_EQ(std::memcmp(&got, &values[i], sizeof got), 0) << items[i].text() << " in\n"
                                                                    << text;
        }
    }
}

TEST(DataDocument, WritersKeepStringsThatLookLikeOtherTypes) {
    DataNode root = DataNode::Map();
    // The second argument of Scalar marks the text as a string, so the writer has to keep "123"
    // from coming back as a number. The keys take the current size and run from k0 to k7.
    for (const char* s : {"123", "true", "", "~", "1.5", "#FF0000", "a: b", "plain"})
        root.Set(std::string("k") + std::to_string(root.size()), DataNode::Scalar(s, true));
    // Not marked as a string, so it must come back as a number. It is added last, and the loop
    // below stops one short to leave it out.
    root.Set("n", DataNode::Scalar("42"));
    for (const std::string& text : {DataDocument::ToYaml(root), DataDocument::ToJson(root)}) {
        SCOPED_TRACE(text);
        bool json = text.front() == '{';
        DataDocument back = json ? DataDocument::FromJsonText(text, "w.json")
                                 : DataDocument::FromYamlText(text, "w.yaml");
        ASSERT_EQ(back.root().size(), root.size());
        for (size_t i = 0; i + 1 < root.size(); ++i) {
            // Only "plain" may be written bare; the others would turn into a number, a boolean, a
            // null, a comment or a map, or lose their string mark.
            EXPECT_TRUE(back.root().items()[i].quoted() ||
                        back.root().items()[i].text() == "plain");
            EXPECT_EQ(back.root().items()[i].As<std::string>(), root.items()[i].text());
        }
        EXPECT_EQ(back.root().Get<int>("n"), 42);
    }
}

// Nesting beyond the limit is damage like any other, found at once and cheaply: a file
// of nothing but brackets used to cost memory with the square of its depth.
TEST(DataDocument, NestingDeeperThanTheLimitIsRefused) {
    const int limit = DataDocument::MaxDepth;
    // Builds depth openers, a 1 and as many closers: "[", "]" and 2 give "[[1]]".
    auto nested = [](const char* open, const char* close, int depth) {
        std::string s;
        for (int i = 0; i < depth; ++i) s += open;
        s += "1";
        for (int i = 0; i < depth; ++i) s += close;
        return s;
    };
    // One level past the limit for lists and maps in both formats, then 409600 open brackets that
    // are never closed.
    const struct {
        const char* format;
        std::string text;
    } deep[] = {
        {"json", nested("[", "]", limit + 1)},
        {"json", nested("{\"k\":", "}", limit + 1)},
        {"yaml", nested("[", "]", limit + 1)},
        {"yaml", nested("{k: ", "}", limit + 1)},
        {"json", std::string(400 * 1024, '[')},  // the damaged file of the report
        {"yaml", std::string(400 * 1024, '[')},
    };
    for (const auto& c : deep) {
        SCOPED_TRACE(std::string(c.format) + " of " + std::to_string(c.text.size()) + " bytes");
        try {
            Parse(c.format, c.text);
            ADD_FAILURE() << "parsed";
        } catch (const DataError& e) {
            // yaml-cpp refuses very deep flows itself before our limit is reached.
            if (c.text.size() < 1000) {
                // The texts one level too deep are under 400 bytes, so they are held to the exact
                // message; the long ones only have to end in a DataError.
                EXPECT_NE(std::string(e.what()).find("nested deeper than 64 levels"), std::string::npos) << e.what();
            }
        }
    }
    // At the limit everything still reads, and the innermost value knows its whole path.
    DataDocument ok = Parse("json", nested("{\"k\":", "}", limit));
    // Walks down by pointer, one "k" per level, so no node is copied; ok has to outlive the walk.
    const DataNode* n = &ok.root();
    for (int i = 0; i < limit; ++i) n = &(*n)["k"];
    EXPECT_EQ(n->As<int>(), 1);
    std::string path = "k";
    // The first name has no dot before it, so the loop adds one fewer than the limit.
    for (int i = 1; i < limit; ++i) path += ".k";
    EXPECT_EQ(n->path(), path);
    DataDocument list = Parse("yaml", nested("[", "]", limit));
    // The root has no name of its own, so the path starts with the index.
    EXPECT_EQ(list.root()[size_t{0}][size_t{0}].path(), "[0][0]");
}

// Every string the writer emits reads back as the same string: control characters and
// edge spaces are quoted like text that would read as a number or null.
TEST(DataDocument, YamlWriterQuotesEveryStringThatWouldNotReadBack) {
    // Written bare, these would lose a space or line break, be taken for a comment, list, map or
    // quoted text, or read as a number, boolean or null. "plain" is the one that needs no quotes.
    const char* texts[] = {"x\r", "x\n", "\r", "\tx", "x\t", " x", "x ", "a\nb", "a\x7f", "\x1b[0m",
                           "#x", "- x", ": x", "[x]", "{x}", "x: y", "'x'", "\"x\"", "null",
                           "True", "0x1F", "1e5", ".inf", "plain"};
    {
        DataNode root = DataNode::Map();
        DataNode list = DataNode::List();
        for (const char* t : texts) {
            // Each text is tried in three places: as a map value, as a list item and as a key. The
            // map grows by two each turn, so the made-up keys are k0, k2, k4 and so on.
            root.Set(std::string("k") + std::to_string(root.size()), DataNode::Scalar(t, true));
            list.Add(DataNode::Scalar(t, true));
            root.Set(t, DataNode::Scalar("key"));  // keys too
        }
        // A key past the 1024-character limit of plain keys once its escapes are written.
        root.Set(std::string(300, '\x04') + "=", DataNode::Scalar("long key"));
        root.Set("list", list);
        std::string text = DataDocument::ToYaml(root);
        SCOPED_TRACE(text);
        DataDocument back = DataDocument::FromYamlText(text, "w.yaml");
        // Compares names and order first, so that the same index below means the same entry in
        // both trees.
        ASSERT_EQ(back.root().keys(), root.keys());
        for (size_t i = 0; i < root.size(); ++i) {
            const DataNode& a = root.items()[i];
            const DataNode& b = back.root().items()[i];
            // The one entry that is not a scalar is the list, which is compared item by item after
            // the loop.
            if (a.IsScalar()) {
                EXPECT_EQ(b.As<std::string>(), a.text()) << "key " << root.keys()[i];
            }
        }
        // An item lost or split in writing would show as a different count, and the loop may then
        // index both lists alike.
        ASSERT_EQ(back.root()["list"].size(), list.size());
        for (size_t i = 0; i < list.size(); ++i) EXPECT_EQ(back.root()["list"][i].As<std::string>(), list[i].text());
    }
}

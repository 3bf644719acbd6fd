/*
 * Checks how RichText::Parse splits marked-up text into a plain string and a list of styled runs.
 * One table gives the source, the expected plain text and the expected runs, and a single loop
 * compares them.
 */
#include <gtest/gtest.h>

#include "engine/ui/RichText.hpp"

using namespace engine;

namespace {

// A size of 0 means that the run has no size of its own.
struct RunSpec {
    const char* text;
    bool bold;
    const char* color;  // null: the text's own colour
    float size;
};

struct RichCase {
    const char* source;
    const char* plain;
    std::vector<RunSpec> runs;
    // When false, tags must come through as ordinary characters in one unstyled run.
    bool markup = true;
};

}  // namespace

TEST(RichText, TagsBecomeStyledRuns) {
    // Styles nest: closing the inner colour brings the outer one back, so "c" is red again after
    // the blue "b". A refused opening tag leaves its closing tag as text too.
    const RichCase cases[] = {
        {"plain words", "plain words", {{"plain words", false, nullptr, 0}}},
        {"a<b>b</b>c", "abc", {{"a", false, nullptr, 0}, {"b", true, nullptr, 0}, {"c", false, nullptr, 0}}},
        {"<color=#FF0000>red</color> x", "red x", {{"red", false, "#FF0000", 0}, {" x", false, nullptr, 0}}},
        {"<size=40>big</size>small", "bigsmall", {{"big", false, nullptr, 40}, {"small", false, nullptr, 0}}},
        {"<b><color=#00FF00>g<size=10>s</size></color></b>", "gs", {{"g", true, "#00FF00", 0}, {"s", true, "#00FF00", 10}}},
        {"<color=#FF0000>a<color=#0000FF>b</color>c</color>", "abc", {{"a", false, "#FF0000", 0}, {"b", false, "#0000FF", 0}, {"c", false, "#FF0000", 0}}},
        {"<color=#FFFFFF80>half</color>", "half", {{"half", false, "#FFFFFF80", 0}}},
        {"<color=\"#112233\">q</color>", "q", {{"q", false, "#112233", 0}}},
        // Open tags run to the end; equal neighbours merge.
        {"<b>open", "open", {{"open", true, nullptr, 0}}},
        {"<b>x</b><b>y</b>", "xy", {{"xy", true, nullptr, 0}}},
        // What is not markup stays as written.
        {"1 < 2 > 0", "1 < 2 > 0", {{"1 < 2 > 0", false, nullptr, 0}}},
        {"</b>x", "</b>x", {{"</b>x", false, nullptr, 0}}},
        {"<color=red>x</color>", "<color=red>x</color>", {{"<color=red>x</color>", false, nullptr, 0}}},
        {"<size=big>x", "<size=big>x", {{"<size=big>x", false, nullptr, 0}}},
        {"<i>x</i>", "<i>x</i>", {{"<i>x</i>", false, nullptr, 0}}},
        {"<b>x</b>", "<b>x</b>", {{"<b>x</b>", false, nullptr, 0}}, false},
        {"", "", {}},
        {"<b></b>", "", {}},
    };
    // Both outputs are reused from case to case, so Parse must replace what the previous case left
    // in them.
    std::string plain;
    std::vector<TextRun> runs;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        RichText::Parse(c.source, c.markup, plain, runs);
        EXPECT_EQ(plain, c.plain);
        // The loop indexes the expected runs by the same counter, so a difference in number has to
        // stop the test here.
        ASSERT_EQ(runs.size(), c.runs.size());
        for (size_t i = 0; i < runs.size(); ++i) {
            const RunSpec& want = c.runs[i];
            // Start and end count in the plain text, not in the source, and end is exclusive: in
            // "a<b>b</b>c" the bold run is 1 to 2.
            EXPECT_EQ(plain.substr(runs[i].start, runs[i].end - runs[i].start), want.text);
            EXPECT_EQ(runs[i].bold, want.bold);
            EXPECT_EQ(runs[i].hasColor, want.color != nullptr);
            if (want.color) {
                Color expected;
                ASSERT_TRUE(Color::TryParseHex(want.color, expected));
                EXPECT_EQ(runs[i].color, expected);
            }
            EXPECT_EQ(runs[i].size, want.size);
        }
    }
}

/*
 * Checks the random ranges and seeding, the text formatter, the input script parser and the
 * per-frame input state. Random and Format are tested through return values, the parser through
 * its entries and the text of its errors. Input is static: events are pushed first and become
 * visible to the getters at the next BeginFrame, so its test starts with a Reset.
 */
#include <gtest/gtest.h>

#include "engine/core/Format.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/Random.hpp"
#include "engine/platform/InputScript.hpp"

using namespace engine;

TEST(Random, IntegerRangeExcludesMaxFloatRangeIncludesIt) {
    Random r(7);
    int seen[3] = {0, 0, 0};
    for (int i = 0; i < 3000; ++i) {
        int v = r.Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        ++seen[v];
    }
    // Each value is expected about 1000 times in 3000 draws; 900 leaves room for chance but
    // catches a skewed range.
    for (int c : seen) EXPECT_GT(c, 900);
    // An empty range gives its minimum instead of failing.
    EXPECT_EQ(r.Range(5, 5), 5);
    EXPECT_EQ(r.Range(5, 6), 5);
    float lo = 1, hi = 0;
    for (int i = 0; i < 200000; ++i) {
        float v = r.Range(0.0f, 1.0f);
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    // 200000 draws miss an edge band of width 1e-4 with a chance of about e^-20, so both ends must
    // be reached closely.
    EXPECT_LT(lo, 1e-4f);
    EXPECT_GT(hi, 1.0f - 1e-4f);
    EXPECT_EQ(r.Range(2.5f, 2.5f), 2.5f);
}

TEST(Random, SameSeedSameStream) {
    Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        int x = a.Range(0, 1000);
        EXPECT_EQ(x, b.Range(0, 1000));
        // Single draws may agree by chance, so one difference in a hundred is enough.
        differs |= x != c.Range(0, 1000);
    }
    EXPECT_TRUE(differs);
}

TEST(Format, PlaceholdersByIndex) {
    EXPECT_EQ(Format("Pool of type <b>{0}</b> is not found.", "Saw"), "Pool of type <b>Saw</b> is not found.");
    EXPECT_EQ(Format("{1}-{0}-{1}", 1, "b"), "b-1-b");
    // An index without an argument, a name in braces and an unclosed brace all stay in the text as
    // written.
    EXPECT_EQ(Format("{2} {x} {", 1), "{2} {x} {");
}

TEST(InputScript, ParsesEventsAndNamesTheBadLine) {
    auto s = InputScript::Parse("# warm up\n10 down 100 200\n12 move 101.5 200\n\n20 up 100 200\n30 key Escape\n", "t.txt");
    // The comment and the blank line give no entries, but they still count as lines in error
    // messages.
    ASSERT_EQ(s.entries().size(), 4u);
    EXPECT_EQ(s.entries()[0].frame, 10);
    EXPECT_EQ(s.entries()[1].event.position.x, 101.5f);
    EXPECT_EQ(s.entries()[3].event.key, "Escape");

    const std::pair<const char*, const char*> bad[] = {
        {"1 down 1 2\nx up 1 2\n", "t.txt:2:"},
        {"5 jump 1 2\n", "unknown event kind 'jump'"},
        {"5 down 1\n", "takes X and Y"},
        {"5 down a b\n", "t.txt:1: X and Y must be finite numbers, got 'a' and 'b'"},
        {"5 down nan 2\n", "t.txt:1: X and Y must be finite numbers, got 'nan' and '2'"},
        {"5 move 1 inf\n", "t.txt:1: X and Y must be finite numbers"},
        {"5 up 1e39 2\n", "t.txt:1: X and Y must be finite numbers"},
        {"-1 up 0 0\n", "not a frame number"},
        {"3 key\n", "one key name"},
        {"1 key Escape\n3 key Esc\n", "t.txt:2: unknown key 'Esc'"},
        {"3 key escape\n", "t.txt:1: unknown key 'escape'"},
        {"3 key F13\n", "unknown key 'F13'"},
    };
    for (auto& [text, fragment] : bad) {
        try {
            InputScript::Parse(text, "t.txt");
            ADD_FAILURE() << "accepted: " << text;
        } catch (const InputScriptError& e) {
            EXPECT_NE(std::string(e.what()).find(fragment), std::string::npos) << e.what();
        }
    }
}

TEST(Input, PointerPressAndReleaseWithinOneFrame) {
    Input::Reset();
    Input::PushPointer(PointerPhase::Down, {10, 20});
    Input::PushPointer(PointerPhase::Up, {10, 20});
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetPointerDown());
    EXPECT_TRUE(Input::GetPointerUp());
    // Both edges are reported for the frame, while the held state follows the last event, the
    // release.
    EXPECT_FALSE(Input::GetPointer());
    Input::PushPointer(PointerPhase::Down, {5, 5});
    Input::PushKey("Escape");
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetPointer());
    EXPECT_TRUE(Input::GetKeyDown("Escape"));
    // No new events: the edges are gone after one frame, but the pointer stays held until an Up
    // arrives.
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetPointerDown());
    EXPECT_TRUE(Input::GetPointer());
    EXPECT_FALSE(Input::GetKeyDown("Escape"));
}

/*
 * Checks how Text wraps, aligns, sizes and colours its glyphs, how the font atlas grows, and that
 * steady frames make no heap allocations. Most tests build a TextScene, change fields of its Text
 * and call Mesh, which runs Populate. Mesh comes after a change and before lineCount,
 * preferredHeight or layoutSize are read, since the checks are about the new layout. The fixture
 * skips its tests on a machine where the default font cannot be loaded.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "UiFixture.hpp"
#include "app/allocations/AllocationCounter.hpp"

using namespace engine;
using uitest::UiScene;

// Heap allocations are counted by the game's own counter (linked whole archive), so a
// test can show that a steady frame makes none.

namespace {

// Font::Default reports a missing font by throwing, which is turned into a plain answer here so
// that the tests are skipped instead of failing.
bool HaveFont() {
    try {
        Font::Default();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

struct Bounds {
    // The corners start inside out, so the first vertex sets both of them. A mesh without vertices
    // keeps these impossible bounds.
    Vector2 lo{1e9f}, hi{-1e9f};
};
Bounds Of(const UiMesh& m) {
    Bounds b;
    for (auto& v : m.vertices) {
        b.lo = glm::min(b.lo, v.position);
        b.hi = glm::max(b.hi, v.position);
    }
    return b;
}

struct TextScene : UiScene {
    Text* text;
    RectTransform* rect;
    TextScene(Vector2 size, const char* value) {
        rect = &Add("label", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size);
        text = &rect->gameObject().AddComponent<Text>();
        text->SetText(value);
    }
    // Each call fills a fresh mesh, so glyphs of an earlier layout never mix with the new ones.
    UiMesh Mesh() {
        UiMesh m;
        text->Populate(m, UiDrawContext{canvas->scaleFactor()});
        return m;
    }
};

const char* kLong = "Vault over the saw and land on the far platform";

}  // namespace

class TextLayout : public testing::Test {
protected:
    void SetUp() override {
        if (!HaveFont()) GTEST_SKIP() << "the UI font (fonts-dosis) is not installed";
    }
};

TEST_F(TextLayout, WrapsAtSpacesInsideTheRectangle) {
    TextScene s({400, 600}, kLong);
    s.text->fontSize = 60;
    for (auto align : {HorizontalAlignment::Left, HorizontalAlignment::Center, HorizontalAlignment::Right}) {
        SCOPED_TRACE(int(align));
        s.text->alignment = align;
        UiMesh m = s.Mesh();
        EXPECT_GE(s.text->lineCount(), 3);
        Bounds b = Of(m);
        // Mesh positions count from the pivot in the middle, so a 400 wide rectangle runs from
        // -200 to 200. The slack of 6 lets glyph quads reach a little past the edge.
        EXPECT_GE(b.lo.x, -200 - 6);
        EXPECT_LE(b.hi.x, 200 + 6);
        if (align == HorizontalAlignment::Left) {
            EXPECT_LT(b.lo.x, -190);
        } else if (align == HorizontalAlignment::Right) {
            EXPECT_GT(b.hi.x, 190);
        } else {
            // The sum of both edges is twice the distance of their middle from zero, so 60 allows
            // the block to sit 30 off centre.
            EXPECT_NEAR(b.lo.x + b.hi.x, 0, 60);
        }
    }
    s.text->wrap = false;
    s.Mesh();
    EXPECT_EQ(s.text->lineCount(), 1);
    EXPECT_GT(s.text->preferredWidth(), 400);
    // Wrapping is still off here, so the second line can come only from the line break in the
    // string.
    s.text->SetText("one\ntwo");
    s.Mesh();
    EXPECT_EQ(s.text->lineCount(), 2);
}

TEST_F(TextLayout, VerticalAlignmentAndLineSpacing) {
    TextScene s({600, 600}, "Top\nline");
    s.text->verticalAlignment = VerticalAlignment::Top;
    Bounds top = Of(s.Mesh());
    s.text->verticalAlignment = VerticalAlignment::Bottom;
    Bounds bottom = Of(s.Mesh());
    EXPECT_GT(top.hi.y, 300 - 40);
    EXPECT_LT(bottom.lo.y, -300 + 40);
    // Taken at the default line spacing. The check below expects the height of both lines to
    // double, not just the gap between them.
    float single = s.text->preferredHeight();
    s.text->lineSpacing = 2.0f;
    s.Mesh();
    EXPECT_NEAR(s.text->preferredHeight(), single * 2, 0.5f);
}

TEST_F(TextLayout, BestFitPicksTheLargestSizeThatFits) {
    TextScene s({400, 200}, kLong);
    s.text->bestFit = true;
    s.text->minSize = 20;
    s.text->maxSize = 120;
    s.Mesh();
    float size = s.text->layoutSize();
    EXPECT_LT(size, 120);
    EXPECT_GE(size, 20);
    EXPECT_LE(s.text->preferredHeight(), 200 + 0.01f);
    // One size up would not fit.
    s.text->bestFit = false;
    // A best fit that stopped too early would leave room for one unit more. Overflow can show as
    // too much height, too much width or an extra line, so any of the three is accepted.
    s.text->fontSize = size + 1;
    s.Mesh();
    bool tooTall = s.text->preferredHeight() > 200;
    bool tooWide = false;
    Bounds b = Of(s.Mesh());
    tooWide = b.hi.x - b.lo.x > 400 + 8;
    EXPECT_TRUE(tooTall || tooWide || s.text->lineCount() > 2);

    s.text->bestFit = true;
    s.text->SetText("OK");
    s.Mesh();
    // Short text would fit at a larger size too, so the maximum is what limits it.
    EXPECT_NEAR(s.text->layoutSize(), 120, 1e-3f);
}

TEST_F(TextLayout, RichTextColoursAndSizesTheGlyphs) {
    TextScene s({1000, 400}, "<color=#FF0000>RED</color>white <size=120>B</size>b");
    s.text->wrap = false;
    UiMesh m = s.Mesh();
    int red = 0, white = 0;
    for (auto& v : m.vertices) {
        if (v.color == Color(1, 0, 0, 1)) ++red;
        if (v.color == Color::White()) ++white;
    }
    // Each visible glyph has four vertices. The space has none, which is why "white", "B" and "b"
    // make exactly seven.
    EXPECT_EQ(red, 3 * 4);
    EXPECT_EQ(white, 7 * 4);  // "white", "B", "b"
    // The glyph of "B" at 120 is about twice as tall as the "b" after it at 60.
    const auto& q = m.vertices;
    // The last eight vertices are the quads of "B" and "b". Within a quad, vertex 1 lies straight
    // above vertex 0, so their y difference is the glyph's height.
    float hBig = q[q.size() - 8 + 1].position.y - q[q.size() - 8].position.y;
    float hSmall = q[q.size() - 4 + 1].position.y - q[q.size() - 4].position.y;
    EXPECT_GT(hBig, hSmall * 1.5f);
    EXPECT_EQ(s.text->plainText(), "REDwhite Bb");
}

TEST_F(TextLayout, OutlineAndShadowLayersUnderTheFill) {
    TextScene s({800, 300}, "Coins");
    s.text->color = Color::White();
    size_t plain = s.Mesh().vertices.size();
    s.text->outlineWidth = 4;
    s.text->shadowOffset = {0, -6};
    UiMesh m = s.Mesh();
    // The layers are indexed below as multiples of the plain count, so a wrong total must stop the
    // test here.
    ASSERT_EQ(m.vertices.size(), plain * 3);
    // Shadow first, then outline, then the white fill on top.
    EXPECT_EQ(m.vertices.front().color, s.text->shadowColor);
    EXPECT_EQ(m.vertices[plain].color, s.text->outlineColor);
    EXPECT_EQ(m.vertices.back().color, Color::White());
    // The outline glyph is the fill glyph grown on every side.
    float fillW = m.vertices[2 * plain + 2].position.x - m.vertices[2 * plain].position.x;
    float outW = m.vertices[plain + 2].position.x - m.vertices[plain].position.x;
    // An outline of 4 adds 4 on the left and 4 on the right.
    EXPECT_NEAR(outW - fillW, 8, 2.5f);
    // Fading the text fades every layer.
    s.text->color = Color(1, 1, 1, 0.5f);
    UiMesh faded = s.Mesh();
    EXPECT_NEAR(faded.vertices.front().color.a, s.text->shadowColor.a * 0.5f, 1e-5f);
}

TEST_F(TextLayout, GlyphsLandInTheAtlas) {
    TextScene s({800, 300}, "Level 12");
    // Called only for its side effect: laying the text out puts its glyphs into the atlas.
    s.Mesh();
    const auto& px = Font::Default()->atlasPixels();
    EXPECT_GT(std::count_if(px.begin(), px.end(), [](uint8_t v) { return v > 128; }), 100);
}

TEST_F(TextLayout, TheAtlasKeepsTheRowsItsGlyphsUseAndNoMore) {
    auto font = Font::Load(Font::DefaultPath());
    const int width = font->atlasWidth();
    const uint32_t generation = font->generation();
    // These are copies taken while the atlas is still growing. Reading them back at the end shows
    // whether glyphs placed early kept their pixels.
    std::vector<AtlasGlyph> placed;
    // Large sizes fill several shelves, so the kept rows grow more than once.
    for (int size = 40; size <= 120 && font->atlasPixels().size() < size_t(width) * 400; size += 16)
        for (uint32_t index = 1; index < 40; ++index) placed.push_back(font->Glyph(index, size, false, 0));
    const auto& px = font->atlasPixels();
    // The atlas holds one byte per pixel, so dividing by the width gives the number of rows kept.
    const size_t rows = px.size() / size_t(width);
    EXPECT_GE(rows, 400u);
    // The kept rows must stay fewer than the atlas is wide, so the store never reaches a full
    // square.
    EXPECT_LT(rows, size_t(width));
    // The texture grew with the rows, so texts laid out before must take new coordinates.
    EXPECT_GE(size_t(font->atlasHeight()), rows);
    EXPECT_NE(font->generation(), generation);
    int inked = 0;
    for (const AtlasGlyph& g : placed) {
        // Glyphs without a width, such as blanks, have no pixels to look for.
        if (g.width <= 0) continue;
        // This has to hold before the loops below index the pixels, or they would read past the
        // end of the buffer.
        ASSERT_LE(size_t(g.y + g.height), rows);
        bool ink = false;
        for (int y = g.y; y < g.y + g.height && !ink; ++y)
            for (int x = g.x; x < g.x + g.width && !ink; ++x) ink = px[size_t(y) * size_t(width) + size_t(x)] > 128;
        inked += ink ? 1 : 0;
    }
    // Some glyphs may be too faint or too thin to pass 128, so more than half is enough.
    EXPECT_GT(inked, int(placed.size()) / 2);
}

TEST_F(TextLayout, SteadyFramesAllocateNothing) {
    TextScene s({600, 300}, "<b>1st</b> place  <color=#FFD21F>+25</color>");
    s.text->outlineWidth = 3;
    s.text->shadowOffset = {0, -4};
    // The bar puts a filled image next to the text, so both kinds of mesh building are covered by
    // the allocation count.
    auto& img = s.Add("bar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 40}, {-80, 60});
    img.gameObject().AddComponent<Image>().type = ImageType::Filled;
    // Drops the geometry and only counts calls, so allocations by a real renderer cannot blur the
    // result.
    struct NullDraw : Draw2D {
        void Triangles(const Texture*, const Vertex2D*, size_t, const uint16_t*, size_t, bool) override { ++calls; }
        void SetClip(const ClipRect&) override {}
        int width() const override { return 1080; }
        int height() const override { return 1920; }
        int drawCalls() const override { return calls; }
        int calls = 0;
    } draw;
    // The first frames may allocate while buffers grow and glyphs enter the atlas, so they run
    // before the counter is read.
    for (int i = 0; i < 3; ++i) {
        s.ui.OnUpdate();
        s.ui.Draw(draw);
    }
    uint64_t before = leapline::AllocationCount();
    for (int i = 0; i < 10; ++i) {
        s.ui.OnUpdate();
        s.ui.Draw(draw);
    }
    EXPECT_EQ(leapline::AllocationCount() - before, 0u);
    // The two graphics are the label and the bar.
    EXPECT_EQ(s.ui.graphicsDrawn(), 2);
    // A new string is shaped again, once.
    s.text->SetText("2nd place");
    // This draw may allocate for the new string; only the one after it is measured.
    s.ui.Draw(draw);
    before = leapline::AllocationCount();
    s.ui.Draw(draw);
    EXPECT_EQ(leapline::AllocationCount() - before, 0u);
}

/*
 * Checks the atlas packer from its parts up to the whole: settings text, SVG sizes, rectangle
 * packing, pixel operations, then build_atlas and the JSON index. Most inputs are built in memory,
 * with solid supplying plain test images, so the tests read no sprite files. Tests for bad input
 * catch the exception and look for a fragment of its message, which makes that wording part of
 * what is tested. Tables of cases use SCOPED_TRACE so that a failure tells which case it came
 * from.
 */
#include "atlas.hpp"
#include "maxrects.hpp"
#include "sidecar.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

using namespace atlaspack;

namespace {

Image solid(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            auto* p = img.at(x, y);
            p[0] = r, p[1] = g, p[2] = b, p[3] = a;
        }
    return img;
}

// Compares the four channels together, alpha included.
bool same_pixel(const std::uint8_t* a, const std::uint8_t* b) { return std::memcmp(a, b, 4) == 0; }

}  // namespace

// --- sprites.yaml -----------------------------------------------------------------

TEST(Sidecar, ReadsEveryKeyAndIgnoresComments) {
    auto sc = parse_sidecar(
        "# heading comment\n"
        "\n"
        "button.green: { border: [64, 60, 10, 12] }   # trailing comment\n"
        "panel: {border: 8, pivot: [0.25,1]}\n"
        "logo: { scale: 1.5 }\n"
        "preload.bg: { size: [360, 640], pivot: [0, 0] }\n"
        "dot: {}\n");
    ASSERT_EQ(sc.size(), 5u);
    EXPECT_EQ(sc.at("button.green").border, (std::array<double, 4>{64, 60, 10, 12}));
    EXPECT_EQ(sc.at("button.green").line, 3);
    EXPECT_EQ(sc.at("panel").border, (std::array<double, 4>{8, 8, 8, 8}));
    EXPECT_EQ(sc.at("panel").pivot, (std::array<double, 2>{0.25, 1}));
    EXPECT_DOUBLE_EQ(*sc.at("logo").scale, 1.5);
    EXPECT_EQ(*sc.at("preload.bg").size, (std::array<int, 2>{360, 640}));
    // An empty map still creates an entry, with the pivot at its default centre and neither scale
    // nor size set.
    EXPECT_EQ(sc.at("dot").pivot, (std::array<double, 2>{0.5, 0.5}));
    EXPECT_FALSE(sc.at("dot").scale || sc.at("dot").size);
}

TEST(Sidecar, RejectsMistakesNamingTheLine) {
    struct Case {
        const char* text;
        const char* expect;  // part of the message
    };
    const Case cases[] = {
        {"a: { boarder: 4 }", "unknown key 'boarder'"},
        {"a: { border: [1, 2, 3] }", "[left, right, top, bottom]"},
        {"a: { border: -1 }", "negative"},
        {"a: { border: 4x }", "expects numbers"},
        {"a: { border: [1, 2, 3, 4 }", "illegal flow end"},
        {"a: { border: 1 2 }", "expects numbers"},
        {"a: { border: [1, 2,] }", "[left, right, top, bottom]"},
        {"a: { pivot: [0.5] }", "[x, y]"},
        {"a: { scale: 0 }", "positive"},
        {"a: { size: [10.5, 4] }", "whole pixels"},
        {"a: { scale: 2, size: [4, 4] }", "both"},
        {"a: border: 4", "illegal map value"},
        {"a b: { }", "bad sprite name"},
        {"just words", "bad sprite name 'just words'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            parse_sidecar(std::string("ok: {}\n") + c.text, "s.yaml");
            // ADD_FAILURE records the problem and lets the loop go on to the remaining cases,
            // where FAIL would leave the test.
            ADD_FAILURE() << "accepted";
        } catch (const SidecarError& e) {
            std::string msg = e.what();
            EXPECT_NE(msg.find("s.yaml:2:"), std::string::npos) << msg;
            EXPECT_NE(msg.find(c.expect), std::string::npos) << msg;
        }
    }
}

TEST(Sidecar, RejectsDuplicateNames) {
    try {
        parse_sidecar("a: { border: 1 }\nb: {}\na: { border: 2 }\n");
        FAIL() << "accepted";
    } catch (const SidecarError& e) {
        EXPECT_NE(std::string(e.what()).find("sprites.yaml:3: key 'a': duplicate key (first written at line 1)"),
                  std::string::npos)
            << e.what();
    }
}

// --- SVG size ---------------------------------------------------------------------

TEST(SvgSize, PrefersViewBoxThenWidthHeight) {
    // The viewBox gives 320x128 and must win over the 64x64 in width and height. The XML
    // declaration in front of the root element must not get in the way.
    EXPECT_EQ(svg_document_size(R"(<?xml version="1.0"?><svg xmlns="x" width="64" height="64" viewBox="0 0 320 128">)"),
              (std::array<double, 2>{320, 128}));
    // Covers both quote styles and a "px" suffix in one tag.
    EXPECT_EQ(svg_document_size("<svg width='48px' height=\"24\">"), (std::array<double, 2>{48, 24}));
    // A plain text search for "width=" would hit data-width first and return 9.
    EXPECT_EQ(svg_document_size("<svg data-width=\"9\" width=\"10\" height=\"20\">"), (std::array<double, 2>{10, 20}));
    EXPECT_FALSE(svg_document_size("<svg width=\"100%\">"));
    EXPECT_FALSE(svg_document_size("<html></html>"));
}

// --- packing ----------------------------------------------------------------------

TEST(MaxRects, ManyRectsNeverOverlapAndStayInside) {
    // random sizes adding up to 80% of 1024x1024: a real packer fits them there
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> side(4, 120);
    std::vector<PackSize> sizes;
    long long area = 0;
    // The limit is 838860 square pixels. The last rectangle can overshoot it by less than 120 *
    // 120 = 14400, so the total stays below the 1048576 of a 1024x1024 atlas.
    while (area < 1024LL * 1024 * 8 / 10) {
        sizes.push_back({side(rng), side(rng)});
        area += static_cast<long long>(sizes.back().w) * sizes.back().h;
    }
    auto r = pack(sizes, 4096);
    ASSERT_TRUE(r);
    // 1024x512 offers just 524288 pixels, less than the total area, so the square is the smallest
    // size that can work.
    EXPECT_EQ(r->width, 1024);
    EXPECT_EQ(r->height, 1024);
    Rect bounds{0, 0, r->width, r->height};
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        const Rect& a = r->placed[i];
        EXPECT_EQ(a.w, sizes[i].w);
        EXPECT_EQ(a.h, sizes[i].h);
        EXPECT_TRUE(bounds.contains(a));
        // Starting at i + 1 tests each pair once and never a rectangle against itself.
        for (std::size_t j = i + 1; j < sizes.size(); ++j) EXPECT_FALSE(a.overlaps(r->placed[j])) << i << " " << j;
    }
}

TEST(MaxRects, PicksTheSmallestPowerOfTwoAtlas) {
    struct Case {
        std::vector<PackSize> sizes;
        int w, h;
    };
    // The cases sit on the boundaries. A width of 65 is one too many for 64x64 and moves on to
    // 128x64. Four 64x64 squares need 16384 pixels, exactly 128x128, so they must pack without any
    // gap. The 2048 square shows that max_side itself is still allowed.
    const Case cases[] = {
        {{{64, 64}}, 64, 64},
        {{{65, 10}}, 128, 64},
        {{{64, 64}, {64, 64}}, 128, 64},
        {{{64, 64}, {64, 64}, {64, 64}, {64, 64}}, 128, 128},
        {{{10, 100}}, 128, 128},  // width >= height: a tall sprite needs a square atlas
        {{{2048, 2048}}, 2048, 2048},
    };
    for (const auto& c : cases) {
        auto r = pack(c.sizes, 2048);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->width, c.w);
        EXPECT_EQ(r->height, c.h);
    }
    // One pixel wider than the limit, so no candidate can hold it.
    EXPECT_FALSE(pack({{2049, 4}}, 2048));
    // Either square would fit alone, but together they need 4500000 pixels and 2048x2048 has
    // 4194304.
    EXPECT_FALSE(pack({{1500, 1500}, {1500, 1500}}, 2048));
}

TEST(MaxRects, FullBinTakesNothingMore) {
    MaxRectsBin bin(64, 64);
    // This leaves {0,32,64,32} free. The next insert takes its left half and leaves {32,32,32,32},
    // which the last one fills exactly, so the list ends up empty.
    EXPECT_EQ(bin.insert(64, 32), (Rect{0, 0, 64, 32}));
    EXPECT_EQ(bin.insert(32, 32), (Rect{0, 32, 32, 32}));
    EXPECT_EQ(bin.insert(32, 32), (Rect{32, 32, 32, 32}));
    EXPECT_TRUE(bin.free_rects().empty());
    EXPECT_FALSE(bin.insert(1, 1));
}

// --- pixels -----------------------------------------------------------------------

TEST(Pixels, ExtrusionRepeatsTheNearestEdgePixel) {
    Image src(2, 2);
    const std::uint8_t colours[4][4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {9, 9, 9, 0}};
    // i % 2 is the column and i / 2 the row, so the third colour, blue, lands at 0,1.
    for (int i = 0; i < 4; ++i) std::memcpy(src.at(i % 2, i / 2), colours[i], 4);
    // The background has red 1, which none of the four source colours has, so the check on
    // untouched pixels can't pass by accident.
    Image dst = solid(8, 8, 1, 2, 3, 4);
    blit_extruded(dst, src, 3, 3, 2);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            SCOPED_TRACE(testing::Message() << x << "," << y);
            // The 2x2 sprite covers 3 to 4 on each axis, and a ring of 2 extends that to 1 to 6.
            if (x >= 1 && x <= 6 && y >= 1 && y <= 6) {
                // Clamping picks the nearest source pixel: x = 1 gives -2 and so column 0, while x
                // = 6 gives 3 and so column 1. Corners of the ring therefore repeat the corner
                // pixels of the sprite.
                int sx = std::clamp(x - 3, 0, 1), sy = std::clamp(y - 3, 0, 1);
                EXPECT_TRUE(same_pixel(dst.at(x, y), src.at(sx, sy)));
            } else {
                EXPECT_EQ(dst.at(x, y)[0], 1);  // outside the ring: untouched
            }
        }
}

TEST(Pixels, BleedGrowsOnePixelAPassAndKeepsAlpha) {
    Image one(5, 5);
    std::uint8_t red[4] = {200, 10, 20, 128};
    std::memcpy(one.at(2, 2), red, 4);
    // Copied before either call, so both images start from the same single coloured pixel and
    // differ just in the number of passes.
    Image two = one;
    bleed_alpha(one, 1);
    bleed_alpha(two, 2);
    // Diagonal neighbours are reached in the first pass. They take the colour, while their alpha
    // stays 0.
    EXPECT_EQ(one.at(1, 1)[0], 200);
    EXPECT_EQ(one.at(1, 1)[3], 0);
    EXPECT_EQ(one.at(0, 0)[0], 0);  // two steps away
    EXPECT_EQ(two.at(0, 0)[0], 200);
    EXPECT_EQ(two.at(0, 0)[3], 0);
    EXPECT_EQ(two.at(2, 2)[3], 128);
}

// --- whole atlas ------------------------------------------------------------------

TEST(Atlas, PlacesSpritesWithScaledBordersAndPixels) {
    std::vector<Sprite> sprites;
    // The raster is 64x32 for an SVG of 32x16, a factor of 2 on both axes. The sidecar's four
    // borders differ from each other, so swapped sides would show up in the result.
    sprites.push_back({"panel", solid(64, 32, 10, 20, 30), std::array<double, 2>{32, 16}});
    sprites.push_back({"dot", solid(8, 8, 255, 255, 255), std::nullopt});
    auto sc = parse_sidecar("panel: { border: [4, 3, 2, 1], pivot: [0, 1] }\n");
    Atlas a = build_atlas(sprites, sc, {});

    ASSERT_EQ(a.sprites.size(), 2u);
    EXPECT_EQ(a.sprites[0].name, "dot");  // sorted by name
    const Placed& p = a.sprites[1];
    EXPECT_EQ(p.name, "panel");
    EXPECT_EQ(p.border, (std::array<int, 4>{8, 6, 4, 2}));  // raster is twice the SVG size
    EXPECT_EQ(p.pivot, (std::array<double, 2>{0, 1}));
    EXPECT_EQ(a.sprites[0].border, (std::array<int, 4>{0, 0, 0, 0}));
    EXPECT_EQ(a.sprites[0].pivot, (std::array<double, 2>{0.5, 0.5}));
    for (const auto& s : a.sprites) {
        // the padding ring stays inside the atlas and the two rings never touch
        EXPECT_GE(s.rect.x, 2);
        EXPECT_GE(s.rect.y, 2);
        // right() is the first column past the sprite, so adding the ring of 2 may reach the atlas
        // width but not pass it.
        EXPECT_LE(s.rect.right() + 2, a.image.width);
        EXPECT_LE(s.rect.bottom() + 2, a.image.height);
    }
    Rect r0 = a.sprites[0].rect, r1 = a.sprites[1].rect;
    // Moving the corner by 2 and adding 4 to each side gives the sprite together with its ring.
    EXPECT_FALSE((Rect{r0.x - 2, r0.y - 2, r0.w + 4, r0.h + 4}).overlaps({r1.x - 2, r1.y - 2, r1.w + 4, r1.h + 4}));
    EXPECT_EQ(a.image.at(p.rect.x, p.rect.y)[2], 30);
    // rect.x - 2 is the outermost ring column on the left, and bottom() + 1 is the second row
    // below the sprite. The blue value 30 belongs to panel; dot has 255 there.
    EXPECT_EQ(a.image.at(p.rect.x - 2, p.rect.bottom() + 1)[2], 30);  // extruded corner
}

TEST(Atlas, RejectsBadInput) {
    // Builds an atlas that must fail with AtlasError and checks the message for the expected
    // fragment. The last parameter lets one case shrink the size limit.
    auto throws = [](std::vector<Sprite> sprites, const char* sidecar, const char* expect, int max_side = 2048) {
        SCOPED_TRACE(expect);
        AtlasOptions o;
        o.max_side = max_side;
        try {
            build_atlas(std::move(sprites), parse_sidecar(sidecar), o);
            ADD_FAILURE() << "accepted";
        } catch (const AtlasError& e) {
            EXPECT_NE(std::string(e.what()).find(expect), std::string::npos) << e.what();
        }
    };
    throws({{"a", solid(4, 4, 0, 0, 0), std::nullopt}}, "b: { border: 1 }", "'b', which is not among");
    // Left 5 plus right 6 makes 11, one more than the sprite's width of 10.
    throws({{"a", solid(10, 4, 0, 0, 0), std::nullopt}}, "a: { border: [5, 6, 0, 0] }", "larger than the sprite");
    // The two images differ in size, so the shared name is what has to be refused.
    throws({{"a", solid(4, 4, 0, 0, 0), std::nullopt}, {"a", solid(2, 2, 0, 0, 0), std::nullopt}}, "", "given twice");
    throws({{"a", solid(100, 100, 0, 0, 0), std::nullopt}}, "", "do not fit into 64x64", 64);
}

TEST(Atlas, IndexJsonFormat) {
    // Filled in by hand rather than by build_atlas, so that the formatting is tested apart from
    // the packing.
    Atlas a;
    a.image = Image(64, 64);
    a.padding = 2;
    a.scale = 2;
    // The borders run left, right, top, bottom. The unequal 6 and 7, and the unequal pivot values,
    // would reveal a swap in the output.
    a.sprites.push_back({"button.green", {2, 3, 40, 16}, {8, 8, 6, 7}, {0.5, 0.25}});
    a.sprites.push_back({"dot", {50, 2, 8, 8}, {0, 0, 0, 0}, {0.5, 0.5}});
    // The text is compared whole, so spacing, key order, the comma between sprites but not after
    // the last, and the final newline are all fixed by this test.
    EXPECT_EQ(index_json(a, "atlas.png"),
              "{\n"
              "  \"image\": \"atlas.png\",\n"
              "  \"width\": 64,\n"
              "  \"height\": 64,\n"
              "  \"scale\": 2,\n"
              "  \"padding\": 2,\n"
              "  \"sprites\": {\n"
              "    \"button.green\": {\"x\": 2, \"y\": 3, \"w\": 40, \"h\": 16, \"border\": {\"left\": 8, \"right\": 8, "
              "\"top\": 6, \"bottom\": 7}, \"pivot\": {\"x\": 0.5, \"y\": 0.25}},\n"
              "    \"dot\": {\"x\": 50, \"y\": 2, \"w\": 8, \"h\": 8, \"border\": {\"left\": 0, \"right\": 0, "
              "\"top\": 0, \"bottom\": 0}, \"pivot\": {\"x\": 0.5, \"y\": 0.5}}\n"
              "  }\n"
              "}\n");
}

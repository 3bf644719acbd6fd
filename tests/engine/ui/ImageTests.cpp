/*
 * Checks the mesh an Image builds for a rectangle, and the sprites a SpriteAtlas reads from its
 * JSON index. The Image tests set public fields, call Build into a UiMesh and measure the
 * vertices, so no canvas or scene takes part. A mesh is emptied with Clear before it is built
 * again, because the measurements run over everything it holds. The atlas test parses an index
 * from a string and reads the sprite back field by field.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/SpriteAtlas.hpp"

using namespace engine;

namespace {

const Rect kRect{0, 0, 100, 50};

// The start value lies far outside the rectangles used here, so the first vertex replaces it. An
// empty mesh returns 1e9 and misses the expected edge.
float MinX(const UiMesh& m) {
    float v = 1e9f;
    for (auto& x : m.vertices) v = std::min(v, x.position.x);
    return v;
}
float MaxX(const UiMesh& m) {
    float v = -1e9f;
    for (auto& x : m.vertices) v = std::max(v, x.position.x);
    return v;
}
float MinY(const UiMesh& m) {
    float v = 1e9f;
    for (auto& x : m.vertices) v = std::min(v, x.position.y);
    return v;
}

// The area is in square units of kRect, whose whole area is 100 * 50 = 5000, so a quarter expects
// 1250.
struct FillCase {
    const char* name;
    FillMethod method;
    FillOrigin origin;
    bool clockwise;
    float amount;
    float area;
};

}  // namespace

TEST(ImageFill, CoveredAreaFollowsTheFillAmount) {
    // The radial areas hold when the angle is taken in a unit square that is then stretched to the
    // rectangle. An eighth of a turn covers an eighth of the square, 625 of 5000. At 0.99 the gap
    // is 3.6 degrees with tangent 0.06291, a triangle of 0.5 * 0.5 * 0.5 * 0.06291 of the square,
    // about 39 units.
    const FillCase cases[] = {
        {"horizontal quarter", FillMethod::Horizontal, FillOrigin::Origin0, true, 0.25f, 1250},
        {"vertical half", FillMethod::Vertical, FillOrigin::Origin1, true, 0.5f, 2500},
        {"radial half", FillMethod::Radial360, FillOrigin::Origin2, true, 0.5f, 2500},
        {"radial eighth", FillMethod::Radial360, FillOrigin::Origin2, true, 0.125f, 625},
        {"radial three quarters anticlockwise", FillMethod::Radial360, FillOrigin::Origin0, false, 0.75f, 3750},
        {"radial almost full", FillMethod::Radial360, FillOrigin::Origin3, true, 0.99f, 5000 - 5000 * 0.5f * 0.06291f / 4},
        {"empty", FillMethod::Radial360, FillOrigin::Origin0, true, 0.0f, 0},
        {"full", FillMethod::Horizontal, FillOrigin::Origin0, true, 1.0f, 5000},
        {"over full clamps", FillMethod::Vertical, FillOrigin::Origin0, true, 3.0f, 5000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Image img;
        img.type = ImageType::Filled;
        img.fillMethod = c.method;
        img.fillOrigin = c.origin;
        img.fillClockwise = c.clockwise;
        img.fillAmount = c.amount;
        UiMesh m;
        img.Build(m, kRect);
        EXPECT_NEAR(m.Area(), c.area, 1.0f);
        // The area alone would not show a vertex pushed outside the rectangle, so each one is
        // checked against its edges.
        for (auto& v : m.vertices) {
            EXPECT_GE(v.position.x, -1e-3f);
            EXPECT_LE(v.position.x, 100 + 1e-3f);
            EXPECT_GE(v.position.y, -1e-3f);
            EXPECT_LE(v.position.y, 50 + 1e-3f);
        }
    }
}

TEST(ImageFill, SidesAndTextureFollowTheOrigin) {
    // Method and origin keep their defaults here; the right edge at 25 holds only if those mean
    // horizontal and from the left.
    Image img;
    img.type = ImageType::Filled;
    img.fillAmount = 0.25f;
    UiMesh m;
    img.Build(m, kRect);
    EXPECT_NEAR(MaxX(m), 25, 1e-4f);
    float maxU = 0;
    for (auto& v : m.vertices) maxU = std::max(maxU, v.uv.x);
    EXPECT_NEAR(maxU, 0.25f, 1e-4f);  // cropped, not squeezed

    img.fillOrigin = FillOrigin::Origin1;  // from the right
    m.Clear();
    img.Build(m, kRect);
    EXPECT_NEAR(MinX(m), 75, 1e-4f);

    // Clockwise from the top, half a turn covers the right half.
    img.fillMethod = FillMethod::Radial360;
    img.fillOrigin = FillOrigin::Origin2;
    img.fillAmount = 0.5f;
    m.Clear();
    img.Build(m, kRect);
    EXPECT_NEAR(MinX(m), 50, 1e-3f);
    img.fillClockwise = false;
    m.Clear();
    img.Build(m, kRect);
    EXPECT_NEAR(MaxX(m), 50, 1e-3f);
}

TEST(ImageSliced, CapsStayWholeAndShrinkOnlyWhenTheyMustFit) {
    auto sprite = std::make_shared<Sprite>();
    sprite->width = 128;
    sprite->height = 64;
    sprite->textureWidth = 256;
    sprite->textureHeight = 256;
    sprite->borderLeft = sprite->borderRight = 32;
    sprite->borderTop = sprite->borderBottom = 16;
    Image img;
    img.sprite = sprite;
    img.type = ImageType::Sliced;

    UiMesh m;
    img.Build(m, {0, 0, 400, 64});
    // Three columns by three rows give nine quads of two triangles each.
    EXPECT_EQ(m.indices.size(), 9u * 6u);
    EXPECT_NEAR(m.Area(), 400 * 64, 0.5f);
    // The column after the left cap starts at the border width, with the cap's uv.
    EXPECT_NEAR(m.vertices[1].position.x, 32, 1e-4f);
    EXPECT_NEAR(m.vertices[1].uv.x, 32.0f / 256.0f, 1e-5f);

    // Thinner than both caps: they share what there is.
    m.Clear();
    // The caps want 32 + 32 = 64 but only 40 is there, so both scale by 40 / 64 and end up 20
    // wide.
    img.Build(m, {0, 0, 40, 64});
    EXPECT_NEAR(m.vertices[1].position.x, 20, 1e-4f);

    // A sliced fill shrinks the pill from its far end and keeps the cap.
    img.fillAmount = 0.5f;
    m.Clear();
    img.Build(m, {0, 0, 400, 64});
    // Half of 400 is 200, still wider than the two caps together, so the left cap keeps its 32.
    EXPECT_NEAR(MaxX(m), 200, 1e-4f);
    EXPECT_NEAR(m.vertices[1].position.x, 32, 1e-4f);
    img.fillAmount = 0.0f;
    m.Clear();
    img.Build(m, {0, 0, 400, 64});
    // A zero fill must leave no triangles at all, not nine flat ones.
    EXPECT_TRUE(m.indices.empty());
}

TEST(ImageSimple, PreserveAspectAndOverrideSprite) {
    auto wide = std::make_shared<Sprite>();
    wide->width = 200;
    wide->height = 100;
    Image img;
    img.sprite = wide;
    img.preserveAspect = true;
    UiMesh m;
    img.Build(m, {0, 0, 100, 100});
    // The 200x100 sprite fits the square by its width: 100 wide, 50 high, with the spare 50 split
    // evenly below and above.
    EXPECT_NEAR(m.Area(), 100 * 50, 0.5f);
    EXPECT_NEAR(MinY(m), 25, 1e-4f);

    auto tall = std::make_shared<Sprite>();
    tall->width = 50;
    tall->height = 100;
    img.overrideSprite = tall;
    EXPECT_EQ(img.activeSprite(), tall.get());
    m.Clear();
    img.Build(m, {0, 0, 100, 100});
    // The override's own proportions count now: 50x100 leaves 25 free on either side.
    EXPECT_NEAR(MinX(m), 25, 1e-4f);
    img.overrideSprite = nullptr;
    EXPECT_EQ(img.activeSprite(), wide.get());
}

TEST(SpriteAtlas, ReadsTheIndexAndNamesUnknownSprites) {
    const char* json = R"({"image": "atlas.png", "width": 512, "height": 256, "scale": 2, "padding": 2,
        "sprites": {
          "button.green": {"x": 10, "y": 20, "w": 100, "h": 40,
                           "border": {"left": 12, "right": 14, "top": 6, "bottom": 8},
                           "pivot": {"x": 0.5, "y": 0.25}},
          "broken": {"x": 0, "y": 0, "w": 0, "h": 10}
        }})";
    auto atlas = SpriteAtlas::FromJson(json, nullptr);
    // The entry with zero width is dropped without failing the whole index.
    EXPECT_EQ(atlas->size(), 1u);
    const Sprite& s = *atlas->Get("button.green");
    EXPECT_EQ(s.x, 10);
    EXPECT_EQ(s.height, 40);
    EXPECT_EQ(s.borderRight, 14);
    EXPECT_EQ(s.borderBottom, 8);
    EXPECT_NEAR(s.pivot.y, 0.75f, 1e-6f);  // measured from the bottom here
    EXPECT_EQ(s.size(), Vector2(50, 20));  // density 2
    // The sprite's lower-left corner is its bottom row in the image (rows go down).
    EXPECT_NEAR(s.Uv({0, 0}).x, 10.0f / 512.0f, 1e-6f);
    // Uv takes y from the bottom while the index counts rows from the top, so y = 0 maps to row 20
    // + 40 = 60 and y = 1 to row 20.
    EXPECT_NEAR(s.Uv({0, 0}).y, 60.0f / 256.0f, 1e-6f);
    EXPECT_NEAR(s.Uv({1, 1}).y, 20.0f / 256.0f, 1e-6f);

    EXPECT_EQ(atlas->Find("nope"), nullptr);
    try {
        atlas->Get("icon.nope");
        FAIL() << "no exception";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Sprite <b>icon.nope</b> is not found.");
    }
    EXPECT_THROW(SpriteAtlas::FromJson("{not json", nullptr), std::runtime_error);
}

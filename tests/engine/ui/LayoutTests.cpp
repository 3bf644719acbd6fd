/*
 * Checks how RectTransform turns anchors, pivot, position and size into a world rectangle, and how
 * the Canvas scales its reference size to the window. Each test builds its own UiScene, adds
 * rectangles with Add and compares worldRect with numbers worked out by hand. Some checks read the
 * rectangle straight after a setter, while a change to a parent or to the canvas settings is
 * followed by Layout before the result is read.
 */
#include <gtest/gtest.h>

#include "UiFixture.hpp"

using namespace engine;
using uitest::ExpectRect;
using uitest::UiScene;

namespace {

// The size is added to the span between the anchors, so -40 on a full stretch gives 1080 - 40 =
// 1040. For the top left corner the anchor is (0, 1920) and the position puts the pivot at (20,
// 1890), so the bottom edge is 1790. The local position counts from the canvas centre: (20 - 540,
// 1890 - 960) = (-520, 930).
struct LayoutCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, position, size;
    Rect world;  // drawable pixels, y up, on a 1080x1920 drawable (scale 1)
    Vector2 localPosition;
};

// The canvas root is 1080x1920 with its pivot in the middle.
const LayoutCase kCases[] = {
    {"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {440, 910, 200, 100}, {0, 0}},
    {"top left corner", {0, 1}, {0, 1}, {0, 1}, {20, -30}, {200, 100}, {20, 1790, 200, 100}, {-520, 930}},
    {"bottom right corner", {1, 0}, {1, 0}, {1, 0}, {-10, 10}, {100, 100}, {970, 10, 100, 100}, {530, -950}},
    {"stretched with insets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}, {20, 20, 1040, 1880}, {0, 0}},
    {"bottom bar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 50}, {-100, 80}, {50, 50, 980, 80}, {0, -910}},
    {"off-centre pivot", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.25f, 0.75f}, {100, 0}, {400, 200}, {540, 810, 400, 200}, {100, 0}},
    {"right column", {0.75f, 0}, {1, 1}, {0, 0.5f}, {0, 0}, {0, 0}, {810, 0, 270, 1920}, {270, 0}},
};

}  // namespace

TEST(RectTransform, AnchorsPivotAndSizeGiveTheRectangle) {
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        UiScene s;
        auto& r = s.Add(c.name, c.anchorMin, c.anchorMax, c.pivot, c.position, c.size);
        ExpectRect(r.worldRect(), c.world.x, c.world.y, c.world.width, c.world.height);
        EXPECT_NEAR(r.transform().localPosition().x, c.localPosition.x, 0.01f);
        EXPECT_NEAR(r.transform().localPosition().y, c.localPosition.y, 0.01f);
        // The offsets describe the same rectangle relative to the anchors.
        Rect p = r.parentRect();
        // Only the differences of the two corners are compared, so it does not matter where the
        // parent rectangle has its origin.
        Vector2 lo = p.min() + p.size() * c.anchorMin + r.offsetMin();
        Vector2 hi = p.min() + p.size() * c.anchorMax + r.offsetMax();
        EXPECT_NEAR(hi.x - lo.x, c.world.width, 0.01f);
        EXPECT_NEAR(hi.y - lo.y, c.world.height, 0.01f);
    }
}

TEST(RectTransform, OffsetsMoveOneEdgeOnly) {
    UiScene s;
    // The pivot lies on no edge, so a setter that changed the size alone would move the opposite
    // edge as well. The position has to be corrected together with the size.
    auto& r = s.Add("panel", {0, 0}, {1, 1}, {0.3f, 0.6f}, {0, 0}, {0, 0});
    r.SetOffsetMin({10, 20});
    ExpectRect(r.worldRect(), 10, 20, 1070, 1900);
    r.SetOffsetMax({-30, -40});
    // The left and bottom edges stay at 10 and 20, and the size drops by the new insets: 1070 - 30
    // and 1900 - 40.
    ExpectRect(r.worldRect(), 10, 20, 1040, 1860);
    EXPECT_NEAR(r.offsetMin().x, 10, 1e-3f);
    EXPECT_NEAR(r.offsetMax().y, -40, 1e-3f);
    // Both arguments are insets counted inwards, unlike SetOffsetMax, which takes negative numbers
    // for the same thing: 1080 - 5 - 7 = 1068.
    r.Stretch({5, 6}, {7, 8});
    ExpectRect(r.worldRect(), 5, 6, 1068, 1906);
}

TEST(RectTransform, NestedRectanglesFollowTheirParent) {
    UiScene s;
    auto& panel = s.Add("panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 200}, {600, 400});
    auto& badge = s.Add("badge", {1, 1}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {80, 80}, &panel);
    // The panel's centre is (540, 1160), so its top right corner, where the badge is centred, is
    // (840, 1360).
    ExpectRect(badge.worldRect(), 840 - 40, 1360 - 40, 80, 80);
    // Growing the parent moves the child anchored to its corner on the next layout.
    panel.SetSizeDelta({800, 400});
    s.ui.Layout();
    ExpectRect(badge.worldRect(), 940 - 40, 1360 - 40, 80, 80);
    EXPECT_EQ(badge.anchoredPosition(), Vector2(0, 0));
}

TEST(RectTransform, TransformMovesAndAnchoredPositionAgree) {
    UiScene s;
    auto& r = s.Add("label", {0, 1}, {0, 1}, {0, 1}, {20, -30}, {200, 100});
    // Code that moves the Transform moves the anchored position with it.
    Vector3 p = r.transform().localPosition();
    r.transform().SetLocalPosition({p.x + 15, p.y, 7});
    EXPECT_EQ(r.anchoredPosition(), Vector2(35, -30));
    EXPECT_EQ(r.anchoredPosition3D().z, 7);
    s.ui.Layout();
    ExpectRect(r.worldRect(), 35, 1790, 200, 100);
    // And the anchored position moves the Transform, keeping z.
    r.SetAnchoredPosition({50, -50});
    // The anchor is at (-540, 960) from the canvas centre, which gives -540 + 50 and 960 - 50. The
    // z of 7 set above must survive the two-component setter.
    EXPECT_EQ(r.transform().localPosition(), Vector3(-490, 910, 7));
    r.SetAnchoredPosition3D({0, 0, 3});
    EXPECT_EQ(r.transform().localPosition().z, 3);
}

TEST(RectTransform, ScaleAndRotationOfTheTransformApplyToTheRectangle) {
    UiScene s;
    auto& r = s.Add("button", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
    r.transform().SetLocalScale({0.5f, 0.5f, 1});
    // Scaling works about the pivot, so the halved rectangle stays centred on (540, 960).
    ExpectRect(r.worldRect(), 490, 935, 100, 50);
    r.transform().SetLocalScale({1, 1, 1});
    r.transform().SetLocalEulerAngles({0, 0, 90});
    // A quarter turn swaps width and height around the same centre: 540 - 50 and 960 - 100.
    ExpectRect(r.worldRect(), 490, 860, 100, 200, 0.05f);
}

// A canvas size left at zero means that the row checks the scale alone.
struct ScaleCase {
    int width, height;
    CanvasScaleMode mode;
    float match;
    float scale;
    Vector2 canvasSize;
};

TEST(Canvas, ReferenceResolutionScalesToTheWindow) {
    // With a 1080x1920 reference, a 1280x720 window has the ratios 1.185 and 0.375. Expand takes
    // the smaller and Shrink the larger, and the canvas size is the window divided by the scale,
    // as in 1280 / 0.375 = 3413.33. A match of 0.5 takes the geometric mean, about 0.667.
    const ScaleCase cases[] = {
        {540, 960, CanvasScaleMode::Expand, 0, 0.5f, {1080, 1920}},
        {1080, 1920, CanvasScaleMode::Expand, 0, 1.0f, {1080, 1920}},
        // Wide window: the reference height fits, the canvas grows sideways.
        {1280, 720, CanvasScaleMode::Expand, 0, 0.375f, {3413.33f, 1920}},
        // Taller than 9:16: the width fits, the canvas grows in height.
        {540, 1200, CanvasScaleMode::Expand, 0, 0.5f, {1080, 2400}},
        {1280, 720, CanvasScaleMode::Shrink, 0, 1280.0f / 1080.0f, {1080, 607.5f}},
        {1280, 720, CanvasScaleMode::MatchWidthOrHeight, 1, 0.375f, {3413.33f, 1920}},
        {1280, 720, CanvasScaleMode::MatchWidthOrHeight, 0.5f, std::sqrt(1280.0f / 1080.0f * 0.375f), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " mode " << int(c.mode));
        UiScene s(c.width, c.height);
        s.canvas->scaleMode = c.mode;
        s.canvas->matchWidthOrHeight = c.match;
        s.ui.Layout();
        EXPECT_NEAR(s.canvas->scaleFactor(), c.scale, 1e-4f);
        if (c.canvasSize.x > 0) {
            EXPECT_NEAR(s.canvas->size().x, c.canvasSize.x, 0.05f);
            EXPECT_NEAR(s.canvas->size().y, c.canvasSize.y, 0.05f);
        }
        // Whatever the scale, the root must cover the whole window in drawable pixels.
        ExpectRect(s.root->worldRect(), 0, 0, float(c.width), float(c.height), 0.05f);
    }
}

TEST(Canvas, PortraitLayoutStaysWholeOnAWideWindow) {
    UiScene s(1280, 720);
    // A full-reference-width panel in the middle and a button pinned to the top right.
    auto& panel = s.Add("panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1080, 1920});
    auto& corner = s.Add("settings", {1, 1}, {1, 1}, {1, 1}, {-20, -20}, {120, 120});
    s.ui.Layout();
    // The scale is 720 / 1920 = 0.375, so the panel becomes 405x720 with equal margins on both
    // sides.
    ExpectRect(panel.worldRect(), (1280 - 405) / 2.0f, 0, 405, 720, 0.05f);
    // The inset and the size of the button shrink by the same factor: 20 becomes 7.5 and 120
    // becomes 45.
    ExpectRect(corner.worldRect(), 1280 - 7.5f - 45, 720 - 7.5f - 45, 45, 45, 0.05f);

    // The same layout at 540x960 fills the window.
    UiScene p(540, 960);
    auto& panel2 = p.Add("panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1080, 1920});
    ExpectRect(panel2.worldRect(), 0, 0, 540, 960, 0.05f);
}

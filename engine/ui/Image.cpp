/*
 * Builds an image's triangles as a plain quad, a nine-slice grid, a cut quad or a radial fan.
 * Populate passes the rectangle to Build, which has BuildUnflipped append the geometry and then
 * mirrors the texture coordinates of just the vertices that were added. Shapes are worked out in
 * fractions of the sprite, which SpriteUv maps into its atlas area, or leaves unchanged when there
 * is no sprite.
 */
#include "engine/ui/Image.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/Fields.hpp"
#include "engine/render/Texture.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/SpriteAtlas.hpp"

namespace engine {
namespace {

Vector2 SpriteUv(const Sprite* s, Vector2 fraction) { return s ? s->Uv(fraction) : fraction; }

// Largest rectangle of the sprite's aspect inside `r`, centred.
Rect FitAspect(const Rect& r, const Sprite* s) {
    if (!s || s->width <= 0 || s->height <= 0 || r.width <= 0 || r.height <= 0) return r;
    float aspect = float(s->width) / float(s->height);
    Rect out = r;
    // A square sprite in a 200x100 rectangle: 2 > 1, so the width drops to 100 and x moves in by
    // 50.
    if (r.width / r.height > aspect) {
        out.width = r.height * aspect;
        out.x = r.x + (r.width - out.width) * 0.5f;
    } else {
        out.height = r.width / aspect;
        out.y = r.y + (r.height - out.height) * 0.5f;
    }
    return out;
}

// Where a ray from the square's centre leaves the square [-1,1]^2.
Vector2 OnSquare(float degrees) {
    // Zero degrees points up and angles grow clockwise, as x takes the sine. Dividing by the
    // larger component reaches the edge: 45 degrees gives (0.707, 0.707), then (1, 1).
    Vector2 d(std::sin(degrees * math::Deg2Rad), std::cos(degrees * math::Deg2Rad));
    float m = std::max(std::abs(d.x), std::abs(d.y));
    return d / m;
}

}  // namespace

void Image::VisitFields(FieldVisitor& v) {
    Graphic::VisitFields(v);
    std::string spriteName = sprite ? sprite->name : std::string();
    v.Field("sprite", spriteName);
    // The visitor works on a copy of the name, and only a changed one is looked up, so visiting
    // without changing it needs no atlas.
    if (!spriteName.empty() && (!sprite || sprite->name != spriteName)) SetSprite(spriteName);
    v.Enum("type", type, {{"Simple", ImageType::Simple}, {"Sliced", ImageType::Sliced}, {"Filled", ImageType::Filled}});
    v.Enum("fillMethod", fillMethod,
           {{"Horizontal", FillMethod::Horizontal}, {"Vertical", FillMethod::Vertical}, {"Radial360", FillMethod::Radial360}});
    int origin = int(fillOrigin);
    v.Field("fillOrigin", origin);
    // Radial fills index a four-entry angle table with this value, so a number out of range must
    // not get through.
    fillOrigin = FillOrigin(std::clamp(origin, 0, 3));
    v.Field("fillClockwise", fillClockwise);
    v.Field("fillAmount", fillAmount);
    v.Field("preserveAspect", preserveAspect);
    v.Field("pixelsPerUnitMultiplier", pixelsPerUnitMultiplier);
    v.Field("flipX", flipX);
    v.Field("flipY", flipY);
}

void Image::SetSprite(std::string_view name) {
    SpriteAtlas* atlas = SpriteAtlas::Default();
    if (!atlas) throw std::runtime_error("Sprite <b>" + std::string(name) + "</b> is not found: no sprite atlas is loaded.");
    sprite = atlas->Get(name);
}

void Image::SetNativeSize() {
    const Sprite* s = activeSprite();
    RectTransform* r = rectTransform();
    if (!s || !r) return;
    r->SetSizeWithCurrentAnchors(0, s->size().x);
    r->SetSizeWithCurrentAnchors(1, s->size().y);
}

const Texture* Image::mainTexture() const {
    const Sprite* s = activeSprite();
    return s && s->texture ? s->texture.get() : nullptr;
}

void Image::Populate(UiMesh& mesh, const UiDrawContext&) {
    if (RectTransform* r = rectTransform()) Build(mesh, r->rect());
}

void Image::Build(UiMesh& mesh, const Rect& rectIn) const {
    size_t first = mesh.vertices.size();
    BuildUnflipped(mesh, rectIn);
    if (!flipX && !flipY) return;
    // Mirror the texture coordinates inside the sprite's own rectangle of the atlas.
    const Sprite* s = activeSprite();
    // Corner sum minus coordinate mirrors within the sprite: between 0.25 and 0.5, a u of 0.3
    // becomes 0.45.
    Vector2 a = SpriteUv(s, {0, 0}), b = SpriteUv(s, {1, 1});
    for (size_t i = first; i < mesh.vertices.size(); ++i) {
        Vector2& uv = mesh.vertices[i].uv;
        if (flipX) uv.x = a.x + b.x - uv.x;
        if (flipY) uv.y = a.y + b.y - uv.y;
    }
}

void Image::BuildUnflipped(UiMesh& mesh, const Rect& rectIn) const {
    const Sprite* s = activeSprite();
    float fill = math::Clamp01(fillAmount);
    Rect r = rectIn;
    if (preserveAspect && type != ImageType::Sliced) r = FitAspect(r, s);
    if (r.width <= 0 || r.height <= 0) return;

    if (type == ImageType::Sliced && s && s->hasBorder()) {
        // Converts border pixels to canvas units: 20 pixels at pixelsPerUnit 1 and multiplier 2
        // take 10 units. The floor keeps a zero multiplier from dividing by zero.
        float k = 1.0f / (s->pixelsPerUnit * std::max(pixelsPerUnitMultiplier, 1e-3f));
        float l = s->borderLeft * k, rr = s->borderRight * k, t = s->borderTop * k, b = s->borderBottom * k;
        // A partial fill shortens the rectangle before slicing, so the end caps keep their shape
        // instead of being cut: 200 units at 0.25 become a 50 unit bar.
        if (fill < 1.0f && fillMethod != FillMethod::Radial360) {
            bool horizontal = fillMethod == FillMethod::Horizontal;
            bool fromMax = fillOrigin == FillOrigin::Origin1;
            float full = horizontal ? r.width : r.height;
            float part = full * fill;
            if (part <= 0) return;
            if (horizontal) {
                if (fromMax) r.x += full - part;
                r.width = part;
            } else {
                if (fromMax) r.y += full - part;
                r.height = part;
            }
        }
        // Borders never overlap: a rectangle thinner than both caps shrinks them alike.
        if (l + rr > r.width && l + rr > 0) {
            // Caps of 30 and 10 in a width of 20 give f = 0.5, so they become 15 and 5 and the
            // middle column closes up.
            float f = r.width / (l + rr);
            l *= f;
            rr *= f;
        }
        if (t + b > r.height && t + b > 0) {
            float f = r.height / (t + b);
            t *= f;
            b *= f;
        }
        float xs[4] = {r.xMin(), r.xMin() + l, r.xMax() - rr, r.xMax()};
        float ys[4] = {r.yMin(), r.yMin() + b, r.yMax() - t, r.yMax()};
        // Taken from the unshrunk borders, so shrunken caps squeeze their texture rather than crop
        // it.
        float us[4] = {0, float(s->borderLeft) / float(s->width), 1.0f - float(s->borderRight) / float(s->width), 1};
        float vs[4] = {0, float(s->borderBottom) / float(s->height), 1.0f - float(s->borderTop) / float(s->height), 1};
        uint16_t base = static_cast<uint16_t>(mesh.vertices.size());
        for (int j = 0; j < 4; ++j)
            for (int i = 0; i < 4; ++i) mesh.Add({xs[i], ys[j]}, s->Uv({us[i], vs[j]}), color);
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                // Missing borders and a closed middle leave cells without area, which need no
                // triangles.
                if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) continue;
                // Rows hold four vertices, so a + 4 is the one above a: the first cell uses 0, 4,
                // 5 and 0, 5, 1.
                uint16_t a = uint16_t(base + j * 4 + i), bIdx = uint16_t(a + 4), c = uint16_t(a + 5), d = uint16_t(a + 1);
                mesh.Triangle(a, bIdx, c);
                mesh.Triangle(a, c, d);
            }
        return;
    }

    // Sliced images without a sprite or borders also end up here and draw whole, whatever their
    // fill.
    if (type != ImageType::Filled || fill >= 1.0f) {
        mesh.Quad(r.min(), r.max(), SpriteUv(s, {0, 0}), SpriteUv(s, {1, 1}), color);
        return;
    }
    if (fill <= 0.0f) return;

    if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
        // The same fractions cut both position and texture, so the picture is cropped, not
        // squeezed. Horizontal from Origin1 at 0.25 draws the right quarter, 0.75 to 1.
        Vector2 f0(0.0f), f1(1.0f);
        int axis = fillMethod == FillMethod::Horizontal ? 0 : 1;
        if (fillOrigin == FillOrigin::Origin1)
            f0[axis] = 1.0f - fill;
        else
            f1[axis] = fill;
        Vector2 p0 = r.min() + r.size() * f0, p1 = r.min() + r.size() * f1;
        mesh.Quad(p0, p1, SpriteUv(s, f0), SpriteUv(s, f1), color);
        return;
    }

    // Radial: a fan from the centre through the square's boundary, swept from the
    // origin side; angles are taken in the rectangle's own square space.
    static constexpr float originAngle[4] = {180.0f, 90.0f, 0.0f, 270.0f};
    // Origins 0 to 3 start at the bottom, right, top and left.
    float start = originAngle[int(fillOrigin)];
    float sweep = fill * 360.0f;
    float dir = fillClockwise ? 1.0f : -1.0f;
    auto emit = [&](Vector2 sq) {
        Vector2 frac = (sq + Vector2(1.0f)) * 0.5f;
        return mesh.Add(r.min() + r.size() * frac, SpriteUv(s, frac), color);
    };
    uint16_t centre = emit({0, 0});
    uint16_t prev = emit(OnSquare(start));
    // Corners of the square at 45, 135, 225, 315 degrees clockwise from the top.
    float corners[4];
    int count = 0;
    for (float a : {45.0f, 135.0f, 225.0f, 315.0f}) {
        // Measures each corner from the start along the sweep. From 180 clockwise at half fill,
        // the corners at 225 and 315 become 45 and 135 and are kept; those at 45 and 135 become
        // 225 and 315, past the sweep of 180.
        float rel = math::Repeat((a - start) * dir, 360.0f);
        if (rel > 0 && rel < sweep) corners[count++] = rel;
    }
    // Wrapping can leave the angles out of order, and the fan needs them rising or its triangles
    // would overlap.
    for (int i = 1; i < count; ++i)  // at most four: insertion order
        for (int j = i; j > 0 && corners[j - 1] > corners[j]; --j) std::swap(corners[j - 1], corners[j]);
    for (int i = 0; i < count; ++i) {
        Vector2 c = OnSquare(start + dir * corners[i]);
        // Sine and cosine land only near the corner; rounding makes it exactly 1 or -1, flush with
        // the rectangle.
        c = Vector2(std::round(c.x), std::round(c.y));
        uint16_t next = emit(c);
        mesh.Triangle(centre, prev, next);
        prev = next;
    }
    uint16_t last = emit(OnSquare(start + dir * sweep));
    mesh.Triangle(centre, prev, last);
}

}  // namespace engine

/*
 * Turns a string into textured quads in three steps: EnsureShaped parses the markup and shapes
 * glyphs into items, EnsureLayout breaks the items into lines and picks a size ratio, and
 * BuildQuads places each glyph from the font's atlas. Populate then copies the quads into the mesh
 * as shadow, outline and fill. Each step reads what the one before it stored, so EnsureLayout
 * starts by calling EnsureShaped. Advances are kept per unit of font size, so a new size needs a
 * new layout but no new shaping. The measuring getters share these caches and reuse the scale of
 * the last layout, or 1 before there was one.
 */
#include "engine/ui/Text.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Fields.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/Texture.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine {

void Text::VisitFields(FieldVisitor& v) {
    Graphic::VisitFields(v);
    // The visitor works on a copy, so a changed string goes through SetText like any other change.
    std::string t = text_;
    v.Field("text", t);
    if (t != text_) SetText(t);
    // Room for the authored text, and at least for a short label or a counter's digits, so
    // the first layouts mid-race (a counter gaining a digit) take nothing from the heap.
    KeepRoom(std::max<size_t>(8, text_.size()));
    v.Field("fontSize", fontSize);
    v.Enum("alignment", alignment,
           {{"Left", HorizontalAlignment::Left}, {"Center", HorizontalAlignment::Center}, {"Right", HorizontalAlignment::Right}});
    v.Enum("verticalAlignment", verticalAlignment,
           {{"Top", VerticalAlignment::Top}, {"Middle", VerticalAlignment::Middle}, {"Bottom", VerticalAlignment::Bottom}});
    v.Field("wrap", wrap);
    v.Field("richText", richText);
    v.Field("bestFit", bestFit);
    v.Field("minSize", minSize);
    v.Field("maxSize", maxSize);
    v.Field("lineSpacing", lineSpacing);
    v.Field("outlineWidth", outlineWidth);
    v.Field("outlineColor", outlineColor);
    v.Field("shadowOffset", shadowOffset);
    v.Field("shadowColor", shadowColor);
}

// Nothing is marked stale here: EnsureShaped compares the string with the one it last shaped, so
// several changes between two layouts cost one shaping.
void Text::SetText(std::string_view text) {
    if (text == text_) return;
    text_.assign(text);
}

// The capacity of items_ stands for all the buffers, which are grown together here. Room is only
// added, so a smaller request does nothing.
void Text::KeepRoom(size_t glyphs) {
    if (items_.capacity() >= glyphs) return;
    items_.reserve(glyphs);
    lineGlyphs_.reserve(glyphs);
    quads_.reserve(2 * glyphs);  // a glyph and its outline
    plain_.reserve(glyphs);
    shapedSource_.reserve(glyphs);
    runs_.reserve(2);
    lines_.reserve(2);
    scratch_.reserve(2);
}

// An assigned font wins, even after the default has failed. The failure is remembered so that the
// error is logged once and not on each layout.
Font* Text::ActiveFont() {
    if (font) return font.get();
    if (fontFailed_) return nullptr;
    try {
        return Font::Default().get();
    } catch (const std::exception& e) {
        fontFailed_ = true;
        Log::Error(std::string("UI text '") + text_ + "' has no font: " + e.what());
        return nullptr;
    }
}

void Text::EnsureShaped() {
    Font* f = ActiveFont();
    // Font size is no part of this check because advances and offsets are multiplied by the size
    // later.
    if (shapedValid_ && shapedFont_ == f && shapedRich_ == richText && shapedSource_ == text_) return;
    shapedValid_ = true;
    shapedFont_ = f;
    shapedRich_ = richText;
    shapedSource_ = text_;
    // The lines and quads refer to items by index, and a new string in the same rectangle would
    // match the old layout key, so the layout must be dropped here.
    layoutValid_ = false;
    RichText::Parse(text_, richText, plain_, runs_);
    items_.clear();
    // Without a font there are no items, but the plain text and runs are already parsed for their
    // getters.
    if (!f) return;
    std::vector<ShapedGlyph>& glyphs = lineGlyphs_;
    for (size_t r = 0; r < runs_.size(); ++r) {
        // Each run is shaped in pieces between newlines, so a piece has one style and no newline.
        // The run "ab\ncd" is shaped as "ab" and "cd" with a break item between them.
        uint32_t at = runs_[r].start, end = runs_[r].end;
        while (at < end) {
            uint32_t stop = at;
            while (stop < end && plain_[stop] != '\n') ++stop;
            glyphs.clear();
            f->Shape(plain_, at, stop, glyphs);
            for (auto& g : glyphs) {
                Item it;
                it.glyph = g;
                it.run = uint16_t(r);
                // The cluster is the glyph's index in the plain text, which tells whether it came
                // from a space.
                it.kind = (g.cluster < plain_.size() && plain_[g.cluster] == ' ') ? 1 : 0;
                items_.push_back(it);
            }
            if (stop < end) {
                Item br;
                br.glyph.cluster = stop;
                br.run = uint16_t(r);
                br.kind = 2;
                items_.push_back(br);
                ++stop;
            }
            at = stop;
        }
    }
}

// A run's own positive size replaces fontSize, and a negative fontSize counts as zero.
float Text::RunSize(uint16_t run) const {
    float s = run < runs_.size() && runs_[run].size > 0 ? runs_[run].size : fontSize;
    return std::max(s, 0.0f);
}

// The bold extra is asked for at the rounded pixel size and divided by the scale to return to
// canvas units. For a plain glyph with advance 0.5, size 60 and ratio 0.5 the result is 15.
float Text::Advance(const Item& item, float ratio, float scale) const {
    float size = RunSize(item.run) * ratio;
    float a = item.glyph.advance * size;
    if (runs_[item.run].bold) a += Font::BoldExtra(int(std::lround(size * scale))) / scale;
    return a;
}

// Fills lines greedily and writes only to the list it is given, so the best fit can try sizes in
// scratch_ without touching lines_. It needs a shaped font, and it yields at least one line, even
// for no items.
bool Text::BreakLines(float ratio, float maxWidth, float scale, std::vector<Line>& lines) const {
    lines.clear();
    bool brokeWord = false;
    Font* f = shapedFont_;
    auto finish = [&](uint32_t begin, uint32_t end) {
        Line l;
        l.begin = begin;
        l.end = end;
        float tallest = 0;
        // Trailing spaces are left out of the width, or a centred or right-aligned line would sit
        // too far left. They still count towards the line's height.
        uint32_t visibleEnd = end;
        while (visibleEnd > begin && items_[visibleEnd - 1].kind == 1) --visibleEnd;
        for (uint32_t i = begin; i < end; ++i) {
            if (items_[i].kind == 2) continue;
            tallest = std::max(tallest, RunSize(items_[i].run) * ratio);
            if (i < visibleEnd) l.width += Advance(items_[i], ratio, scale);
        }
        // A blank line between two newlines has no glyph to measure, so it takes the base size.
        if (tallest == 0) tallest = fontSize * ratio;
        l.ascent = f->ascender() * tallest;
        l.descent = -f->descender() * tallest;
        l.height = f->lineHeight() * tallest * lineSpacing;
        lines.push_back(l);
    };
    uint32_t lineStart = 0;
    float x = 0;
    int lastSpace = -1;
    for (uint32_t i = 0; i < items_.size(); ++i) {
        const Item& it = items_[i];
        if (it.kind == 2) {
            finish(lineStart, i);
            lineStart = i + 1;
            x = 0;
            lastSpace = -1;
            continue;
        }
        float adv = Advance(it, ratio, scale);
        // A space does not start a new line but may hang over the edge, and a line takes at least
        // one item, so a very narrow rectangle still makes progress. With width 100 and every item
        // 20 wide, "aaa bbb" reaches 100 after the first b; the second b would make 120, so the
        // line ends at the space and the next one starts with x at 20.
        if (wrap && it.kind != 1 && i > lineStart && x + adv > maxWidth + 1e-3f) {
            if (lastSpace >= int(lineStart)) {
                finish(lineStart, uint32_t(lastSpace));
                lineStart = uint32_t(lastSpace + 1);
                x = 0;
                for (uint32_t j = lineStart; j < i; ++j) x += Advance(items_[j], ratio, scale);
            } else {
                // No space to break at: the word is cut before this glyph, and the false result
                // makes the best fit reject this size.
                brokeWord = true;
                finish(lineStart, i);
                lineStart = i;
                x = 0;
            }
            lastSpace = -1;
        }
        x += adv;
        if (it.kind == 1) lastSpace = int(i);
    }
    finish(lineStart, uint32_t(items_.size()));
    return !brokeWord;
}

float Text::Height(const std::vector<Line>& lines) const {
    float h = 0;
    for (auto& l : lines) h += l.height;
    return h;
}

void Text::EnsureLayout(float scale) {
    EnsureShaped();
    Font* f = shapedFont_;
    RectTransform* rt = rectTransform();
    Rect r = rt ? rt->rect() : Rect();
    // The text, font and markup flag are covered by EnsureShaped. Slot 3 holds the scale, which
    // the measuring getters read back, so keep its place.
    float key[12] = {fontSize, r.width, r.height, scale, float(alignment), float(verticalAlignment),
                     float(wrap), float(bestFit), minSize, maxSize, lineSpacing, outlineWidth};
    uint32_t generation = f ? f->generation() : 0;
    // Another text can make the shared font start its atlas over, which leaves these texture
    // coordinates stale though the key still matches; the generation catches that.
    if (layoutValid_ && generation == layoutGeneration_ && std::equal(key, key + 12, layoutKey_)) return;
    std::copy(key, key + 12, layoutKey_);
    layoutValid_ = true;
    lines_.clear();
    quads_.clear();
    if (!f || items_.empty() || fontSize <= 0) {
        ratio_ = 1.0f;
        layoutGeneration_ = generation;
        return;
    }
    float width = wrap ? r.width : std::numeric_limits<float>::infinity();
    ratio_ = 1.0f;
    if (bestFit && fontSize > 0) {
        // Shaping scales linearly with size, so each try is arithmetic only.
        int lo = int(std::ceil(std::max(minSize, 1.0f))), hi = int(std::floor(std::max(maxSize, minSize)));
        // Binary search over whole sizes, taking it that a size below a fitting one fits too. From
        // 10 to 120 it tries 65; if that fits it tries 93, otherwise 37. If nothing fits, the
        // smallest size stays.
        int best = lo;
        while (lo <= hi) {
            int mid = (lo + hi) / 2;
            float ratio = float(mid) / fontSize;
            bool whole = BreakLines(ratio, width, scale, scratch_);
            float widest = 0;
            for (auto& l : scratch_) widest = std::max(widest, l.width);
            if (whole && Height(scratch_) <= r.height + 1e-3f && widest <= r.width + 1e-3f) {
                best = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
        // The ratio scales runs with their own size as well: a best size of 30 for fontSize 60
        // gives 0.5, so a run of size 40 is drawn at 20.
        ratio_ = float(best) / fontSize;
    }
    BreakLines(ratio_, width, scale, lines_);
    BuildQuads(scale);
    // Rasterising may have started the atlas over, which invalidates earlier quads.
    if (f->generation() != generation) BuildQuads(scale);
    // Read again because drawing glyphs can raise it; keeping the earlier value would force a
    // needless rebuild on the next call.
    layoutGeneration_ = f->generation();
}

void Text::BuildQuads(float scale) {
    quads_.clear();
    Font* f = shapedFont_;
    Rect r = rectTransform() ? rectTransform()->rect() : Rect();
    float total = Height(lines_);
    float top = r.yMax();
    // With y up, the block hangs down from top. For yMax 50, height 100 and 40 of text, top is 20
    // and the block ends at -20.
    if (verticalAlignment == VerticalAlignment::Middle) top = r.yMax() - (r.height - total) * 0.5f;
    if (verticalAlignment == VerticalAlignment::Bottom) top = r.yMin() + total;
    float inv = 1.0f / scale;
    // A thin outline still gets one pixel: width 0.2 at scale 1 would otherwise round to none.
    int outlinePx = outlineWidth > 0 ? std::max(1, int(std::lround(outlineWidth * scale))) : 0;
    float aw = float(f->atlasWidth()), ah = float(f->atlasHeight());
    for (const Line& line : lines_) {
        // Centre the glyph extents in the line box.
        float baseline = top - (line.height - (line.ascent + line.descent)) * 0.5f - line.ascent;
        top -= line.height;
        float x = r.xMin();
        if (alignment == HorizontalAlignment::Center) x = r.center().x - line.width * 0.5f;
        if (alignment == HorizontalAlignment::Right) x = r.xMax() - line.width;
        for (uint32_t i = line.begin; i < line.end; ++i) {
            const Item& it = items_[i];
            if (it.kind == 2) continue;
            float size = RunSize(it.run) * ratio_;
            int px = std::max(1, int(std::lround(size * scale)));
            bool bold = runs_[it.run].bold;
            float gx = x + it.glyph.xOffset * size, gy = baseline + it.glyph.yOffset * size;
            for (int layer = 0; layer < (outlinePx > 0 ? 2 : 1); ++layer) {
                const AtlasGlyph& g = f->Glyph(it.glyph.index, px, bold, layer == 1 ? outlinePx : 0);
                // A glyph without a bitmap adds no quad, but x still moves on by its advance
                // below.
                if (g.width <= 0 || g.height <= 0) continue;
                Quad q;
                // Glyph boxes are in atlas pixels, so inv turns them into canvas units: 40 pixels
                // at scale 2 are 20 units. The atlas counts rows downwards, so the lower corner p0
                // takes the larger v.
                q.p0 = {gx + float(g.left) * inv, gy + float(g.top - g.height) * inv};
                q.p1 = {gx + float(g.left + g.width) * inv, gy + float(g.top) * inv};
                q.uv0 = {float(g.x) / aw, float(g.y + g.height) / ah};
                q.uv1 = {float(g.x + g.width) / aw, float(g.y) / ah};
                q.run = it.run;
                q.layer = uint8_t(layer);
                quads_.push_back(q);
            }
            x += Advance(it, ratio_, scale);
        }
    }
}

void Text::Populate(UiMesh& mesh, const UiDrawContext& context) {
    if (text_.empty()) return;
    // BuildQuads divides by the scale, so it is kept above zero.
    EnsureLayout(std::max(context.scaleFactor, 1e-3f));
    bool hasOutline = outlineWidth > 0;
    bool hasShadow = shadowOffset != Vector2(0.0f) && shadowColor.a > 0;
    auto emit = [&](const Quad& q, Vector2 offset, const Color& c) {
        mesh.Quad(q.p0 + offset, q.p1 + offset, q.uv0, q.uv1, c);
    };
    // Shadow under the outline under the fill; each layer is one pass over the quads.
    if (hasShadow) {
        // The shadow copies the outline layer when there is one, since that is the outer shape.
        // Its alpha is multiplied by the text's, so 0.45 at half opacity gives 0.225 and the
        // shadow fades with the text.
        Color c = shadowColor.WithAlpha(shadowColor.a * color.a);
        for (const Quad& q : quads_)
            if (q.layer == (hasOutline ? 1 : 0)) emit(q, shadowOffset, c);
    }
    if (hasOutline) {
        Color c = outlineColor.WithAlpha(outlineColor.a * color.a);
        for (const Quad& q : quads_)
            if (q.layer == 1) emit(q, Vector2(0.0f), c);
    }
    for (const Quad& q : quads_) {
        if (q.layer != 0) continue;
        const TextRun& run = runs_[q.run];
        // A run's colour replaces the text's, but the text's alpha still applies, so fading the
        // text fades coloured runs too.
        emit(q, Vector2(0.0f), run.hasColor ? run.color.WithAlpha(run.color.a * color.a) : color);
    }
}

// Null until the text has been shaped with a font, so ask after Populate. The cast is there
// because texture() is called on a non-const font.
const Texture* Text::mainTexture() const {
    return shapedFont_ ? const_cast<Font*>(shapedFont_)->texture() : nullptr;
}

void Text::PrepareTexture() {
    if (shapedFont_) shapedFont_->texture();
}

float Text::preferredWidth() {
    EnsureShaped();
    if (!shapedFont_ || items_.empty()) return 0.0f;
    // BreakLines reads the wrap member, so it is switched off for this call and then restored.
    // Lines then end only at newlines and the zero width passed is not used. Ratio 1 leaves the
    // best fit out.
    bool saved = wrap;
    wrap = false;
    float scale = layoutKey_[3] > 0 ? layoutKey_[3] : 1.0f;
    BreakLines(1.0f, 0.0f, scale, scratch_);
    wrap = saved;
    float widest = 0;
    for (auto& l : scratch_) widest = std::max(widest, l.width);
    return widest;
}

// Unlike preferredWidth, this depends on the current rectangle, through wrapping and the best fit.
float Text::preferredHeight() {
    EnsureLayout(layoutKey_[3] > 0 ? layoutKey_[3] : 1.0f);
    return Height(lines_);
}

float Text::layoutSize() {
    EnsureLayout(layoutKey_[3] > 0 ? layoutKey_[3] : 1.0f);
    return fontSize * ratio_;
}

// Zero when there is no font, no item or no positive font size.
int Text::lineCount() {
    EnsureLayout(layoutKey_[3] > 0 ? layoutKey_[3] : 1.0f);
    return int(lines_.size());
}

// The reference shows the text as of this call; the next shaping rewrites the same string.
const std::string& Text::plainText() {
    EnsureShaped();
    return plain_;
}

const std::vector<TextRun>& Text::runs() {
    EnsureShaped();
    return runs_;
}

}  // namespace engine

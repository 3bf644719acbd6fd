#include "engine/ui/Font.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_OUTLINE_H
#include FT_STROKER_H
#include <hb.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/render/Texture.hpp"

#ifndef LEAPLINE_UI_FONT_PATH
#define LEAPLINE_UI_FONT_PATH ""
#endif

namespace engine {
namespace {

constexpr int AtlasSize = 2048;
constexpr int Padding = 1;

std::string& DefaultPathRef() {
    static std::string path = LEAPLINE_UI_FONT_PATH;
    return path;
}

FT_Library Library() {
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l)) throw std::runtime_error("FreeType could not start");
        return l;
    }();
    return lib;
}

uint64_t GlyphKey(uint32_t index, int size, bool bold, int outline) {
    return (uint64_t(index) << 32) | (uint64_t(std::clamp(size, 0, 4095)) << 12) |
           (uint64_t(std::clamp(outline, 0, 255)) << 1) | (bold ? 1u : 0u);
}

// The rasterised glyphs by key, in one array (open addressing, linear probing): a glyph
// first drawn mid-race takes nothing from the heap. Made with room for 1,536 glyphs,
// about what the atlas holds at the UI's sizes; past three quarters full it doubles.
class GlyphTable {
public:
    GlyphTable() { slots_.resize(2048); }
    const AtlasGlyph* Find(uint64_t key) const {
        for (size_t at = Start(key, slots_.size());; at = (at + 1) & (slots_.size() - 1)) {
            const Slot& s = slots_[at];
            if (s.key == key) return &s.glyph;
            if (s.key == Empty) return nullptr;
        }
    }
    const AtlasGlyph& Add(uint64_t key, const AtlasGlyph& glyph) {
        if ((count_ + 1) * 4 > slots_.size() * 3) Grow();
        ++count_;
        return Put(slots_, key, glyph);
    }
    void Clear() {
        std::fill(slots_.begin(), slots_.end(), Slot{});
        count_ = 0;
    }

private:
    static constexpr uint64_t Empty = ~uint64_t(0);  // never a glyph key: bits 9-11 are always clear
    struct Slot {
        uint64_t key = Empty;
        AtlasGlyph glyph;
    };
    static size_t Start(uint64_t key, size_t size) {
        return size_t((key * 0x9E3779B97F4A7C15ull) >> 32) & (size - 1);
    }
    static const AtlasGlyph& Put(std::vector<Slot>& slots, uint64_t key, const AtlasGlyph& glyph) {
        size_t at = Start(key, slots.size());
        while (slots[at].key != Empty) at = (at + 1) & (slots.size() - 1);
        slots[at] = {key, glyph};
        return slots[at].glyph;
    }
    void Grow() {
        std::vector<Slot> bigger(slots_.size() * 2);
        for (const Slot& s : slots_)
            if (s.key != Empty) Put(bigger, s.key, s.glyph);
        slots_.swap(bigger);
    }
    std::vector<Slot> slots_;
    size_t count_ = 0;
};

}  // namespace

struct Font::Impl {
    std::string path;
    FT_Face face = nullptr;
    FT_Stroker stroker = nullptr;
    hb_blob_t* blob = nullptr;
    hb_face_t* hbFace = nullptr;
    hb_font_t* hbFont = nullptr;
    hb_buffer_t* buffer = nullptr;
    float upem = 1000;

    GlyphTable glyphs;
    // The atlas rows in use so far, AtlasSize wide: they grow with the shelves, so a
    // font that sets a few sizes keeps a strip of the atlas in memory, not all of it.
    std::vector<uint8_t> pixels;
    int shelfX = 0, shelfY = 0, shelfHeight = 0;
    int dirtyTop = AtlasSize, dirtyBottom = 0;
    uint32_t generation = 1;
    std::shared_ptr<Texture> texture;
    // Textures a growth replaced: texts drawn earlier in that frame still point at them,
    // so they live until a later frame.
    std::vector<std::shared_ptr<Texture>> retired;
    int64_t retiredFrame = 0;
    bool warnedFull = false;

    ~Impl() {
        if (buffer) hb_buffer_destroy(buffer);
        if (hbFont) hb_font_destroy(hbFont);
        if (hbFace) hb_face_destroy(hbFace);
        if (blob) hb_blob_destroy(blob);
        if (stroker) FT_Stroker_Done(stroker);
        if (face) FT_Done_Face(face);
    }

    void Clear() {
        glyphs.Clear();
        std::fill(pixels.begin(), pixels.end(), uint8_t(0));
        shelfX = shelfY = shelfHeight = 0;
        dirtyTop = 0;
        dirtyBottom = rows();
        ++generation;
    }

    int rows() const { return int(pixels.size() / AtlasSize); }

    // The GL texture's height: the kept rows rounded up to a power of two, so texture
    // coordinates (atlas pixels over this height) stay exact and sample the same texels
    // whatever the height.
    int TextureRows() const {
        int h = 128;
        while (h < rows()) h *= 2;
        return std::min(h, AtlasSize);
    }

    // Keeps rows [0, bottom) in memory, taking them in steps that at least double. A
    // taller texture moves every glyph's coordinates, so texts lay themselves out again.
    void KeepRows(int bottom) {
        if (bottom <= rows()) return;
        const int height = TextureRows();
        int wanted = std::min(AtlasSize, std::max((bottom + 127) / 128 * 128, 2 * rows()));
        pixels.resize(size_t(wanted) * AtlasSize, 0);
        if (TextureRows() != height) ++generation;
    }

    // Sends the whole texture: the rows in memory, then blank ones below them. Without GL
    // (or before the first glyph of a new context) there is nothing to send yet.
    void UploadAll() {
        const int kept = rows(), height = texture->height();
        dirtyTop = AtlasSize;
        dirtyBottom = 0;
        if (kept > 0) texture->Update(0, 0, AtlasSize, kept, pixels.data());
        if (texture->handle() == 0) return;
        constexpr int block = 64;
        std::vector<uint8_t> blank(size_t(block) * AtlasSize, 0);
        for (int y = kept; y < height; y += block)
            texture->Update(0, y, AtlasSize, std::min(block, height - y), blank.data());
    }

    // Finds room for a w x h bitmap: shelves left to right, top to bottom.
    bool Place(int w, int h, int& outX, int& outY) {
        if (w + Padding > AtlasSize || h + Padding > AtlasSize) return false;
        if (shelfX + w + Padding > AtlasSize) {
            shelfY += shelfHeight;
            shelfX = 0;
            shelfHeight = 0;
        }
        if (shelfY + h + Padding > AtlasSize) return false;
        outX = shelfX;
        outY = shelfY;
        shelfX += w + Padding;
        shelfHeight = std::max(shelfHeight, h + Padding);
        return true;
    }
};

Font::Font() : impl_(std::make_unique<Impl>()) {}
Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const std::string& path) {
    std::shared_ptr<Font> font(new Font());
    Impl& m = *font->impl_;
    m.path = path;
    if (path.empty() || FT_New_Face(Library(), path.c_str(), 0, &m.face))
        throw std::runtime_error("Cannot load the font '" + path + "'");
    m.upem = m.face->units_per_EM > 0 ? float(m.face->units_per_EM) : 1000.0f;
    FT_Stroker_New(Library(), &m.stroker);
    m.blob = hb_blob_create_from_file(path.c_str());
    m.hbFace = hb_face_create(m.blob, 0);
    m.hbFont = hb_font_create(m.hbFace);
    hb_font_set_scale(m.hbFont, int(m.upem), int(m.upem));
    m.buffer = hb_buffer_create();
    return font;
}

const std::shared_ptr<Font>& Font::Default() {
    static std::shared_ptr<Font> font;
    if (!font) font = Load(DefaultPathRef());
    return font;
}

void Font::SetDefaultPath(std::string path) { DefaultPathRef() = std::move(path); }
std::string Font::DefaultPath() { return DefaultPathRef(); }

const std::string& Font::path() const { return impl_->path; }

void Font::Shape(std::string_view text, uint32_t start, uint32_t end, std::vector<ShapedGlyph>& out) {
    Impl& m = *impl_;
    if (end <= start) return;
    hb_buffer_clear_contents(m.buffer);
    hb_buffer_add_utf8(m.buffer, text.data(), int(text.size()), start, int(end - start));
    hb_buffer_guess_segment_properties(m.buffer);
    hb_shape(m.hbFont, m.buffer, nullptr, 0);
    unsigned count = 0;
    hb_glyph_info_t* info = hb_buffer_get_glyph_infos(m.buffer, &count);
    hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(m.buffer, &count);
    float k = 1.0f / m.upem;
    for (unsigned i = 0; i < count; ++i)
        out.push_back({info[i].codepoint, info[i].cluster, float(pos[i].x_advance) * k, float(pos[i].x_offset) * k,
                       float(pos[i].y_offset) * k});
}

float Font::ascender() const { return impl_->face->ascender / impl_->upem; }
float Font::descender() const { return impl_->face->descender / impl_->upem; }
float Font::lineHeight() const { return impl_->face->height / impl_->upem; }

const AtlasGlyph& Font::Glyph(uint32_t index, int pixelSize, bool bold, int outline) {
    Impl& m = *impl_;
    uint64_t key = GlyphKey(index, pixelSize, bold, outline);
    if (const AtlasGlyph* known = m.glyphs.Find(key)) return *known;

    AtlasGlyph g;
    FT_Set_Pixel_Sizes(m.face, 0, FT_UInt(std::max(pixelSize, 1)));
    if (FT_Load_Glyph(m.face, index, FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) == 0 &&
        m.face->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
        if (bold) {
            FT_Pos strength = FT_Pos(BoldExtra(pixelSize) * 64.0f);
            FT_Outline_EmboldenXY(&m.face->glyph->outline, strength, strength / 2);
        }
        FT_Glyph glyph = nullptr;
        if (FT_Get_Glyph(m.face->glyph, &glyph) == 0) {
            if (outline > 0) {
                FT_Stroker_Set(m.stroker, FT_Fixed(outline * 64), FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
                FT_Glyph_StrokeBorder(&glyph, m.stroker, 0, 1);
            }
            if (FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 1) == 0) {
                auto* bg = reinterpret_cast<FT_BitmapGlyph>(glyph);
                const FT_Bitmap& bm = bg->bitmap;
                int w = int(bm.width), h = int(bm.rows);
                g.left = bg->left;
                g.top = bg->top;
                if (w > 0 && h > 0) {
                    int x = 0, y = 0;
                    if (!m.Place(w, h, x, y)) {
                        if (!m.warnedFull) {
                            Log::Warning("Font " + m.path + ": the glyph atlas is full; starting it over");
                            m.warnedFull = true;
                        }
                        m.Clear();
                        m.Place(w, h, x, y);
                    }
                    m.KeepRows(std::min(AtlasSize, y + h + Padding));
                    for (int row = 0; row < h; ++row)
                        std::memcpy(&m.pixels[size_t(y + row) * AtlasSize + x], bm.buffer + row * bm.pitch, size_t(w));
                    g.x = x;
                    g.y = y;
                    g.width = w;
                    g.height = h;
                    m.dirtyTop = std::min(m.dirtyTop, y);
                    m.dirtyBottom = std::max(m.dirtyBottom, y + h);
                }
            }
            FT_Done_Glyph(glyph);
        }
    }
    return m.glyphs.Add(key, g);
}

Texture* Font::texture() {
    Impl& m = *impl_;
    if (!m.retired.empty() && m.retiredFrame != Time::frameCount()) m.retired.clear();
    if (!m.texture || m.texture->height() != m.TextureRows()) {
        if (m.texture) {
            m.retired.push_back(std::move(m.texture));
            m.retiredFrame = Time::frameCount();
        }
        m.texture = Texture::Create(AtlasSize, m.TextureRows(), TextureFormat::R8, nullptr, TextureFilter::Linear,
                                    "glyphs:" + m.path);
        m.UploadAll();
    } else if (m.texture->handle() == 0) {
        // No live GL texture (made before the context, or the context was replaced):
        // send the whole atlas again. Without GL this is a no-op.
        m.UploadAll();
    } else if (m.dirtyBottom > m.dirtyTop) {
        m.texture->Update(0, m.dirtyTop, AtlasSize, m.dirtyBottom - m.dirtyTop, &m.pixels[size_t(m.dirtyTop) * AtlasSize]);
        m.dirtyTop = AtlasSize;
        m.dirtyBottom = 0;
    }
    return m.texture.get();
}

uint32_t Font::generation() const { return impl_->generation; }
int Font::atlasWidth() const { return AtlasSize; }
int Font::atlasHeight() const { return impl_->TextureRows(); }
const std::vector<uint8_t>& Font::atlasPixels() const { return impl_->pixels; }

}  // namespace engine

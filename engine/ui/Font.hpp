#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Texture;

// A glyph as shaped: its index in the font and its advance and offsets as fractions
// of the font size (shaping is size-independent, so best-fit searches reuse it).
struct ShapedGlyph {
    uint32_t index = 0;
    uint32_t cluster = 0;  // byte offset of its text in the shaped string
    float advance = 0, xOffset = 0, yOffset = 0;
};

// A rasterised glyph in the font's glyph atlas.
struct AtlasGlyph {
    int x = 0, y = 0, width = 0, height = 0;  // atlas pixels, origin top left
    int left = 0, top = 0;                    // bitmap's top-left corner from the pen on the baseline (y up)
};

// An OpenType font shaped with HarfBuzz and rasterised with FreeType into one
// coverage atlas (R8) shared by every text that uses the font. Glyphs are cached per
// pixel size, weight and outline width; when the atlas is full it starts over and
// `generation()` changes, so texts lay themselves out again.
class Font {
public:
    // Throws std::runtime_error naming the file when it cannot be read.
    static std::shared_ptr<Font> Load(const std::string& path);
    // The UI display font (bold, rounded), loaded once.
    static const std::shared_ptr<Font>& Default();
    // Where Default() loads from; the game may point it at its own font.
    static void SetDefaultPath(std::string path);
    static std::string DefaultPath();

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& path() const;
    // Appends the glyphs of text[start, end) (byte offsets; clusters index `text`).
    void Shape(std::string_view text, uint32_t start, uint32_t end, std::vector<ShapedGlyph>& out);
    // Vertical metrics as fractions of the font size: ascender > 0, descender < 0.
    float ascender() const;
    float descender() const;
    float lineHeight() const;
    // Extra advance in pixels of the synthetic bold at this pixel size.
    static float BoldExtra(int pixelSize) { return float(pixelSize) / 20.0f; }

    // Rasterises the glyph once; `outline` > 0 gives the glyph grown by that many pixels.
    // The reference holds until the next glyph is rasterised.
    const AtlasGlyph& Glyph(uint32_t index, int pixelSize, bool bold, int outline);

    // The atlas texture with every glyph so far uploaded.
    Texture* texture();
    uint32_t generation() const;
    int atlasWidth() const;
    // The texture's height: the rows in use rounded up to a power of two; it grows (and
    // `generation()` changes) as glyphs fill more shelves.
    int atlasHeight() const;
    // The rows of the atlas in use so far (atlasWidth() bytes a row); the rest is blank.
    const std::vector<uint8_t>& atlasPixels() const;

private:
    Font();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine

#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Font.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/RichText.hpp"

namespace engine {

enum class HorizontalAlignment : uint8_t { Left,
                                           Center,
                                           Right };
enum class VerticalAlignment : uint8_t { Top,
                                         Middle,
                                         Bottom };

// A UI text: shaped with HarfBuzz, drawn from the font's glyph atlas, laid out in its
// rectangle with alignment, wrapping at spaces, line spacing and optional best fit;
// rich text markup (<b>, <color=#RRGGBB>, <size=N>); an outline (the glyphs grown by
// `outlineWidth`) and a drop shadow under it. Shaping and layout are cached until the
// string, size, rectangle or canvas scale changes, so steady frames only copy quads.
class Text : public Graphic {
public:
    std::string_view TypeName() const override { return "Text"; }
    void VisitFields(FieldVisitor& v) override;

    // Null: the UI display font.
    std::shared_ptr<Font> font;
    float fontSize = 60.0f;  // canvas units
    HorizontalAlignment alignment = HorizontalAlignment::Center;
    VerticalAlignment verticalAlignment = VerticalAlignment::Middle;
    bool wrap = true;
    bool richText = true;
    // Picks the largest size in [minSize, maxSize] at which the text fits the rectangle.
    bool bestFit = false;
    float minSize = 10.0f, maxSize = 120.0f;
    // Multiplies the font's line height.
    float lineSpacing = 1.0f;
    float outlineWidth = 0.0f;  // canvas units; 0 = none
    Color outlineColor{0.12f, 0.10f, 0.22f, 1.0f};
    Vector2 shadowOffset{0.0f};  // canvas units; zero = no shadow
    Color shadowColor{0.0f, 0.0f, 0.0f, 0.45f};

    const std::string& text() const { return text_; }
    void SetText(std::string_view text);

    // Width of the widest line at `fontSize` without wrapping, canvas units.
    float preferredWidth();
    // Height of all lines at the laid-out size.
    float preferredHeight();
    // The size the last layout used (the best fit's choice when that is on).
    float layoutSize();
    int lineCount();
    // The text without markup and its styled runs, as last parsed.
    const std::string& plainText();
    const std::vector<TextRun>& runs();

    void Populate(UiMesh& mesh, const UiDrawContext& context) override;
    const Texture* mainTexture() const override;
    bool alphaOnly() const override { return true; }
    void PrepareTexture() override;

private:
    struct Item {
        ShapedGlyph glyph;
        uint16_t run = 0;
        uint8_t kind = 0;  // 0 glyph, 1 space (a break may follow), 2 line break
    };
    struct Line {
        uint32_t begin = 0, end = 0;
        float width = 0, ascent = 0, descent = 0, height = 0;
    };
    struct Quad {
        Vector2 p0, p1, uv0, uv1;
        uint16_t run = 0;
        uint8_t layer = 0;  // 0 fill, 1 outline
    };

    Font* ActiveFont();
    void EnsureShaped();
    void EnsureLayout(float scale);
    float RunSize(uint16_t run) const;
    float Advance(const Item& item, float ratio, float scale) const;
    // Lays the lines out at `ratio` of the authored sizes; false when a word had to break.
    bool BreakLines(float ratio, float maxWidth, float scale, std::vector<Line>& lines) const;
    float Height(const std::vector<Line>& lines) const;
    void BuildQuads(float scale);
    void KeepRoom(size_t glyphs);

    std::string text_;
    bool fontFailed_ = false;

    // Shaping cache.
    bool shapedValid_ = false;
    std::string shapedSource_;
    bool shapedRich_ = true;
    Font* shapedFont_ = nullptr;
    std::string plain_;
    std::vector<TextRun> runs_;
    std::vector<Item> items_;
    std::vector<ShapedGlyph> lineGlyphs_;  // scratch for EnsureShaped, kept with its room

    // Layout cache.
    bool layoutValid_ = false;
    float layoutKey_[12] = {};
    uint32_t layoutGeneration_ = 0;
    float ratio_ = 1.0f;
    std::vector<Line> lines_, scratch_;
    std::vector<Quad> quads_;
};

}  // namespace engine

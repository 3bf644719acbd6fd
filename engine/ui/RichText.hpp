#pragma once
// Rich text markup of UI texts: <b>..</b>, <color=#RRGGBB>..</color> (or #RRGGBBAA),
// <size=N>..</size> (N in canvas units), nested freely. A tag that is malformed or
// closes nothing stays in the text as written; tags left open run to the end.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.hpp"

namespace engine {

// One stretch of plain text with one style.
struct TextRun {
    uint32_t start = 0, end = 0;  // byte offsets into the plain text
    bool bold = false;
    bool hasColor = false;  // else the text's own colour
    Color color;
    float size = 0;  // canvas units; 0 = the text's own size
    bool SameStyle(const TextRun& o) const {
        return bold == o.bold && hasColor == o.hasColor && (!hasColor || color == o.color) && size == o.size;
    }
};

class RichText {
public:
    // Strips the markup of `source` into `text` and describes its styles in `runs`
    // (covering the whole text, adjacent equal styles merged). With `markup` false the
    // text is taken literally as one run. Reuses the outputs' storage.
    static void Parse(std::string_view source, bool markup, std::string& text, std::vector<TextRun>& runs);
};

}  // namespace engine

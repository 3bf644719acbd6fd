/*
 * Splits marked-up text into plain text and style runs in one pass over the bytes. Parse copies
 * bytes until ApplyTag accepts a tag, which changes the Style stacks; the run so far is then
 * closed and a new one starts from Current. A rejected tag leaves the style untouched and its
 * characters go into the text.
 */
#include "engine/ui/RichText.hpp"

#include <charconv>

namespace engine {
namespace {

struct Style {
    int boldDepth = 0;
    // Small fixed stacks: deeper nesting than this is not written by hand.
    Color colors[16];
    int colorDepth = 0;
    float sizes[16];
    int sizeDepth = 0;
};

bool StartsWith(std::string_view s, size_t at, std::string_view prefix) {
    // The size test comes first because compare throws when the position lies past the end.
    return s.size() >= at + prefix.size() && s.compare(at, prefix.size(), prefix) == 0;
}

// Parses the value of <name=value> at `at` (just after '='); returns the index after '>'.
size_t TagValue(std::string_view s, size_t at, std::string_view& value) {
    size_t close = s.find('>', at);
    // 0 can stand for failure because a successful result is always greater than `at`.
    if (close == std::string_view::npos) return 0;
    value = s.substr(at, close - at);
    // Two characters at least, or a lone quote would count as both opening and closing.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return close + 1;
}

// Applies the tag at s[at] == '<' to the style; returns the index after it, or 0 when
// it is not a tag this markup knows (then '<' is plain text).
size_t ApplyTag(std::string_view s, size_t at, Style& st) {
    if (StartsWith(s, at, "<b>")) {
        ++st.boldDepth;
        return at + 3;
    }
    if (StartsWith(s, at, "</b>")) {
        if (st.boldDepth == 0) return 0;
        --st.boldDepth;
        return at + 4;
    }
    if (StartsWith(s, at, "</color>")) {
        if (st.colorDepth == 0) return 0;
        --st.colorDepth;
        return at + 8;
    }
    if (StartsWith(s, at, "</size>")) {
        if (st.sizeDepth == 0) return 0;
        --st.sizeDepth;
        return at + 7;
    }
    std::string_view value;
    if (StartsWith(s, at, "<color=")) {
        size_t next = TagValue(s, at + 7, value);
        if (!next || value.size() < 7 || value.size() > 9 || value.front() != '#' || st.colorDepth == 16) return 0;
        // The view is not null-terminated; ten zeroed bytes hold the longest value, nine
        // characters, plus the terminator.
        char hex[10] = {};
        value.copy(hex, value.size());
        Color c;
        if (!Color::TryParseHex(hex, c)) return 0;
        st.colors[st.colorDepth++] = c;
        return next;
    }
    if (StartsWith(s, at, "<size=")) {
        size_t next = TagValue(s, at + 6, value);
        if (!next || value.empty() || st.sizeDepth == 16) return 0;
        float size = 0;
        auto [end, err] = std::from_chars(value.data(), value.data() + value.size(), size);
        // The number must fill the whole value, so "12px" is rejected and the tag stays in the
        // text.
        if (err != std::errc() || end != value.data() + value.size() || size <= 0) return 0;
        st.sizes[st.sizeDepth++] = size;
        return next;
    }
    return 0;
}

TextRun Current(const Style& st, uint32_t at) {
    TextRun r;
    r.start = r.end = at;
    // Bold is a depth, not a flag: in <b><b>x</b>y</b> the y is still bold. For colour and size
    // the innermost open tag wins.
    r.bold = st.boldDepth > 0;
    r.hasColor = st.colorDepth > 0;
    if (r.hasColor) r.color = st.colors[st.colorDepth - 1];
    r.size = st.sizeDepth > 0 ? st.sizes[st.sizeDepth - 1] : 0.0f;
    return r;
}

}  // namespace

void RichText::Parse(std::string_view source, bool markup, std::string& text, std::vector<TextRun>& runs) {
    text.clear();
    runs.clear();
    if (!markup) {
        text.assign(source);
        if (!text.empty()) {
            TextRun all;
            all.end = uint32_t(text.size());
            runs.push_back(all);
        }
        return;
    }
    Style st;
    TextRun run = Current(st, 0);
    // Ends the run at the current text length, dropping it when empty and merging it with an equal
    // neighbour. "a<b></b>b" therefore gives one run from 0 to 2.
    auto close = [&] {
        run.end = uint32_t(text.size());
        if (run.end == run.start) return;
        if (!runs.empty() && runs.back().SameStyle(run) && runs.back().end == run.start)
            runs.back().end = run.end;
        else
            runs.push_back(run);
    };
    for (size_t i = 0; i < source.size();) {
        if (source[i] == '<') {
            if (size_t next = ApplyTag(source, i, st)) {
                close();
                run = Current(st, uint32_t(text.size()));
                i = next;
                continue;
            }
        }
        // Only one byte is taken after a rejected '<', so in "<<b>x" the first '<' is kept and the
        // tag after it still applies.
        text.push_back(source[i++]);
    }
    close();
}

}  // namespace engine

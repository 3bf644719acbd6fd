#include "sidecar.hpp"

#include <cctype>
#include <cmath>
#include <charconv>
#include <fstream>
#include <sstream>
#include <vector>

namespace atlaspack {
namespace {

std::string_view trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

struct LineContext {
    std::string_view source;
    int line;

    // Pieces are appended rather than added up with '+', which trips GCC 12's
    // -Wrestrict false positive on string temporaries.
    template <class... Parts>
    [[noreturn]] void fail(const Parts&... parts) const {
        std::string msg(source);
        msg += ':';
        msg += std::to_string(line);
        msg += ": ";
        (msg.append(std::string_view(parts)), ...);
        throw SidecarError(msg);
    }
};

double to_number(std::string_view tok, const LineContext& ctx, std::string_view key) {
    tok = trim(tok);
    double v = 0;
    auto [ptr, ec] = std::from_chars(tok.data(), tok.data() + tok.size(), v);
    if (tok.empty() || ec != std::errc() || ptr != tok.data() + tok.size() || !std::isfinite(v)) {
        ctx.fail("'", key, "' expects numbers, got '", tok, "'");
    }
    return v;
}

// A value is either a scalar or a [a, b, ...] list of numbers.
std::vector<double> to_numbers(std::string_view value, const LineContext& ctx, std::string_view key) {
    value = trim(value);
    std::vector<double> out;
    if (!value.empty() && value.front() == '[') {
        if (value.back() != ']') ctx.fail("unterminated list for '", key, "'");
        std::string_view inner = trim(value.substr(1, value.size() - 2));
        while (!inner.empty()) {
            auto comma = inner.find(',');
            out.push_back(to_number(inner.substr(0, comma), ctx, key));
            if (comma == std::string_view::npos) break;
            inner = inner.substr(comma + 1);
            if (trim(inner).empty()) ctx.fail("trailing ',' in list for '", key, "'");
        }
    } else {
        out.push_back(to_number(value, ctx, key));
    }
    return out;
}

// Splits "a: 1, b: [1, 2]" at the commas that are outside brackets.
std::vector<std::string_view> split_fields(std::string_view body, const LineContext& ctx) {
    std::vector<std::string_view> fields;
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < body.size(); ++i) {
        char c = body[i];
        if (c == '[') ++depth;
        if (c == ']' && --depth < 0) ctx.fail("unbalanced ']'");
        if (c == ',' && depth == 0) {
            fields.push_back(trim(body.substr(start, i - start)));
            start = i + 1;
        }
    }
    if (depth != 0) ctx.fail("unbalanced '['");
    auto last = trim(body.substr(start));
    if (!last.empty() || !fields.empty()) fields.push_back(last);
    return fields;
}

void apply_field(SpriteSettings& s, std::string_view field, const LineContext& ctx) {
    auto colon = field.find(':');
    if (field.empty() || colon == std::string_view::npos) ctx.fail("expected 'key: value', got '", field, "'");
    std::string_view key = trim(field.substr(0, colon));
    auto nums = to_numbers(field.substr(colon + 1), ctx, key);

    if (key == "border") {
        if (nums.size() == 1) nums.assign(4, nums[0]);
        if (nums.size() != 4) ctx.fail("'border' takes [left, right, top, bottom] or one number");
        for (double v : nums)
            if (v < 0) ctx.fail("'border' values must not be negative");
        for (int i = 0; i < 4; ++i) s.border[i] = nums[i];
    } else if (key == "pivot") {
        if (nums.size() != 2) ctx.fail("'pivot' takes [x, y]");
        s.pivot = {nums[0], nums[1]};
    } else if (key == "scale") {
        if (nums.size() != 1 || nums[0] <= 0) ctx.fail("'scale' takes one positive number");
        s.scale = nums[0];
    } else if (key == "size") {
        if (nums.size() != 2) ctx.fail("'size' takes [width, height]");
        for (double v : nums)
            if (v < 1 || v != std::floor(v)) ctx.fail("'size' takes positive whole pixels");
        s.size = std::array<int, 2>{static_cast<int>(nums[0]), static_cast<int>(nums[1])};
    } else {
        ctx.fail("unknown key '", key, "' (border, pivot, scale, size)");
    }
}

bool valid_name(std::string_view name) {
    if (name.empty()) return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-')) return false;
    return true;
}

}  // namespace

Sidecar parse_sidecar(std::string_view text, std::string_view source_name) {
    Sidecar out;
    int line_no = 0;
    while (!text.empty()) {
        auto nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        ++line_no;
        LineContext ctx{source_name, line_no};

        if (auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        line = trim(line);
        if (line.empty()) continue;

        auto colon = line.find(':');
        if (colon == std::string_view::npos) ctx.fail("expected 'name: { ... }'");
        std::string_view name = trim(line.substr(0, colon));
        std::string_view rest = trim(line.substr(colon + 1));
        if (!valid_name(name)) ctx.fail("bad sprite name '", name, "'");
        if (rest.size() < 2 || rest.front() != '{' || rest.back() != '}') {
            ctx.fail("settings of '", name, "' must be one '{ ... }' on the same line");
        }
        if (auto it = out.find(name); it != out.end()) {
            ctx.fail("'", name, "' already set on line ", std::to_string(it->second.line));
        }

        SpriteSettings s;
        s.line = line_no;
        for (auto field : split_fields(rest.substr(1, rest.size() - 2), ctx)) apply_field(s, field, ctx);
        if (s.scale && s.size) ctx.fail("'", name, "' sets both 'scale' and 'size'");
        out.emplace(std::string(name), s);
    }
    return out;
}

Sidecar load_sidecar(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw SidecarError("cannot open " + path);
    std::ostringstream ss;
    ss << in.rdbuf();
    return parse_sidecar(ss.str(), path);
}

}  // namespace atlaspack

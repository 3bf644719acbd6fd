/*
 * Turns the YAML settings text into a map from sprite name to SpriteSettings, checking as it goes.
 * load_sidecar reads the file and passes the text to parse_sidecar, which walks the top-level map
 * and gives each key of an entry to apply_field. There, to_numbers first flattens the value to a
 * list of doubles, so the checks for each key deal with counts and ranges alone. The first problem
 * throws a SidecarError and no partial result is returned.
 */
#include "sidecar.hpp"

#include <cctype>
#include <cmath>
#include <vector>

#include "engine/io/DataDocument.hpp"

namespace atlaspack {
namespace {

// Messages start with "file:line: ", like the engine's own for every data file.
template <class... Parts>
[[noreturn]] void fail(const engine::DataNode& at, const Parts&... parts) {
    std::string msg = at.file();
    msg += ':';
    msg += std::to_string(at.line());
    msg += ": ";
    (msg.append(std::string_view(parts)), ...);
    throw SidecarError(msg);
}

// A value is either a number or a [a, b, ...] list of numbers.
std::vector<double> to_numbers(const engine::DataNode& value, std::string_view key) {
    std::vector<double> out;
    auto number = [&](const engine::DataNode& n) {
        double v = 0;
        try {
            v = n.As<double>();
        } catch (const engine::DataError&) {
            fail(n, "'", key, "' expects numbers, got ", n.Describe());
        }
        // Infinity and NaN are stopped here because the range checks in apply_field would miss
        // some of them: NaN < 0 is false, so a NaN border would pass.
        if (!std::isfinite(v)) fail(n, "'", key, "' expects numbers, got ", n.Describe());
        out.push_back(v);
    };
    if (value.IsList()) {
        for (const engine::DataNode& item : value.items()) number(item);
    } else {
        number(value);
    }
    return out;
}

void apply_field(SpriteSettings& s, std::string_view key, const engine::DataNode& value) {
    auto nums = to_numbers(value, key);
    const engine::DataNode& at = value;
    if (key == "border") {
        // One number is spread over the four sides, so "border: 8" and "border: [8]" both become
        // 8, 8, 8, 8.
        if (nums.size() == 1) nums.assign(4, nums[0]);
        if (nums.size() != 4) fail(at, "'border' takes [left, right, top, bottom] or one number");
        for (double v : nums)
            if (v < 0) fail(at, "'border' values must not be negative");
        for (size_t i = 0; i < 4; ++i) s.border[i] = nums[i];
    } else if (key == "pivot") {
        if (nums.size() != 2) fail(at, "'pivot' takes [x, y]");
        s.pivot = {nums[0], nums[1]};
    } else if (key == "scale") {
        if (nums.size() != 1 || nums[0] <= 0) fail(at, "'scale' takes one positive number");
        s.scale = nums[0];
    } else if (key == "size") {
        if (nums.size() != 2) fail(at, "'size' takes [width, height]");
        // 10.5 is refused because its floor is 10. After this check the casts below have no
        // fraction to cut off.
        for (double v : nums)
            if (v < 1 || v != std::floor(v)) fail(at, "'size' takes positive whole pixels");
        s.size = std::array<int, 2>{static_cast<int>(nums[0]), static_cast<int>(nums[1])};
    } else {
        fail(at, "unknown key '", key, "' (border, pivot, scale, size)");
    }
}

bool valid_name(std::string_view name) {
    if (name.empty()) return false;
    // The cast to unsigned char is needed because isalnum is undefined for negative values, which
    // a plain char can hold for non-ASCII bytes. "a b" fails at its space.
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-')) return false;
    return true;
}

}  // namespace

Sidecar parse_sidecar(std::string_view text, std::string_view source_name) {
    engine::DataDocument doc;
    try {
        doc = engine::DataDocument::FromYamlText(text, std::string(source_name));
    } catch (const engine::DataError& e) {
        throw SidecarError(e.what());  // already "file:line: what", duplicate names included
    }
    const engine::DataNode& root = doc.root();
    Sidecar out;
    // An empty document is valid and yields no settings.
    if (root.IsNull()) return out;
    if (!root.IsMap()) fail(root, "expected 'name: { ... }' lines, got ", root.Describe());
    for (size_t i = 0; i < root.size(); ++i) {
        const std::string& name = root.keys()[i];
        const engine::DataNode& body = root.items()[i];
        if (!valid_name(name)) fail(body, "bad sprite name '", name, "'");
        SpriteSettings s;
        s.line = body.line();
        // A name with nothing after the colon keeps the defaults, just as "{}" does.
        if (!body.IsNull()) {
            if (!body.IsMap()) fail(body, "settings of '", name, "' must be a '{ ... }' map");
            for (size_t k = 0; k < body.size(); ++k) apply_field(s, body.keys()[k], body.items()[k]);
        }
        // Checked once the whole entry has been read, so the order of the two keys makes no
        // difference.
        if (s.scale && s.size) fail(body, "'", name, "' sets both 'scale' and 'size'");
        out.emplace(name, s);
    }
    return out;
}

Sidecar load_sidecar(const std::string& path) {
    std::string text;
    try {
        text = engine::ReadTextFile(path, path);
    } catch (const engine::DataError&) {
        // Read errors are turned into SidecarError as well, so callers have a single type to
        // catch.
        throw SidecarError("cannot open " + path);
    }
    return parse_sidecar(text, path);
}

}  // namespace atlaspack

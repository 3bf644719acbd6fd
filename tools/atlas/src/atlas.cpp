/*
 * Packs separate sprite images into one atlas picture and describes the result as JSON.
 * build_atlas sorts and checks the sprites, turns sidecar borders into pixels, bleeds colour into
 * transparent areas, packs padded cells and copies each sprite into its cell with an extruded
 * ring. The sprite list, the size list, the packer's placements and the atlas entries all share
 * one index, so none of them may be reordered after the sort. index_json then writes the entries
 * in that order, and svg_document_size supplies the document size that border scaling needs.
 */
#include "atlas.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <set>
#include <sstream>

namespace atlaspack {

// Walks the sprite plus its ring and clamps each source coordinate. With a width of 10 and a ring
// of 2, dx runs from -2 to 11: -2 and -1 read column 0, and 10 and 11 read column 9. src must not
// be empty, and dst needs room for the ring on every side, as at() checks nothing.
void blit_extruded(Image& dst, const Image& src, int x, int y, int ring) {
    for (int dy = -ring; dy < src.height + ring; ++dy) {
        int sy = std::clamp(dy, 0, src.height - 1);
        for (int dx = -ring; dx < src.width + ring; ++dx) {
            int sx = std::clamp(dx, 0, src.width - 1);
            std::memcpy(dst.at(x + dx, y + dy), src.at(sx, sy), 4);
        }
    }
}

// Each pass gives unknown pixels the average of their known neighbours among the eight around
// them, with integer division: reds of 200 and 101 give 150. Alpha is never written, so the sprite
// looks the same when drawn unfiltered.
void bleed_alpha(Image& img, int passes) {
    const int w = img.width, h = img.height;
    std::vector<std::uint8_t> known(static_cast<std::size_t>(w) * h);
    // Any alpha above 0 counts as known, so faint edge pixels keep their own colour and pass it
    // outward.
    for (int i = 0; i < w * h; ++i) known[i] = img.rgba[i * 4 + 3] != 0;
    std::vector<int> fresh;
    for (int pass = 0; pass < passes; ++pass) {
        fresh.clear();
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                if (known[y * w + x]) continue;
                int sum[3] = {0, 0, 0}, n = 0;
                for (int ny = std::max(0, y - 1); ny <= std::min(h - 1, y + 1); ++ny) {
                    for (int nx = std::max(0, x - 1); nx <= std::min(w - 1, x + 1); ++nx) {
                        if (!known[ny * w + nx]) continue;
                        const auto* p = img.at(nx, ny);
                        sum[0] += p[0], sum[1] += p[1], sum[2] += p[2];
                        ++n;
                    }
                }
                if (n == 0) continue;
                auto* p = img.at(x, y);
                for (int c = 0; c < 3; ++c) p[c] = static_cast<std::uint8_t>(sum[c] / n);
                fresh.push_back(y * w + x);
            }
        }
        // Nothing new means the image is full or had no visible pixel to start from, so further
        // passes would change nothing.
        if (fresh.empty()) break;
        for (int i : fresh) known[i] = 1;  // after the pass, so it grows one pixel a pass
    }
}

namespace {

// Finds a quoted attribute value and returns it as a view into tag, valid only as long as that
// text. Looking for width in stroke-width="2" width="10" skips the first hit, since a dash
// precedes it, and gives 10. A hit without an equals sign or quote is passed over; an unclosed
// quote ends the search.
std::optional<std::string_view> attribute(std::string_view tag, std::string_view name) {
    for (std::size_t pos = 0; (pos = tag.find(name, pos)) != std::string_view::npos; pos += name.size()) {
        // must be a whole attribute name, not the tail of another one
        if (pos == 0 || !std::isspace(static_cast<unsigned char>(tag[pos - 1]))) continue;
        std::size_t i = pos + name.size();
        while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
        if (i >= tag.size() || tag[i] != '=') continue;
        ++i;
        while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
        if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) continue;
        char q = tag[i];
        auto end = tag.find(q, i + 1);
        if (end == std::string_view::npos) return std::nullopt;
        return tag.substr(i + 1, end - i - 1);
    }
    return std::nullopt;
}

// Reads numbers separated by spaces or commas and keeps those read before the first thing that
// does not parse. "0 0 24 24" gives four values, "128px" gives just 128.
std::vector<double> numbers(std::string_view s) {
    std::vector<double> out;
    const char* p = s.data();
    const char* end = s.data() + s.size();
    while (p < end) {
        while (p < end && (std::isspace(static_cast<unsigned char>(*p)) || *p == ',')) ++p;
        if (p >= end) break;
        double v = 0;
        auto [next, ec] = std::from_chars(p, end, v);
        if (ec != std::errc()) break;
        out.push_back(v);
        p = next;
        if (p < end && std::isalpha(static_cast<unsigned char>(*p))) break;  // "128px": unit ends it
    }
    return out;
}

std::string number(double v) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

std::string quoted(std::string_view s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

}  // namespace

// Looks only at the opening svg tag. An empty result left in Sprite::svg_size makes build_atlas
// take borders as pixels.
std::optional<std::array<double, 2>> svg_document_size(std::string_view text) {
    auto start = text.find("<svg");
    if (start == std::string_view::npos) return std::nullopt;
    auto end = text.find('>', start);
    if (end == std::string_view::npos) return std::nullopt;
    std::string_view tag = text.substr(start, end - start);
    if (auto vb = attribute(tag, "viewBox")) {
        auto n = numbers(*vb);
        // The third and fourth numbers are width and height. A viewBox that is malformed or not
        // positive falls through to the attributes below.
        if (n.size() == 4 && n[2] > 0 && n[3] > 0) return std::array<double, 2>{n[2], n[3]};
    }
    auto w = attribute(tag, "width"), h = attribute(tag, "height");
    if (w && h) {
        auto nw = numbers(*w), nh = numbers(*h);
        if (nw.size() == 1 && nh.size() == 1 && nw[0] > 0 && nh[0] > 0) return std::array<double, 2>{nw[0], nh[0]};
    }
    return std::nullopt;
}

Atlas build_atlas(std::vector<Sprite> sprites, const Sidecar& sidecar, const AtlasOptions& options) {
    // Sorting puts equal names side by side for the check below and makes the result independent
    // of input order.
    std::sort(sprites.begin(), sprites.end(), [](const Sprite& a, const Sprite& b) { return a.name < b.name; });
    for (std::size_t i = 1; i < sprites.size(); ++i) {
        if (sprites[i].name == sprites[i - 1].name) throw AtlasError("sprite '" + sprites[i].name + "' given twice");
    }
    std::set<std::string, std::less<>> names;
    for (const auto& s : sprites) names.insert(s.name);
    // A sidecar entry without a sprite is an error, so a misspelt name cannot silently lose its
    // borders.
    for (const auto& [name, settings] : sidecar) {
        if (!names.count(name)) {
            throw AtlasError("sprites.yaml line " + std::to_string(settings.line) + " sets '" + name +
                             "', which is not among the sprites");
        }
    }

    Atlas atlas;
    atlas.padding = options.padding;
    atlas.scale = options.scale;
    std::vector<PackSize> sizes;
    for (auto& s : sprites) {
        if (s.image.width <= 0 || s.image.height <= 0) throw AtlasError("sprite '" + s.name + "' is empty");
        Placed p{s.name, {0, 0, s.image.width, s.image.height}, {0, 0, 0, 0}, {0.5, 0.5}};
        if (auto it = sidecar.find(s.name); it != sidecar.end()) {
            double fx = 1, fy = 1;
            // Scales from SVG units to raster pixels. A 24-unit-wide viewBox drawn 96 pixels wide
            // gives fx = 4, so a left border of 3 becomes 12. Left and right use fx, top and
            // bottom use fy.
            if (s.svg_size) {
                fx = s.image.width / (*s.svg_size)[0];
                fy = s.image.height / (*s.svg_size)[1];
            }
            const auto& b = it->second.border;
            p.border = {static_cast<int>(std::lround(b[0] * fx)), static_cast<int>(std::lround(b[1] * fx)),
                        static_cast<int>(std::lround(b[2] * fy)), static_cast<int>(std::lround(b[3] * fy))};
            p.pivot = it->second.pivot;
            // Borders may meet but not overlap: 6 + 6 fits a width of 12, 7 + 6 does not.
            if (p.border[0] + p.border[1] > s.image.width || p.border[2] + p.border[3] > s.image.height) {
                throw AtlasError("borders of '" + s.name + "' are larger than the sprite (" +
                                 std::to_string(s.image.width) + "x" + std::to_string(s.image.height) + " px)");
            }
        }
        // Must come before the blit, so that the extruded ring repeats bled colours and not the
        // original ones of transparent pixels.
        bleed_alpha(s.image, options.padding + 2);
        // The ring is needed on both sides: with a padding of 2, a 32 by 32 sprite takes a 36 by
        // 36 cell.
        sizes.push_back({s.image.width + 2 * options.padding, s.image.height + 2 * options.padding});
        atlas.sprites.push_back(p);
    }

    auto packed = pack(sizes, options.max_side);
    if (!packed) {
        throw AtlasError("the sprites do not fit into " + std::to_string(options.max_side) + "x" +
                         std::to_string(options.max_side));
    }
    atlas.image = Image(packed->width, packed->height);
    for (std::size_t i = 0; i < sprites.size(); ++i) {
        Rect cell = packed->placed[i];
        // The stored position skips the ring: a cell at x = 36 with a padding of 2 puts the sprite
        // at 38. Width and height were set when the entry was made.
        atlas.sprites[i].rect.x = cell.x + options.padding;
        atlas.sprites[i].rect.y = cell.y + options.padding;
        blit_extruded(atlas.image, sprites[i].image, atlas.sprites[i].rect.x, atlas.sprites[i].rect.y,
                      options.padding);
    }
    return atlas;
}

std::string index_json(const Atlas& atlas, std::string_view image_name) {
    std::ostringstream os;
    os << "{\n"
       << "  \"image\": " << quoted(image_name) << ",\n"
       << "  \"width\": " << atlas.image.width << ",\n"
       << "  \"height\": " << atlas.image.height << ",\n"
       << "  \"scale\": " << number(atlas.scale) << ",\n"
       << "  \"padding\": " << atlas.padding << ",\n"
       << "  \"sprites\": {";
    for (std::size_t i = 0; i < atlas.sprites.size(); ++i) {
        const auto& s = atlas.sprites[i];
        // The comma goes before every entry but the first, so none trails; with no sprites the
        // object closes on the same line as {}.
        os << (i ? ",\n" : "\n") << "    " << quoted(s.name) << ": {\"x\": " << s.rect.x << ", \"y\": " << s.rect.y
           << ", \"w\": " << s.rect.w << ", \"h\": " << s.rect.h << ", \"border\": {\"left\": " << s.border[0]
           << ", \"right\": " << s.border[1] << ", \"top\": " << s.border[2] << ", \"bottom\": " << s.border[3]
           << "}, \"pivot\": {\"x\": " << number(s.pivot[0]) << ", \"y\": " << number(s.pivot[1]) << "}}";
    }
    os << (atlas.sprites.empty() ? "}\n" : "\n  }\n") << "}\n";
    return os.str();
}

}  // namespace atlaspack

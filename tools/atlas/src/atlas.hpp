// Building the atlas: sprites in, one image and its index out.
#pragma once

#include "image.hpp"
#include "maxrects.hpp"
#include "sidecar.hpp"

#include <array>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace atlaspack {

struct Sprite {
    std::string name;
    Image image;
    // size of the SVG's viewBox, so sidecar borders (SVG units) can be turned into
    // pixels of however large the sprite was rasterised; nullopt means 1:1
    std::optional<std::array<double, 2>> svg_size;
};

struct Placed {
    std::string name;
    Rect rect;                  // pixels of the sprite itself, without the padding ring
    std::array<int, 4> border;  // left, right, top, bottom in pixels
    std::array<double, 2> pivot;
};

struct Atlas {
    Image image;
    std::vector<Placed> sprites;  // sorted by name
    int padding = 0;
    double scale = 1.0;
};

struct AtlasOptions {
    int padding = 2;  // ring of extruded edge pixels around every sprite
    int max_side = 2048;
    double scale = 1.0;  // recorded in the index for the game (global raster density)
};

class AtlasError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws AtlasError for duplicate names, sidecar entries with no sprite, borders
// that do not fit their sprite, or sprites that do not fit max_side.
Atlas build_atlas(std::vector<Sprite> sprites, const Sidecar& sidecar, const AtlasOptions& options);

// Copies src into dst at (x, y) and repeats its outermost pixels 'ring' times
// outward, so linear filtering at the sprite's edge never reads a neighbour.
void blit_extruded(Image& dst, const Image& src, int x, int y, int ring);

// Gives fully transparent pixels the colour of their opaque neighbours (alpha stays
// 0), so filtering at anti-aliased edges does not pull in black.
void bleed_alpha(Image& img, int passes);

// Width and height of an SVG document's viewBox (or width/height attributes).
std::optional<std::array<double, 2>> svg_document_size(std::string_view svg_text);

std::string index_json(const Atlas& atlas, std::string_view image_name);

}  // namespace atlaspack

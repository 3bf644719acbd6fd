// sprites.yaml: per-sprite settings that the SVGs cannot carry themselves.
//
// A YAML map from sprite names to their settings, read with the engine's data reader
// (so messages name file and line, and a name set twice is refused):
//   button.green: { border: [64, 64, 60, 64] }
//   icon.hand:    { pivot: [0.45, 0.08] }
//   preload.bg:   { size: [360, 640] }
// Keys: border [left, right, top, bottom] or one number for all four, in SVG units;
// pivot [x, y] as fractions of the sprite (0,0 = top left); scale s or size [w, h]
// for rasterisation (atlaspack --rasterise uses those).
#pragma once

#include <array>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace atlaspack {

struct SpriteSettings {
    std::array<double, 4> border{0, 0, 0, 0};  // left, right, top, bottom (SVG units)
    std::array<double, 2> pivot{0.5, 0.5};
    std::optional<double> scale;
    std::optional<std::array<int, 2>> size;
    int line = 0;  // where it was declared, for messages
};

class SidecarError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

using Sidecar = std::map<std::string, SpriteSettings, std::less<>>;

// Throws SidecarError naming the source and line of the first problem.
Sidecar parse_sidecar(std::string_view text, std::string_view source_name = "sprites.yaml");
Sidecar load_sidecar(const std::string& path);

}  // namespace atlaspack

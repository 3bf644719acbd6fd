// Rasterises SVG sprites to PNGs with rsvg-convert, at the scale or size sprites.yaml
// gives each, so the build reads that file through the same reader as the packer.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "sidecar.hpp"

namespace atlaspack {

// The rsvg-convert arguments that set the raster size of `name` (none: its SVG size).
std::vector<std::string> raster_size_args(const Sidecar& sidecar, const std::string& name);

// Writes png_dir/NAME.png for each SVG whose PNG is missing or older than the SVG or the
// sidecar file (the others are only touched). Runs rsvg-convert directly (no shell). Throws std::runtime_error naming
// the sprite when a conversion fails.
void rasterise(const std::filesystem::path& rsvg_convert, const Sidecar& sidecar,
               const std::filesystem::path& sidecar_file, const std::vector<std::filesystem::path>& svgs,
               const std::filesystem::path& png_dir);

}  // namespace atlaspack

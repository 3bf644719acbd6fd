#pragma once
// Pictures the player keeps: the folder they go to and a writer that never replaces a
// file already there. Shared pictures and screenshots both land here.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// $XDG_PICTURES_DIR/Leapline when that names an absolute folder, else
// ~/Pictures/Leapline; empty when neither the variable nor a home folder is known.
std::filesystem::path PicturesFolder();

// Where a picture went, or why it did not.
struct SavedPicture {
    std::filesystem::path path;
    std::string error;
    explicit operator bool() const { return error.empty(); }
};

// Writes RGBA pixels (rows top first, tightly packed) as a PNG under `folder` (the
// pictures folder when empty), named "<baseName>-YYYYMMDD-HHMMSS.png" in local time,
// with "-2", "-3", ... added when that name is taken. The file appears whole or not at
// all; the folder is made when missing.
SavedPicture SavePicture(const std::vector<uint8_t>& rgba, int width, int height, std::string_view baseName = "leapline",
                         const std::filesystem::path& folder = {});
// The same for bytes that already are a PNG file.
SavedPicture SavePngBytes(const std::vector<uint8_t>& png, std::string_view baseName = "leapline",
                          const std::filesystem::path& folder = {});

}  // namespace engine

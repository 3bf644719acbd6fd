#pragma once
// TODO: merge with services (the sharing work brings the one PicturesFolder()).
#include <filesystem>

namespace engine {

// Where the game puts pictures for the player: $XDG_PICTURES_DIR/Leapline, else
// ~/Pictures/Leapline. Not created here.
std::filesystem::path PicturesFolder();

}  // namespace engine

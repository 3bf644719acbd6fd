// TODO: merge with services
#include "engine/platform/PicturesFolder.hpp"

#include <cstdlib>

namespace engine {

// Empty variables count as unset. Without HOME the path starts at ".", so it follows the working
// directory.
std::filesystem::path PicturesFolder() {
    if (const char* xdg = std::getenv("XDG_PICTURES_DIR"); xdg && *xdg) return std::filesystem::path(xdg) / "Leapline";
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : ".") / "Pictures" / "Leapline";
}

}  // namespace engine

#pragma once
// Sharing on the desktop: texts go to the clipboard, pictures into the player's
// pictures folder, each with a short notice of where it went.
#include <filesystem>
#include <string>

namespace vantor::framework::services {
void FillShareSlots();
// "~/Pictures/Leapline/x.png" for a path under the home folder, else the path.
std::string ShortenedForDisplay(const std::filesystem::path& path);
}

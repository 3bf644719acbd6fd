#pragma once
// F12 keeps a picture of the game: the next frame goes as a PNG into the player's
// pictures folder, and the notice along the top says where (or why not). The picture
// is taken before the notice shows, so it is never in it.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace vantor::application::managers {

class PicturesManager {
public:
    static void Initialise();
    // How the notice names a folder: "~/Pictures/Leapline", or ".../Pictures/Leapline".
    static std::string ShortFolder(const std::filesystem::path& folder);

private:
    static void OnUpdate();
    static void OnPictureTaken(const std::vector<uint8_t>& rgba, int width, int height);
};

}  // namespace vantor::application::managers

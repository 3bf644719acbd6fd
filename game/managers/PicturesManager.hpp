#pragma once
// F12 keeps a picture of the game: the next frame goes as a PNG into the player's
// pictures folder, and a short notice says where (or that it could not be saved).
#include <filesystem>
#include <string>

namespace vantor::framework {
class Node;
}

namespace vantor::application::managers {

class PicturesManager {
public:
    static constexpr const char* noticeTemplate = "UI/picture.notice";
    static constexpr const char* noticeTweenName = "picture.notice";
    static constexpr float noticeSeconds = 2.0f;

    static void Initialise();
    // "Leapline 2026-12-25 10-30-05.png" in `folder`, numbered when that name is taken.
    static std::filesystem::path NextPicturePath(const std::filesystem::path& folder);
    static void ShowNotice(const std::string& text);
    // How the notice names a folder: "~/Pictures/Leapline", or ".../Pictures/Leapline".
    static std::string ShortFolder(const std::filesystem::path& folder);

private:
    static void OnApplicationLoaded();
    static void OnUpdate();
    static void OnPictureTaken(const std::filesystem::path& path, bool saved);
    static inline framework::Node* notice_ = nullptr;
};

}  // namespace vantor::application::managers

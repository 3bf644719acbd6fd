/*
 * Watches for F12 on each update, asks the engine for a screenshot and gets the pixels back in a
 * callback. The callback saves them and reports success or failure in a toast.
 */
#include "game/managers/PicturesManager.hpp"

#include <cstdlib>

#include "engine/core/Input.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/Pictures.hpp"
#include "engine/render/RenderSystem.hpp"
#include "framework/services/native/Toast.hpp"
#include "game/Events.hpp"

namespace vantor::application::managers {

void PicturesManager::Initialise() { Events::Update += framework::Function<&OnUpdate>(); }

void PicturesManager::OnUpdate() {
    if (engine::Input::GetKeyDown("F12")) engine::RequestScreenshot(&OnPictureTaken);
}

std::string PicturesManager::ShortFolder(const std::filesystem::path& folder) {
    // The home folder reads as "~": shorter, and nobody's user name on screen. Elsewhere
    // the last two folders say enough and fit the notice.
    const std::string text = folder.string();
    // The character after the home path must be a slash: with HOME=/home/me, /home/me/Pictures
    // becomes ~/Pictures, but /home/me2/Pictures does not match.
    if (const char* home = std::getenv("HOME"); home && *home) {
        const std::string h = home;
        if (text.size() > h.size() && text.rfind(h, 0) == 0 && text[h.size()] == '/') return "~" + text.substr(h.size());
    }
    const std::filesystem::path parent = folder.parent_path();
    // Shortens only when something is left out: /mnt/data/Pictures/Leapline becomes
    // …/Pictures/Leapline, while /data/Leapline has just two folders and is shown whole.
    if (parent.has_filename() && parent.parent_path().has_relative_path())
        return "\u2026/" + (parent.filename() / folder.filename()).string();
    return text;
}

void PicturesManager::OnPictureTaken(const std::vector<uint8_t>& rgba, int width, int height) {
    using framework::services::Toast;
    // Empty pixels mean there was no frame to save, which is reported apart from a failed write.
    if (rgba.empty()) {
        Toast::Notify("No picture", "nothing is drawn in this run");
        return;
    }
    const engine::SavedPicture saved = engine::SavePicture(rgba, width, height);
    if (!saved) {
        Toast::Notify("The picture could not be saved", saved.error);
        return;
    }
    Toast::Notify("Picture saved", ShortFolder(saved.path.parent_path()));
}

}  // namespace vantor::application::managers

#include "game/managers/PicturesManager.hpp"

#include <ctime>
#include <system_error>

#include "engine/core/GameObject.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/PicturesFolder.hpp"
#include "engine/render/RenderSystem.hpp"
#include "framework/entities/Text.hpp"
#include "framework/managers/CanvasManager.hpp"
#include "framework/managers/TemplatesManager.hpp"
#include "game/Events.hpp"

namespace vantor::application::managers {

void PicturesManager::Initialise() {
    notice_ = nullptr;
    Events::ApplicationLoaded += framework::Function<&OnApplicationLoaded>();
    Events::Update += framework::Function<&OnUpdate>();
}

void PicturesManager::OnApplicationLoaded() {
    notice_ = &framework::TemplatesManager::Instantiate(noticeTemplate);
    notice_->SetParent(framework::CanvasManager::canvas, false);
}

std::filesystem::path PicturesManager::NextPicturePath(const std::filesystem::path& folder) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H-%M-%S", &local);
    std::filesystem::path path = folder / (std::string("Leapline ") + stamp + ".png");
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(path, ec); ++n)
        path = folder / (std::string("Leapline ") + stamp + " (" + std::to_string(n) + ").png");
    return path;
}

void PicturesManager::OnUpdate() {
    if (!engine::Input::GetKeyDown("F12")) return;
    const std::filesystem::path folder = engine::PicturesFolder();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        engine::Log::Warning("no picture: the folder '" + folder.string() + "' cannot be made: " + ec.message());
        ShowNotice("The picture could not be saved");
        return;
    }
    const std::filesystem::path path = NextPicturePath(folder);
    engine::RequestScreenshot(path.string(), [path](bool saved) { OnPictureTaken(path, saved); });
}

std::string PicturesManager::ShortFolder(const std::filesystem::path& folder) {
    // The home folder reads as "~": shorter, and nobody's user name on screen. Elsewhere
    // the last two folders say enough and fit the notice.
    const std::string text = folder.string();
    if (const char* home = std::getenv("HOME"); home && *home) {
        const std::string h = home;
        if (text.size() > h.size() && text.rfind(h, 0) == 0 && text[h.size()] == '/') return "~" + text.substr(h.size());
    }
    const std::filesystem::path parent = folder.parent_path();
    if (parent.has_filename() && parent.parent_path().has_relative_path())
        return "\u2026/" + (parent.filename() / folder.filename()).string();
    return text;
}

void PicturesManager::OnPictureTaken(const std::filesystem::path& path, bool saved) {
    if (!saved) {
        ShowNotice("The picture could not be saved");
        return;
    }
    engine::Log::Info("picture saved: " + path.string());
    ShowNotice("Picture saved to <color=#FFD21F>" + ShortFolder(path.parent_path()) + "</color>");
}

void PicturesManager::ShowNotice(const std::string& text) {
    if (!notice_) return;
    framework::Node* n = notice_;
    if (auto* label = n->gameObject().GetComponentInChildren<framework::Text>(true)) label->SetText(text);
    n->StopTween(noticeTweenName, false);
    n->Activate();
    n->transform().SetAsLastSibling();
    n->SetFade(0.0f);
    n->Sequence({n->Fade(0.15f, 1.0f), n->Delay(noticeSeconds), n->Fade(0.3f, 0.0f),
                 n->Finish([n] { n->gameObject().SetActive(false); }), n->Name(noticeTweenName)});
}

}  // namespace vantor::application::managers

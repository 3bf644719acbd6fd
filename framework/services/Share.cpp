/*
 * Hands texts, links and pictures to native share hooks and returns the later outcome to the
 * caller's delegate. Every share method opens with Begin, which checks the connection, cancels a
 * share still pending and stores the new delegate; then it calls a hook. Picture shares first
 * write a PNG file and end through Finish if that fails. The outcome events subscribed by
 * Initialise also end in Finish, so a stored delegate is released in one place.
 */
#include "framework/services/Share.hpp"

#include <cstdio>
#include <fstream>
#include <system_error>

#include "engine/core/Log.hpp"
#include "engine/io/Preferences.hpp"
#include "framework/events/Events.hpp"
#include "framework/managers/Converter.hpp"
#include "framework/services/DeviceHooks.hpp"

namespace vantor::framework::services {
namespace fs = std::filesystem;

void Share::Initialise() {
    if (initialised_) return;
    initialised_ = true;
    Events::ShareSucceed += Function<&Share::OnShareSucceed>();
    Events::ShareFailed += Function<&Share::OnShareFailed>();
    Events::ShareCancelled += Function<&Share::OnShareCancelled>();
}

fs::path Share::SavedPicturePath() { return engine::Preferences::DataFolder() / defaultSavedPictureFilename; }

// Takes the delegate by reference in order to move it out of the caller. On false it has already
// been told Failed, so the caller only returns.
bool Share::Begin(ShareDelegate& delegate) {
    if (!DeviceHooks::IsInternetReachable()) {
        if (delegate) delegate(Result::Failed);
        return false;
    }
    if (delegate_) {
        // Moved out and cleared first, so the replaced delegate sees no pending share while it
        // runs.
        ShareDelegate replaced = std::move(delegate_);
        delegate_ = nullptr;
        replaced(Result::Cancelled);
    }
    // Held even when the caller gave none, so a late answer finds a share to finish.
    delegate_ = delegate ? std::move(delegate) : [](Result) {};
    return true;
}

void Share::Finish(Result result) {
    // An outcome with no share waiting is dropped, such as a second answer to the same share.
    if (!delegate_) return;
    // Released before the call, so the delegate may start the next share from inside it.
    ShareDelegate delegate = std::move(delegate_);
    delegate_ = nullptr;
    delegate(result);
}

void Share::ShareText(const std::string& text, ShareDelegate delegate) {
    if (!Begin(delegate)) return;
    // Follows Begin, so an answer given during the call already finds its delegate.
    shareText(text);
}

void Share::ShareLink(ShareDelegate delegate) {
    if (!Begin(delegate)) return;
    shareText(DeviceHooks::StoreLink());
}

void Share::ShareTextWithLink(const std::string& text, ShareDelegate delegate) {
    if (!Begin(delegate)) return;
    shareText(text + lineSeparator + DeviceHooks::StoreLink());
}

void Share::ShareTexture(const std::string& texturePath, ShareDelegate delegate) {
    if (!Begin(delegate)) return;
    // Begin comes before the file is written, so an earlier share has heard Cancelled by the time
    // its picture is replaced.
    if (!SaveTextureToPicture(texturePath)) return Finish(Result::Failed);
    // This hook receives the bare file name, while sharePictureWithText receives the full path.
    sharePicture(defaultSavedPictureFilename);
}

void Share::ShareTextureWithText(const std::string& text, const std::string& texturePath, ShareDelegate delegate) {
    if (!Begin(delegate)) return;
    if (!SaveTextureToPicture(texturePath)) return Finish(Result::Failed);
    sharePictureWithText(text, SavedPicturePath().string());
}

void Share::ShareTextureWithTextAndLink(const std::string& text, const std::string& texturePath,
                                        ShareDelegate delegate) {
    if (!Begin(delegate)) return;
    if (!SaveTextureToPicture(texturePath)) return Finish(Result::Failed);
    // Text and link travel as one string on separate lines: "Hi" becomes "Hi", a line break, then
    // the link.
    sharePictureWithText(text + lineSeparator + DeviceHooks::StoreLink(), SavedPicturePath().string());
}

void Share::ShareTextureWithLink(const std::string& texturePath, ShareDelegate delegate) {
    if (!Begin(delegate)) return;
    if (!SaveTextureToPicture(texturePath)) return Finish(Result::Failed);
    // The link takes the place of the text.
    sharePictureWithText(DeviceHooks::StoreLink(), SavedPicturePath().string());
}

bool Share::SaveTextureToPicture(const std::string& texturePath) {
    std::vector<uint8_t> png;
    try {
        png = Converter::ConvertTexture2Bitmap(texturePath);
    } catch (const std::exception& e) {
        // A share button must not take the game down: the fault is logged and the
        // share fails.
        engine::Log::Error("cannot share texture '" + texturePath + "': " + e.what());
        return false;
    }
    if (png.empty()) {
        engine::Log::Warning("cannot share texture '" + texturePath + "': it has no pixels");
        return false;
    }
    fs::path target = SavedPicturePath();
    // Written beside the target, so the rename stays in one folder and a failed write leaves the
    // previous picture whole.
    fs::path temporary = target;
    temporary += ".part";
    std::error_code ec;
    // The error is not examined here: if the folder is missing, opening the file fails and the
    // stream test below reports it.
    fs::create_directories(target.parent_path(), ec);
    {
        // The inner block closes the file before it is renamed.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        // Pushes buffered bytes out, so a full disk shows up in the test that follows.
        out.flush();
        if (!out) {
            engine::Log::Warning("cannot write " + temporary.string());
            fs::remove(temporary, ec);
            return false;
        }
    }
    fs::rename(temporary, target, ec);
    if (ec) {
        engine::Log::Warning("cannot write " + target.string() + ": " + ec.message());
        // Runs after the warning, because it overwrites ec and the message would be lost.
        fs::remove(temporary, ec);
        return false;
    }
    return true;
}

}  // namespace vantor::framework::services

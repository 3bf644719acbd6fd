#pragma once
// Sharing a text, the store link or a picture through the platform. Pictures are
// written first as "share.picture.png" in the data folder, then handed to the platform.
// The outcome arrives later (ShareSucceed / ShareFailed / ShareCancelled) and reaches
// the delegate once; a new share while one is pending replaces it and the replaced
// delegate hears Cancelled.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "framework/services/Slot.hpp"

namespace vantor::framework::services {

class Share {
public:
    enum class Result : int32_t { None = 0, Succeed = 1, Failed = 2, Cancelled = 3 };
    using ShareDelegate = std::function<void(Result)>;

    static constexpr const char* defaultTextureFilename = "share";
    static constexpr const char* defaultSavedPictureFilename = "share.picture.png";
    static constexpr const char* lineSeparator = "\n";

    static inline Slot<void(const std::string&)> shareText{"Share.shareText"};
    static inline Slot<void(const std::string&)> sharePicture{"Share.sharePicture"};
    static inline Slot<void(const std::string&, const std::string&)> sharePictureWithText{"Share.sharePictureWithText"};

    static void Initialise();

    static void ShareText(const std::string& text, ShareDelegate delegate);
    static void ShareLink(ShareDelegate delegate);
    static void ShareTextWithLink(const std::string& text, ShareDelegate delegate);
    static void ShareTexture(const std::string& texturePath, ShareDelegate delegate);
    static void ShareTexture(ShareDelegate delegate) { ShareTexture(defaultTextureFilename, std::move(delegate)); }
    static void ShareTextureWithText(const std::string& text, const std::string& texturePath, ShareDelegate delegate);
    static void ShareTextureWithTextAndLink(const std::string& text, const std::string& texturePath,
                                            ShareDelegate delegate);
    static void ShareTextureWithTextAndLink(const std::string& text, ShareDelegate delegate) {
        ShareTextureWithTextAndLink(text, defaultTextureFilename, std::move(delegate));
    }
    static void ShareTextureWithLink(const std::string& texturePath, ShareDelegate delegate);

    // Writes the texture's PNG bytes to the data folder's "share.picture.png", replacing
    // it (atomically). False, after a warning naming the texture, when there is nothing
    // to write.
    static bool SaveTextureToPicture(const std::string& texturePath);
    static std::filesystem::path SavedPicturePath();
    static bool IsPending() { return static_cast<bool>(delegate_); }
    static void ResetForTests() { delegate_ = nullptr; }

private:
    static bool Begin(ShareDelegate& delegate);
    static void Finish(Result result);
    static void OnShareSucceed() { Finish(Result::Succeed); }
    static void OnShareFailed() { Finish(Result::Failed); }
    static void OnShareCancelled() { Finish(Result::Cancelled); }
    static inline ShareDelegate delegate_;
    static inline bool initialised_ = false;
};

}  // namespace vantor::framework::services

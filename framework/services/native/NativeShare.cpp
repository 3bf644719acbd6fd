/*
 * Connects the Share slots to the desktop: a text goes to the clipboard, and a picture is read
 * from the data folder and saved again as a new PNG. Each handler shows a toast saying what
 * happened and then posts one "OnShare" message through Answer, on failure as well as on success.
 */
#include "framework/services/native/NativeShare.hpp"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/io/Preferences.hpp"
#include "engine/platform/Clipboard.hpp"
#include "engine/platform/Pictures.hpp"
#include "framework/events/NativeMessages.hpp"
#include "framework/services/Share.hpp"
#include "framework/services/native/Toast.hpp"

namespace vantor::framework::services {
namespace fs = std::filesystem;

namespace {

void Answer(bool ok) { NativeMessages::Post("OnShare", ok ? "Succeed" : "Failed"); }

bool CopyText(const std::string& text, std::string& error) { return engine::SetClipboardText(text, &error); }

// The picture the facade wrote, copied into the pictures folder under a fresh name.
engine::SavedPicture SavePicture(const fs::path& source) {
    // Binary mode keeps the picture's bytes unchanged on platforms that translate line ends.
    std::ifstream in(source, std::ios::binary);
    if (!in) return {{}, "cannot read " + source.string()};
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return engine::SavePngBytes(bytes, "leapline-share");
}

// A null text means the picture is shared alone. Saving comes first and decides the answer: if it
// fails the clipboard is not touched, and if just the copy fails the share still counts as done,
// with the plainer title.
void SharePicture(const fs::path& source, const std::string* text) {
    engine::SavedPicture saved = SavePicture(source);
    if (!saved) {
        Toast::Notify("PICTURE NOT SAVED", saved.error);
        return Answer(false);
    }
    std::string error;
    bool copied = text && !text->empty() && CopyText(*text, error);
    Toast::Notify(copied ? "SAVED, TEXT COPIED" : "PICTURE SAVED", ShortenedForDisplay(saved.path));
    Answer(true);
}

}  // namespace

std::string ShortenedForDisplay(const fs::path& path) {
    const char* home = std::getenv("HOME");
    if (home && *home) {
        fs::path h = fs::path(home).lexically_normal();
        auto rel = path.lexically_normal().lexically_relative(h);
        // With HOME "/home/player", "/home/player/Pictures/x.png" gives "~/Pictures/x.png". For
        // "/tmp/x.png" the relative path starts with "..", so it lies outside the home folder and
        // is shown in full.
        if (!rel.empty() && *rel.begin() != "..") return "~/" + rel.string();
    }
    return path.string();
}

void FillShareSlots() {
    Share::shareText += [](const std::string& text) {
        std::string error;
        if (CopyText(text, error)) {
            Toast::Notify("COPIED", "Paste it anywhere to share");
            return Answer(true);
        }
        Toast::Notify("NOT COPIED", error);
        Answer(false);
    };
    Share::sharePicture += [](const std::string& fileName) {
        // The facade passes the bare name of the picture it wrote in the data folder.
        SharePicture(engine::Preferences::DataFolder() / fs::path(fileName).filename(), nullptr);
    };
    Share::sharePictureWithText += [](const std::string& text, const std::string& path) {
        // Only the picture the facade wrote is read, whatever path comes with it.
        SharePicture(engine::Preferences::DataFolder() / fs::path(path).filename(), &text);
    };
}

}  // namespace vantor::framework::services

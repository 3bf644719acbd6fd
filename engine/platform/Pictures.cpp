/*
 * Puts a picture into the player's pictures folder as a new PNG file. SavePicture encodes raw
 * pixels and hands the bytes to SavePngBytes, which settles on a folder, writes a temporary file
 * there and links it to a free dated name. A step that fails puts its reason in the result's error
 * and leaves path empty.
 */
#include "engine/platform/Pictures.hpp"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <system_error>

#include "engine/platform/Png.hpp"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

namespace engine {
namespace fs = std::filesystem;

namespace {

std::string Stamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

std::string HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    passwd entry{};
    passwd* found = nullptr;
    char buffer[4096];
    // getpwuid_r also returns 0 when the user has no entry, so found is checked too. pw_dir points
    // into buffer and is copied into the returned string before buffer goes away.
    if (getpwuid_r(getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
    return {};
}

// write() may take only part of the bytes, so each pass goes on from done. On failure errno is
// left for the caller's message.
bool WriteAll(int fd, const std::vector<uint8_t>& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

fs::path PicturesFolder() {
    // A relative path is passed over, as it would depend on the working directory.
    if (const char* xdg = std::getenv("XDG_PICTURES_DIR"); xdg && *xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / "Leapline";
    std::string home = HomeFolder();
    if (home.empty()) return {};
    return fs::path(home) / "Pictures" / "Leapline";
}

SavedPicture SavePngBytes(const std::vector<uint8_t>& png, std::string_view baseName, const fs::path& folder) {
    SavedPicture result;
    if (png.empty()) {
        result.error = "there is no picture to save";
        return result;
    }
    fs::path dir = folder.empty() ? PicturesFolder() : folder;
    if (dir.empty()) {
        result.error = "no pictures folder: neither XDG_PICTURES_DIR nor a home folder is set";
        return result;
    }
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        result.error = "cannot make the folder " + dir.string() + ": " + ec.message();
        return result;
    }
    // Written under a hidden temporary name, then linked to the first free final name:
    // link() never replaces a file, so a picture the player already has is never lost,
    // and a half-written file never shows under a real name.
    fs::path temporary = dir / (".leapline-" + std::to_string(getpid()) + ".png.part");
    // The temporary file sits in the target folder because link() cannot cross file systems.
    // O_TRUNC empties a leftover of the same name.
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        result.error = "cannot write in " + dir.string() + ": " + std::strerror(errno);
        return result;
    }
    // Synced before linking, so the final name is given only to data already flushed.
    bool written = WriteAll(fd, png) && ::fsync(fd) == 0;
    // Kept now because close() and unlink() may change errno before the message is built.
    int writeErrno = errno;
    ::close(fd);
    if (!written) {
        ::unlink(temporary.c_str());
        result.error = "cannot write in " + dir.string() + ": " + std::strerror(writeErrno);
        return result;
    }
    std::string stem = std::string(baseName.empty() ? "leapline" : baseName) + "-" + Stamp();
    // Tries stem.png, then stem-2.png up to stem-999.png. Only a taken name moves on to the next;
    // another error would likely repeat, so it ends the save.
    for (int n = 1; n < 1000; ++n) {
        fs::path candidate = dir / (stem + (n == 1 ? "" : "-" + std::to_string(n)) + ".png");
        if (::link(temporary.c_str(), candidate.c_str()) == 0) {
            ::unlink(temporary.c_str());
            result.path = candidate;
            return result;
        }
        if (errno != EEXIST) {
            result.error = "cannot save " + candidate.string() + ": " + std::strerror(errno);
            ::unlink(temporary.c_str());
            return result;
        }
    }
    ::unlink(temporary.c_str());
    result.error = "too many pictures named " + stem + " in " + dir.string();
    return result;
}

SavedPicture SavePicture(const std::vector<uint8_t>& rgba, int width, int height, std::string_view baseName,
                         const fs::path& folder) {
    std::vector<uint8_t> png = EncodePng(rgba, width, height);
    // Caught here so the error can name the size, which SavePngBytes does not know.
    if (png.empty()) {
        SavedPicture result;
        result.error = "the picture is empty or its pixels do not fill " + std::to_string(width) + "x" +
                       std::to_string(height);
        return result;
    }
    return SavePngBytes(png, baseName, folder);
}

}  // namespace engine

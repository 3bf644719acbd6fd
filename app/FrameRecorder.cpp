/*
 * Saves the rendered frames of a chosen range as pictures. AfterRender is called per frame and
 * notes success or failure, and Finish turns those notes into the final verdict.
 */
#include "app/FrameRecorder.hpp"

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "engine/render/RenderSystem.hpp"

namespace leapline {

FrameRecorder::FrameRecorder(std::string folder, int64_t from, int64_t to) : folder_(std::move(folder)), from_(from), to_(to) {
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    // An existing folder is fine. The second test covers a path that gave no error yet is not a
    // folder.
    if (ec || !std::filesystem::is_directory(folder_))
        throw std::runtime_error("--record-frames: cannot make the folder '" + folder_ + "'" + (ec ? ": " + ec.message() : ""));
}

void FrameRecorder::AfterRender(int64_t frame) {
    // A negative to_ leaves the range open-ended. After one failed write no further frame is
    // tried.
    if (failed_ || frame < from_ || (to_ >= 0 && frame > to_)) return;
    char name[40];
    std::snprintf(name, sizeof name, "frame-%06lld.png", static_cast<long long>(frame));
    if (engine::SaveScreenshot((std::filesystem::path(folder_) / name).string())) ++written_;
    else
        failed_ = true;
}

bool FrameRecorder::Finish() const {
    if (failed_) {
        std::fprintf(stderr, "leapline: --record-frames: a frame could not be written into '%s'\n", folder_.c_str());
        return false;
    }
    if (written_ == 0) {
        std::fprintf(stderr, "leapline: --record-frames: the run ended before frame %lld\n", static_cast<long long>(from_));
        return false;
    }
    return true;
}

}  // namespace leapline

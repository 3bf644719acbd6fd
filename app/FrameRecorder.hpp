#pragma once
// --record-frames DIR --from A --to B: every drawn frame from A to B as a numbered PNG
// (frame-000120.png), for making clips.
#include <cstdint>
#include <string>

namespace leapline {

class FrameRecorder {
public:
    // Makes the folder; throws std::runtime_error naming it when that fails.
    FrameRecorder(std::string folder, int64_t from, int64_t to);
    void AfterRender(int64_t frame);
    // False, with one line on stderr, when a frame could not be written or none was
    // in the range.
    bool Finish() const;

private:
    std::string folder_;
    int64_t from_, to_;
    int64_t written_ = 0;
    bool failed_ = false;
};

}  // namespace leapline

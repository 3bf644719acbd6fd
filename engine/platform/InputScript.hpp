#pragma once
// A script of timed input, one event a line:
//   FRAME down X Y | FRAME up X Y | FRAME move X Y | FRAME key NAME
// X and Y are window pixels. '#' starts a comment. Events are pushed into engine::Input
// at the start of their frame, the same path real input takes, so a recorded session
// replays exactly.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Input.hpp"

namespace engine {

class InputScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class InputScript {
public:
    struct Entry {
        int64_t frame;
        InputEvent event;
    };

    // Throws InputScriptError naming the file and line of the first bad line.
    static InputScript Load(const std::string& path);
    static InputScript Parse(const std::string& text, const std::string& sourceName);

    // Pushes every event of `frame` (and any earlier one not yet pushed).
    void PushFrame(int64_t frame);
    bool finished() const { return next_ >= entries_.size(); }
    const std::vector<Entry>& entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
    size_t next_ = 0;
};

}  // namespace engine

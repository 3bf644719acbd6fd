#pragma once
// A script of timed input, one event a line:
//   FRAME down X Y | FRAME up X Y | FRAME move X Y | FRAME key NAME
//   FRAME focus lost|gained | FRAME window minimised|restored
// X and Y are window pixels. '#' starts a comment. Events are pushed into engine::Input
// at the start of their frame, the same path real input takes, so a recorded session
// replays exactly; the window's focus and minimising go to the runner's callbacks, as
// the window's own would. FRAME counts the loop's passes, which go on while the game is
// suspended.
#include <cstdint>
#include <functional>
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
    enum class WindowChange { FocusLost, FocusGained, Minimised, Restored };
    struct WindowEntry {
        int64_t frame;
        WindowChange change;
    };

    // Throws InputScriptError naming the file and line of the first bad line.
    static InputScript Load(const std::string& path);
    static InputScript Parse(const std::string& text, const std::string& sourceName);

    // Pushes every event of `frame` (and any earlier one not yet pushed); window changes
    // due by then go to `onWindow`.
    void PushFrame(int64_t frame, const std::function<void(WindowChange)>& onWindow = nullptr);
    bool finished() const { return next_ >= entries_.size() && nextWindow_ >= windowEntries_.size(); }
    const std::vector<Entry>& entries() const { return entries_; }
    const std::vector<WindowEntry>& windowEntries() const { return windowEntries_; }

private:
    std::vector<Entry> entries_;
    std::vector<WindowEntry> windowEntries_;
    size_t next_ = 0, nextWindow_ = 0;
};

}  // namespace engine

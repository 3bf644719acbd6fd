#pragma once
// A script of timed input, one event a line:
//   FRAME down X Y | FRAME up X Y | FRAME move X Y | FRAME key NAME
//   FRAME focus lost|gained | FRAME window minimised|restored
//   FRAME dt SECONDS (the length of that frame, as a recorded window run had it)
//   FRAME quit (the run ends before that frame, as when the player closed the window)
// X and Y are window pixels. '#' starts a comment; a recording's first line is the
// header comment "# leapline input: seed=S level=L window=WxH [autoplay=all|race
// jitter=MS miss=P]", read back here. Events are pushed into engine::Input
// at the start of their frame, the same path real input takes, so a recorded session
// replays exactly; the window's focus and minimising go to the runner's callbacks, as
// the window's own would. FRAME counts the loop's passes, which go on while the game is
// suspended.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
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
    enum class WindowChange { FocusLost,
                              FocusGained,
                              Minimised,
                              Restored };
    struct WindowEntry {
        int64_t frame;
        WindowChange change;
    };

    // What a recording knew of its run; zero where the header is silent.
    struct Header {
        uint64_t seed = 0;
        bool hasSeed = false;
        int level = 0;
        int width = 0, height = 0;
        // The run was played by the built-in player ("all" or "race"), with its settings.
        std::string autoplay;
        int autoplayJitterMs = 0;
        float autoplayMiss = 0.0f;
    };

    // Throws InputScriptError naming the file and line of the first bad line.
    static InputScript Load(const std::string& path);
    static InputScript Parse(const std::string& text, const std::string& sourceName);

    // Pushes every event of `frame` (and any earlier one not yet pushed); window changes
    // due by then go to `onWindow`.
    void PushFrame(int64_t frame, const std::function<void(WindowChange)>& onWindow = nullptr);
    // The recorded length of a frame, if the script has one.
    std::optional<float> FrameTime(int64_t frame) const;
    const Header& header() const { return header_; }
    std::optional<int64_t> quitFrame() const { return quitFrame_; }
    // The key names a script may use (the ones the platform layer gives).
    static bool IsKnownKey(const std::string& name);
    bool finished() const { return next_ >= entries_.size() && nextWindow_ >= windowEntries_.size(); }
    const std::vector<Entry>& entries() const { return entries_; }
    const std::vector<WindowEntry>& windowEntries() const { return windowEntries_; }

private:
    std::vector<Entry> entries_;
    std::vector<WindowEntry> windowEntries_;
    std::map<int64_t, float> frameTimes_;
    Header header_;
    std::optional<int64_t> quitFrame_;
    size_t next_ = 0, nextWindow_ = 0;
};

}  // namespace engine

/*
 * Writes a run to a text file in the form InputScript::Parse reads: a header line, then one line
 * per event, each led by its frame number. The constructor opens the file or throws, so the
 * writing methods can rely on an open file. Lines are buffered until Flush or destruction.
 */
#include "engine/platform/InputRecorder.hpp"

#include "engine/core/Log.hpp"

namespace engine {

std::string InputRecorder::HeaderLine(const InputScript::Header& h) {
    // This must match headerMark in InputScript.cpp, or playback would skip the line as a plain
    // comment.
    std::string line = "# leapline input:";
    if (h.hasSeed) line += " seed=" + std::to_string(h.seed);
    if (h.level > 0) line += " level=" + std::to_string(h.level);
    // Fields at their unset values are left out; a full line reads "# leapline input: seed=7
    // level=3 window=1280x720".
    if (h.width > 0 && h.height > 0) line += " window=" + std::to_string(h.width) + "x" + std::to_string(h.height);
    if (!h.autoplay.empty()) {
        char miss[32];
        std::snprintf(miss, sizeof miss, "%.9g", double(h.autoplayMiss));
        // Jitter and miss are written only along with an autoplay mode.
        line += " autoplay=" + h.autoplay + " jitter=" + std::to_string(h.autoplayJitterMs) + " miss=" + miss;
    }
    return line;
}

InputRecorder::InputRecorder(const std::string& path, const InputScript::Header& header) : path_(path) {
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) throw InputScriptError(path + ": cannot write the recording");
    std::fprintf(file_, "%s\n", HeaderLine(header).c_str());
}

InputRecorder::~InputRecorder() {
    if (!file_) return;
    // Closing writes out what is still buffered, so a full disk may show up only here.
    if (std::fclose(file_) != 0) Log::Warning("the recording '" + path_ + "' could not be completed");
}

void InputRecorder::Events(int64_t frame, const std::vector<InputEvent>& events) {
    for (const InputEvent& e : events) {
        const long long f = static_cast<long long>(frame);
        if (e.kind == InputEvent::Kind::Key) {
            // An unknown key would make Parse reject the whole recording.
            if (InputScript::IsKnownKey(e.key)) std::fprintf(file_, "%lld key %s\n", f, e.key.c_str());
            continue;
        }
        const char* phase = e.phase == PointerPhase::Down ? "down" : e.phase == PointerPhase::Up ? "up"
                                                                                                 : "move";
        // Nine significant digits give the same float back when the script is read.
        std::fprintf(file_, "%lld %s %.9g %.9g\n", f, phase, double(e.position.x), double(e.position.y));
    }
}

void InputRecorder::Window(int64_t frame, InputScript::WindowChange change) {
    using C = InputScript::WindowChange;
    const char* line = change == C::FocusLost     ? "focus lost"
                       : change == C::FocusGained ? "focus gained"
                       : change == C::Minimised   ? "window minimised"
                                                  : "window restored";
    std::fprintf(file_, "%lld %s\n", static_cast<long long>(frame), line);
}

void InputRecorder::FrameTime(int64_t frame, float seconds) {
    std::fprintf(file_, "%lld dt %.9g\n", static_cast<long long>(frame), double(seconds));
}

void InputRecorder::Quit(int64_t frame) { std::fprintf(file_, "%lld quit\n", static_cast<long long>(frame)); }

// Hands buffered lines to the system, so they survive a process that dies without running the
// destructor.
void InputRecorder::Flush() {
    if (file_) std::fflush(file_);
}

}  // namespace engine

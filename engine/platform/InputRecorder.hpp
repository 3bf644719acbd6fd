#pragma once
// Writes a run's input down as an input script (see InputScript.hpp): every event the
// frame took in, at the frame it took it, the window's focus and minimising, and in a
// window the length of every frame, under a header with the seed, the level and the
// view's size. Played back with --input, the run repeats exactly.
#include <cstdio>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Input.hpp"
#include "engine/platform/InputScript.hpp"

namespace engine {

class InputRecorder {
public:
    // Throws InputScriptError when the file cannot be written.
    InputRecorder(const std::string& path, const InputScript::Header& header);
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    // The events frame `frame` is about to apply (keys no script can name are left out:
    // the game reads none of them).
    void Events(int64_t frame, const std::vector<InputEvent>& events);
    void Window(int64_t frame, InputScript::WindowChange change);
    void FrameTime(int64_t frame, float seconds);
    // The run ended before `frame`.
    void Quit(int64_t frame);
    // Everything written so far reaches the disk (also done on destruction).
    void Flush();

    static std::string HeaderLine(const InputScript::Header& header);

private:
    std::string path_;
    std::FILE* file_ = nullptr;
};

}  // namespace engine

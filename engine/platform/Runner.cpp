#include "engine/platform/Runner.hpp"

#include "engine/core/Input.hpp"
#include "engine/core/Time.hpp"

namespace engine {

int64_t Runner::Run(const RunOptions& options) {
    Platform::Callbacks callbacks;
    callbacks.focus = [this](bool f) { world_.SendFocus(f); };
    callbacks.pause = [this](bool p) { world_.SendPause(p); };
    callbacks.quit = [this] { quit_ = true; };
    platform_.SetCallbacks(callbacks);

    int64_t frame = 0;
    double last = platform_.Now();
    while (!quit_ && (options.frames < 0 || frame < options.frames)) {
        if (options.script) options.script->PushFrame(frame);
        if (!platform_.PollEvents()) break;
        Input::BeginFrame();
        float dt = options.headlessFrame;
        if (!platform_.headless()) {
            double now = platform_.Now();
            dt = static_cast<float>(now - last);
            last = now;
            if (frame == 0) dt = options.headlessFrame;
        }
        world_.Frame(dt);
        if (afterRender) afterRender(frame);
        platform_.Present();
        ++frame;
    }
    world_.SendQuit();
    return frame;
}

}  // namespace engine

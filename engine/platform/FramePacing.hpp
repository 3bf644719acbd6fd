#pragma once
// How a windowed frame loop paces its frames. By default a window waits for the display
// refresh (vsync where the driver gives it, else the loop sleeps to the display rate).
// `unpaced` lets frames run as fast as they can, for code that measures what the
// machine manages (the quality choice in the first second). Headless runs never wait.
namespace engine {

struct FramePacing {
    static inline bool unpaced = false;
};

}  // namespace engine

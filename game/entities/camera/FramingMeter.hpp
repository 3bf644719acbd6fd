#pragma once
// How well the race camera keeps the player's racer in the picture, measured frame by
// frame over a race (`--bench` prints it): the share of frames, while the racer is alive
// and on or over the course, in which its whole body is inside the area below the HUD.
#include <cstdint>
#include <string>

namespace vantor::application::entities {

class FramingMeter {
public:
    // Called once a frame after it is drawn.
    static void Sample();
    static std::string Report();
    static void Clear();

    static inline int64_t framesAlive = 0;
    static inline int64_t framesInside = 0;
    static inline int64_t framesHeadUnderHud = 0;
    static inline int64_t framesCutAtSide = 0;
    static inline int64_t framesFeetBelow = 0;
    // Frames of a racer falling below the track, which the picture lets go on purpose.
    static inline int64_t framesFallingOut = 0;
    // Frames (dead or alive) in which the camera is below the track the racer last stood on.
    static inline int64_t framesCameraUnderTrack = 0;
};

}  // namespace vantor::application::entities

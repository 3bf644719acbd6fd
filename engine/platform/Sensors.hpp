#pragma once
// The device's motion sensors through SDL (a gyroscope on tablets and convertibles, or
// in a game controller). Only a windowed session opens them; headless runs have none.
#include "engine/math/Math.hpp"

namespace engine {

class Sensors {
public:
    // Opens the first gyroscope SDL knows of (called by the windowed platform).
    static void Open();
    static void Close();
    static bool HasGyroscope();
    // Rotation rate in radians per second about x, y and z; zero without a gyroscope.
    static Vector3 GyroscopeRate();
};

}  // namespace engine

#pragma once
// Scene-wide lighting values the colour schemes set: the ambient light from the sky,
// the horizon and the ground, the fog colour, the sun, and shadow reach.
#include "engine/math/Math.hpp"

namespace engine {

class Light;

class RenderSettings {
public:
    static Color ambientSkyColor;
    static Color ambientEquatorColor;
    static Color ambientGroundColor;
    // Kept for code that reads it; the lit shader's fog comes from the global values
    // "startColor"/"endColor" (see Shader.hpp).
    static Color fogColor;
    static Light* sun;
    // How far from the camera shadows reach, in world units.
    static float shadowDistance;
    static int shadowResolution;
    static void Reset();
};

}  // namespace engine

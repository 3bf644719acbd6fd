#pragma once
// Rendering quality the game can switch at run time (its presets live in "Pipelines"):
// how many pixels the 3D scene is drawn at, shadows, particle density and the
// full-screen post effect. The renderer reads these every frame.
namespace engine {

struct RenderQuality {
    float resolutionScale = 1.0f;  // 3D scene resolution relative to the window (UI stays sharp)
    bool shadows = true;
    int shadowResolution = 2048;
    float particleDensity = 1.0f;  // share of particles emitted (0..1)
    bool postEffect = true;

    static RenderQuality& Current();
};

}  // namespace engine

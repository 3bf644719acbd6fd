#pragma once
// Builds the scene at load (ApplicationLoaded): the main camera, the UI canvas, every
// template under "Misc", then every presentation, parented under the canvas in
// ascending `orderInParent` so later ones draw above earlier ones. It must subscribe
// before the game's managers, whose own set-up needs the canvas.
namespace vantor::framework {

class ScenesManager {
public:
    static constexpr const char* cameraTemplate = "Cameras/camera.main";
    static constexpr const char* canvasTemplate = "Canvas/canvas";
    static constexpr const char* miscFolder = "Misc";

    static void Initialise();

private:
    static void OnApplicationLoaded();
};

}  // namespace vantor::framework

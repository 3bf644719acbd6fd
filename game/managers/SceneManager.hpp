#pragma once
// The game's part of the scene set-up (ApplicationLoaded, after the framework's): the
// full-screen touch layer as the canvas's first child, under every screen, and the
// scene light. Also registers the game's scene and screen classes for templates.
namespace vantor::application::entities {
class SceneLight;
class Control;
}  // namespace vantor::application::entities

namespace vantor::application::managers {

class SceneManager {
public:
    static constexpr const char* controlTemplate = "Scene/control";
    static constexpr const char* lightTemplate = "Scene/light";

    static inline entities::SceneLight* light = nullptr;
    static inline entities::Control* control = nullptr;

    static void RegisterTypes();
    static void Initialise();

private:
    static void OnApplicationLoaded();
};

}  // namespace vantor::application::managers

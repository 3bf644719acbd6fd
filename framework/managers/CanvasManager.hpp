#pragma once
// The UI root, made at load by the scene set-up.
namespace vantor::framework {

class Canvas;

class CanvasManager {
public:
    static inline Canvas* canvas = nullptr;
    static void Initialise();

private:
    static void OnApplicationStarted();
};

}  // namespace vantor::framework

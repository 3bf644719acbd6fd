#pragma once
// The main camera node, made at load by the scene set-up.
namespace vantor::framework {

class Camera;

class CameraManager {
public:
    static inline Camera* camera = nullptr;
};

}  // namespace vantor::framework

#pragma once
// The one global shader value set at start-up: the screen hole fully open.
#include "engine/render/Shader.hpp"

namespace vantor::application::managers {

class ShaderManager {
public:
    static void Initialise() { SetHoleRadius(1.0f); }
    static void SetHoleRadius(float radius) { engine::Shader::SetGlobalFloat("_HoleRadius", radius); }
    static float holeRadius() { return engine::Shader::GetGlobalFloat("_HoleRadius"); }
};

}  // namespace vantor::application::managers

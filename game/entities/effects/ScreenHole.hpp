#pragma once
// The full-screen closing circle between scenes: settings (where the hole is centred)
// and the pass that hands them to the "Hidden/Custom/ScreenHole" shader.
#include <memory>

#include "engine/math/Math.hpp"

namespace engine {
class Material;
class RenderSystem;
}  // namespace engine

namespace vantor::application::entities {

struct ScreenHole {
    static constexpr const char* shaderName = "Hidden/Custom/ScreenHole";
    static constexpr const char* centerName = "_Center";
    engine::Vector2 position{0.5f, 0.5f};
};

class ScreenHoleEffect {
public:
    // Finds (or makes) the material of the ScreenHole shader.
    void Init();
    // Writes the centre and installs the pass on the renderer.
    void Render(engine::RenderSystem& renderer, const ScreenHole& settings);
    const std::shared_ptr<engine::Material>& shader() const { return shader_; }

private:
    std::shared_ptr<engine::Material> shader_;
};

}  // namespace vantor::application::entities

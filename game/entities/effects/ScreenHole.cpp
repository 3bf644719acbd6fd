/*
 * Hands the centre of the hole to a material and installs that material as the renderer's post
 * effect. Render calls Init itself when there is no material yet, so calling Init beforehand is
 * optional.
 */
#include "game/entities/effects/ScreenHole.hpp"

#include "engine/render/Material.hpp"
#include "engine/render/RenderSystem.hpp"

namespace vantor::application::entities {

void ScreenHoleEffect::Init() {
    shader_ = engine::Material::TryFind("ScreenHole");
    // With no material of that name, one is made straight from the shader.
    if (!shader_) shader_ = std::make_shared<engine::Material>(ScreenHole::shaderName);
}

void ScreenHoleEffect::Render(engine::RenderSystem& renderer, const ScreenHole& settings) {
    if (!shader_) Init();
    shader_->SetVector(ScreenHole::centerName, engine::Vector4(settings.position.x, settings.position.y, 0, 0));
    renderer.SetPostEffect(shader_);
}

}  // namespace vantor::application::entities

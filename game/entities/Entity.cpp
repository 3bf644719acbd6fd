/*
 * Tints a game object through its own property block, prepared once and then pushed to the mesh
 * renderer found among its children.
 */
#include "game/entities/Entity.hpp"

#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/render/MeshRenderer.hpp"

namespace vantor::application::entities {

void Entity::Awake() { AwakeEntity(); }

void Entity::AwakeEntity() {
    if (isAwaked_) return;
    mpBlock_.Clear();
    meshRenderer_ = gameObject().GetComponentInChildren<engine::MeshRenderer>(true);
    isAwaked_ = true;
}

void Entity::SetMpBlockColor(const engine::Color& color, ColorTypes colorType) {
    // A colour may be set before Awake; without this, the later AwakeEntity would clear the block
    // and lose it.
    if (!isAwaked_) AwakeEntity();
    // Authored colours are 8-bit; quantise so a block colour equals its material twin.
    auto q = [](float c) { return std::round(engine::math::Clamp01(c) * 255.0f) / 255.0f; };
    // For example 0.5 scales to 127.5, rounds to 128 and is stored as about 0.502.
    engine::Color c(q(color.r), q(color.g), q(color.b), q(color.a));
    mpBlock_.SetColor(colorType == ColorTypes::Final ? materialFinalColorName : materialBaseColorName, c);
    if (meshRenderer_) meshRenderer_->SetPropertyBlock(mpBlock_);
}

}  // namespace vantor::application::entities

#pragma once
// game/entities: the bases every game-world object stands on. An Entity recolours its
// mesh through a per-object property block, so a flash or a tint never copies the
// shared material that a whole course of pieces draws with.
#include <string_view>

#include "engine/render/Material.hpp"
#include "framework/entities/Node.hpp"

namespace engine {
class MeshRenderer;
}

namespace vantor::application::entities {

class Entity : public framework::Node {
public:
    static constexpr std::string_view materialFinalColorName = "_FinalColor";
    static constexpr std::string_view materialBaseColorName = "_BaseColor";

    enum class ColorTypes : int { Final = 0,
                                  Base = 1 };

    Entity() { mpBlock_.Reserve(2); }  // room for both colours

    // Writes the colour into the property block and applies it to the mesh renderer
    // (when there is one).
    void SetMpBlockColor(const engine::Color& color, ColorTypes colorType = ColorTypes::Final);

    engine::MeshRenderer* meshRenderer() const { return meshRenderer_; }
    const engine::MaterialPropertyBlock& mpBlock() const { return mpBlock_; }
    bool isAwaked() const { return isAwaked_; }

protected:
    // Once per object; subclasses extend it and call it first.
    void Awake() override;
    virtual void AwakeEntity();

    engine::MaterialPropertyBlock mpBlock_;
    engine::MeshRenderer* meshRenderer_ = nullptr;

private:
    bool isAwaked_ = false;
};

}  // namespace vantor::application::entities

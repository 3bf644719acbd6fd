#pragma once
// Draws the chest of the chest room into a texture: turned, scaled, its lid opened by
// an angle, and lit up towards white by `highlighting` (0..1) through "_FinalColor".
#include <memory>

#include "engine/math/Math.hpp"
#include "engine/render/Material.hpp"
#include "framework/entities/Node.hpp"

namespace engine {
class Camera;
class RenderTexture;
class MeshRenderer;
}  // namespace engine

namespace vantor::application::entities {

class ChestRenderer : public framework::Node {
public:
    std::string_view TypeName() const override { return "Vantor.Application.Entities.ChestRenderer"; }
    void VisitFields(engine::FieldVisitor& v) override;
    void OnCreate() override;

    // Authored.
    engine::Camera* camera = nullptr;
    framework::Node* parent = nullptr;
    framework::Node* preview = nullptr;
    framework::Node* cap = nullptr;
    // Taken when created.
    engine::MeshRenderer* previewRenderer = nullptr;
    engine::MeshRenderer* capRenderer = nullptr;
    engine::MaterialPropertyBlock block;

    void RenderChestToTexture(const std::shared_ptr<engine::RenderTexture>& texture, const engine::Vector3& rotation,
                              const engine::Vector3& scale, float capAngle, float highlighting);
};

}  // namespace vantor::application::entities

#pragma once
// Draws item icons: a pole model or a racer wearing a skin, placed in front of its own
// camera and rendered once into the caller's texture. Kept inactive between renders so
// no other camera ever sees the models.
#include <memory>
#include <string>

#include "framework/entities/Node.hpp"
#include "game/settings/Store.hpp"

namespace engine {
class Camera;
class RenderTexture;
class MeshRenderer;
}  // namespace engine

namespace vantor::application::entities {

class RacerFigure;

class StoreItemsRenderer : public framework::Node {
public:
    using TRS = settings::Store::TRS;
    std::string_view TypeName() const override { return "Vantor.Application.Entities.StoreItemsRenderer"; }
    void VisitFields(engine::FieldVisitor& v) override;

    // Authored.
    engine::Camera* camera = nullptr;
    framework::Node* parent = nullptr;
    RacerFigure* characterSkinPreview = nullptr;
    engine::MeshRenderer* modelPreview = nullptr;

    void RenderCharacterSkinToTexture(const std::shared_ptr<engine::RenderTexture>& texture, const std::string& mesh,
                                      const TRS& trs);
    void RenderModelToTexture(const std::shared_ptr<engine::RenderTexture>& texture, const std::string& mesh,
                              const TRS& trs);
    void ExecuteRender(const std::shared_ptr<engine::RenderTexture>& texture, const TRS& trs);
    void SetParentParams(const TRS& trs);
};

}  // namespace vantor::application::entities

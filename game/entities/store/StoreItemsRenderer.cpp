#include "game/entities/store/StoreItemsRenderer.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MeshFilter.hpp"
#include "engine/render/MeshLibrary.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/RenderTexture.hpp"
#include "game/entities/characters/CharacterSkin.hpp"
#include "game/entities/characters/RacerFigure.hpp"
#include "game/entities/store/ModelMaterials.hpp"

namespace vantor::application::entities {

void StoreItemsRenderer::VisitFields(engine::FieldVisitor& v) {
    Node::VisitFields(v);
    engine::ReferenceComponent<engine::Camera>(v, "camera", camera);
    engine::ReferenceComponent<framework::Node>(v, "parent", parent);
    engine::ReferenceComponent<RacerFigure>(v, "characterSkinPreview", characterSkinPreview);
    engine::ReferenceComponent<engine::MeshRenderer>(v, "modelPreview", modelPreview);
}

void StoreItemsRenderer::RenderCharacterSkinToTexture(const std::shared_ptr<engine::RenderTexture>& texture,
                                                      const std::string& mesh, const TRS& trs) {
    if (modelPreview) modelPreview->gameObject().SetActive(false);
    if (characterSkinPreview) {
        characterSkinPreview->gameObject().SetActive(true);
        characterSkinPreview->ApplySkin(CharacterSkin::Find(mesh));
    }
    ExecuteRender(texture, trs);
}

void StoreItemsRenderer::RenderModelToTexture(const std::shared_ptr<engine::RenderTexture>& texture,
                                              const std::string& mesh, const TRS& trs) {
    if (modelPreview) {
        modelPreview->gameObject().SetActive(true);
        auto m = engine::MeshLibrary::TryFind(mesh);
        if (auto* filter = modelPreview->gameObject().GetComponent<engine::MeshFilter>()) filter->SetSharedMesh(m);
        // Parts of a model may name their own materials (a glowing tip).
        if (m) modelPreview->SetSharedMaterials(store::ModelMaterials(*m));
    }
    if (characterSkinPreview) characterSkinPreview->gameObject().SetActive(false);
    ExecuteRender(texture, trs);
}

void StoreItemsRenderer::ExecuteRender(const std::shared_ptr<engine::RenderTexture>& texture, const TRS& trs) {
    // Target first: a live camera without one would count as a screen camera.
    if (camera) camera->SetTargetTexture(texture);
    Activate();
    SetParentParams(trs);
    if (camera && texture) camera->Render();
    // The icon is drawn once and then only shown: its depth buffer is not needed again.
    if (texture) texture->ReleaseDepth();
    Deactivate();
    // The caller owns the texture; the camera only borrows it for this one picture.
    if (camera) camera->SetTargetTexture(nullptr);
}

void StoreItemsRenderer::SetParentParams(const TRS& trs) {
    if (!parent) return;
    parent->transform().SetLocalPosition(trs.position);
    parent->transform().SetLocalScale(trs.scale);
    parent->transform().SetLocalEulerAngles(trs.rotation);
}

}  // namespace vantor::application::entities

/*
 * Poses a chest model and takes one picture of it per call. The mesh renderers are looked up once
 * at creation; each render then binds the target, activates the object, poses and tints it, draws,
 * and puts it back to sleep. A missing authored reference only skips its own step.
 */
#include "game/entities/store/ChestRenderer.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/RenderTexture.hpp"

namespace vantor::application::entities {

void ChestRenderer::VisitFields(engine::FieldVisitor& v) {
    Node::VisitFields(v);
    engine::ReferenceComponent<engine::Camera>(v, "camera", camera);
    engine::ReferenceComponent<framework::Node>(v, "parent", parent);
    engine::ReferenceComponent<framework::Node>(v, "preview", preview);
    engine::ReferenceComponent<framework::Node>(v, "cap", cap);
}

void ChestRenderer::OnCreate() {
    Node::OnCreate();
    if (preview && !previewRenderer) previewRenderer = preview->gameObject().GetComponentInChildren<engine::MeshRenderer>(true);
    if (cap && !capRenderer) capRenderer = cap->gameObject().GetComponentInChildren<engine::MeshRenderer>(true);
}

void ChestRenderer::RenderChestToTexture(const std::shared_ptr<engine::RenderTexture>& texture,
                                         const engine::Vector3& rotation, const engine::Vector3& scale, float capAngle,
                                         float highlighting) {
    // Set before Activate(), because a live camera without a target would count as a screen
    // camera.
    if (camera) camera->SetTargetTexture(texture);
    Activate();
    if (preview) preview->transform().SetLocalScale(scale);
    if (parent) parent->transform().SetLocalEulerAngles(rotation);
    block.SetColor("_FinalColor", engine::Color(1.0f, 1.0f, 1.0f, highlighting));
    for (engine::MeshRenderer* r : {previewRenderer, capRenderer})
        if (r) {
            // Starting from the renderer's present block keeps its other properties; only the
            // colour is replaced.
            engine::MaterialPropertyBlock own;
            r->GetPropertyBlock(own);
            own.SetColor("_FinalColor", engine::Color(1.0f, 1.0f, 1.0f, highlighting));
            r->SetPropertyBlock(own);
        }
    if (cap) cap->transform().SetLocalEulerAngles({capAngle, 0.0f, 0.0f});
    // With no texture nothing is drawn, yet the pose and tint stay applied.
    if (camera && texture) camera->Render();
    Deactivate();
    if (camera) camera->SetTargetTexture(nullptr);
}

}  // namespace vantor::application::entities

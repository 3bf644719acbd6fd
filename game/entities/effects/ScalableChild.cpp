/*
 * Shows a copy of an object that grows while its alpha runs from 1 to 0. StartAnimation activates
 * it and starts both tweens; OnReset stops them, restores the scale and hides it again. Either one
 * fills the renderer cache when it comes first.
 */
#include "game/entities/effects/ScalableChild.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/render/MeshRenderer.hpp"

namespace vantor::application::entities {

void ScalableChild::VisitFields(engine::FieldVisitor& v) {
    Node::VisitFields(v);
    v.Field("childAnimationTime", childAnimationTime);
    v.Field("finishScale", finishScale);
}

void ScalableChild::CreateCache() {
    own_.Clear();
    meshRenderer_ = gameObject().GetComponent<engine::MeshRenderer>();
    cached_ = true;
}

void ScalableChild::Apply() {
    if (meshRenderer_) meshRenderer_->SetPropertyBlock(block());
}

void ScalableChild::OnReset() {
    if (!cached_) CreateCache();
    // A running tween would go on changing the scale and alpha set here.
    StopTweens(false, false);
    Apply();
    SetScale(1.0f);
    Deactivate();
}

void ScalableChild::StartAnimation() {
    if (!cached_) CreateCache();
    Activate();
    SetScale(1.0f);
    Sequence({Value(childAnimationTime, 1.0f, 0.0f, [this](float a) {
        // The renderer gets the new alpha only through Apply, so each step needs both calls.
        block().SetColor(materialMainColorName, engine::Color(1, 1, 1, a));
        Apply();
    })});
    Sequence({Scale(childAnimationTime, finishScale)});
}

}  // namespace vantor::application::entities

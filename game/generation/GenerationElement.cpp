/*
 * Copies a record's block-relative transform and layer onto the element; Generator then adds the
 * controller's position to reach the place on the course.
 */
#include "game/generation/GenerationElement.hpp"

#include "engine/core/GameObject.hpp"

namespace vantor::application::generation {

void GenerationElement::SetTransformInfo(const BlockData::TransformInfo& info) {
    transform().SetLocalPosition(info.position);
    transform().SetLocalRotation(info.rotation);
    transform().SetLocalScale(info.scale);
    gameObject().SetLayer(info.layer);
}

}  // namespace vantor::application::generation

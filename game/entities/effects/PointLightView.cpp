/*
 * Adds a shadowless point light to the object once a FieldReader has filled in the fields. Later
 * reads change the fields but not the light, since built_ lets it be made only once.
 */
#include "game/entities/effects/PointLightView.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/io/FieldReader.hpp"
#include "engine/render/Light.hpp"

namespace vantor::application::entities {

void PointLightView::VisitFields(engine::FieldVisitor& v) {
    v.Field("color", color);
    v.Field("intensity", intensity);
    v.Field("range", range);
    if (!dynamic_cast<engine::FieldReader*>(&v) || built_) return;
    built_ = true;
    auto& light = gameObject().AddComponent<engine::Light>();
    light.type = engine::LightType::Point;
    light.shadows = engine::LightShadows::None;
    light.color = color;
    light.intensity = intensity;
    light.range = range;
}

}  // namespace vantor::application::entities

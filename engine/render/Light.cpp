/*
 * Holds the scene-wide render settings and finds the light that acts as the sun. Lights enter and
 * leave RenderRegistry as they go live or not, and Sun() falls back on that list when no usable
 * sun is set.
 */
#include "engine/render/Light.hpp"

#include "RenderRegistry.hpp"
#include "engine/render/RenderSettings.hpp"

namespace engine {

Color RenderSettings::ambientSkyColor{0.62f, 0.72f, 0.86f, 1.0f};
Color RenderSettings::ambientEquatorColor{0.52f, 0.55f, 0.6f, 1.0f};
Color RenderSettings::ambientGroundColor{0.35f, 0.32f, 0.3f, 1.0f};
Color RenderSettings::fogColor{0.7f, 0.85f, 1.0f, 1.0f};
Light* RenderSettings::sun = nullptr;
float RenderSettings::shadowDistance = 60.0f;
int RenderSettings::shadowResolution = 2048;

// Repeats the initial values above, so a changed default has to be changed in both places.
void RenderSettings::Reset() {
    ambientSkyColor = {0.62f, 0.72f, 0.86f, 1.0f};
    ambientEquatorColor = {0.52f, 0.55f, 0.6f, 1.0f};
    ambientGroundColor = {0.35f, 0.32f, 0.3f, 1.0f};
    fogColor = {0.7f, 0.85f, 1.0f, 1.0f};
    sun = nullptr;
    shadowDistance = 60.0f;
    shadowResolution = 2048;
}

Light::~Light() {
    // The setting is a plain pointer, and Sun() would otherwise read a destroyed light.
    if (RenderSettings::sun == this) RenderSettings::sun = nullptr;
    RenderRegistry::Get().lights.Remove(slot_);
}

void Light::OnLiveChanged(bool live) {
    if (live)
        RenderRegistry::Get().lights.Add(this, slot_);
    else
        RenderRegistry::Get().lights.Remove(slot_);
}

Light* Light::Sun() {
    Light* s = RenderSettings::sun;
    if (s && s->isActiveAndEnabled() && s->type == LightType::Directional) return s;
    for (Light* l : RenderRegistry::Get().lights.items())
        if (l->type == LightType::Directional) return l;
    return nullptr;
}

}  // namespace engine

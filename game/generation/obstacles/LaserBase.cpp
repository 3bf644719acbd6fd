/*
 * Looks up a light among the children at awake, rescales it at random on each update, and
 * announces new lasers and tesla coils through separate events.
 */
#include "game/generation/obstacles/LaserBase.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Random.hpp"
#include "engine/render/Light.hpp"
#include "game/Events.hpp"

namespace vantor::application::generation {

void FlickeringObstacle::AwakeEntity() {
    Obstacle::AwakeEntity();
    light = gameObject().GetComponentInChildren<engine::Light>(true);
    if (light) startLightIntensity = light->intensity;
}

void FlickeringObstacle::Update() {
    // Scaled from the stored start value, not the current one, so the random factors never
    // compound: a start of 2 stays between 1.4 and 2.
    if (light) light->intensity = startLightIntensity * engine::Random::Global().Range(0.7f, 1.0f);
}

void LaserBase::OnCreate() {
    Obstacle::OnCreate();
    Events::LaserCreated.Call(this);
}

void TeslaBase::OnCreate() {
    Obstacle::OnCreate();
    Events::TeslaCreated.Call(this);
}

}  // namespace vantor::application::generation

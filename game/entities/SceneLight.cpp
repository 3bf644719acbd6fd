/*
 * Finds the light among its children at Awake and keeps it for others to use.
 */
#include "game/entities/SceneLight.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/render/Light.hpp"

namespace vantor::application::entities {

void SceneLight::Awake() { component = gameObject().GetComponentInChildren<engine::Light>(true); }

}  // namespace vantor::application::entities

/*
 * Turns the object by a sixtieth of rotation on each Update, whatever the frame time: 90 gives 1.5
 * degrees a frame.
 */
#include "game/entities/effects/Rotator.hpp"

#include "engine/core/GameObject.hpp"

namespace vantor::application::entities {

void Rotator::Update() {
    auto& t = transform();
    t.SetLocalRotation(t.localRotation() * engine::math::Euler(rotation / 60.0f));
}

}  // namespace vantor::application::entities

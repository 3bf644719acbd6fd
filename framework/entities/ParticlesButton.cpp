/*
 * Each frame, after the base button's own update, sets the image to its authored angle and shifts
 * its texture window vertically.
 */
#include "framework/entities/ParticlesButton.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/ui/RawImage.hpp"

namespace vantor::framework {

void ParticlesButton::VisitFields(engine::FieldVisitor& v) {
    Button::VisitFields(v);
    engine::ReferenceComponent<engine::RawImage>(v, "image", image);
    v.Field("speed", speed);
    v.Field("particleAngle", particleAngle);
}

void ParticlesButton::Update() {
    Button::Update();
    if (!image) return;
    image->transform().SetLocalEulerAngles({0, 0, particleAngle});
    // At speed 0.2, a frame of 0.5 seconds adds 0.1.
    yUVCoordinate_ += speed * engine::Time::deltaTime();
    image->uvRect = {0, yUVCoordinate_, 1, 1};
}

}  // namespace vantor::framework

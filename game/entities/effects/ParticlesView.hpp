#pragma once
// A particle system authored in a template with the handful of settings our effects
// use: ranges as [min, max], one or two colours fading out, a shape, a rate and bursts.
#include <string>

#include "engine/core/Component.hpp"
#include "engine/math/Math.hpp"

namespace vantor::application::entities {

class ParticlesView : public engine::Component {
public:
    float duration = 1.0f;
    bool looping = false;
    bool playOnAwake = false;
    engine::Vector2 lifetime{0.5f, 1.0f};
    engine::Vector2 speed{2.0f, 4.0f};
    engine::Vector2 size{0.2f, 0.4f};
    engine::Color color = engine::Color::White();
    engine::Color color2 = engine::Color::White();
    bool fadeOut = true;
    float sizeEnd = 0.0f;  // size over life ends at this multiple (1: constant)
    float gravity = 0.0f;
    float drag = 0.0f;
    bool worldSpace = true;
    int maxParticles = 200;
    float rate = 0.0f;
    float rateOverDistance = 0.0f;
    int burst = 0;  // particles emitted at once when played
    std::string shape = "sphere";  // sphere, cone, box
    float radius = 0.5f;
    float angle = 25.0f;
    engine::Vector3 boxSize{1.0f};
    engine::Vector3 shapeRotation{0.0f};
    float spin = 0.0f;  // degrees per second, either way
    std::string renderMesh;  // empty: camera-facing quads
    std::string material = "Sparks";

    std::string_view TypeName() const override { return "Vantor.Application.Entities.ParticlesView"; }
    void VisitFields(engine::FieldVisitor& v) override;

private:
    bool built_ = false;
};

}  // namespace vantor::application::entities

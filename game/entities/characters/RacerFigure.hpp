#pragma once
// The racer's figure, built from its rig description when the racer is instantiated:
// bones and primitive parts tinted by role, the animator with the racer's controller,
// the body's kinematic rigid body and capsule collider on the "Character" layer, and a
// short trail behind the hips. It sits before the racer's class on the template's root
// so the racer finds all of it when it sets itself up.
#include <string>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/math/Math.hpp"

namespace engine {
class Renderer;
}

namespace vantor::application::entities {

// A plain behaviour, not a node: the racer's class stays the template's node class.
class RacerFigure : public engine::Behaviour {
public:
    std::string_view TypeName() const override { return "Vantor.Application.Entities.RacerFigure"; }
    void VisitFields(engine::FieldVisitor& v) override;

    // Authored: the rig and animator controller paths under the resource root.
    std::string rig = "Rigs/racer.yaml";
    std::string controller = "Animations/racer.controller.yaml";
    std::string material = "Character";

    // Parts of the "body" role: the racer's own colour goes there.
    const std::vector<engine::Renderer*>& bodyRenderers() const { return bodyRenderers_; }
    void SetBodyColor(const engine::Color& c);

protected:
    void Awake() override;

private:
    std::vector<engine::Renderer*> bodyRenderers_;
};

}  // namespace vantor::application::entities

#pragma once
// game/entities/effects: what the course shows and sparkles with. Authoring parts
// (MeshView, PointLightView, ParticlesView) turn a few template fields into the engine's
// render components when the template is read, so a template can say "a Saw drawn with
// Metal" without code; the effect classes drive those components at run time.
#include <string>

#include "engine/core/Component.hpp"

namespace vantor::application::entities {

// Adds a MeshFilter and MeshRenderer for `mesh` (a built-in shape or a model file)
// drawn with `material` (empty: the model's own colours) as soon as the template's
// fields are read: before any Awake, so entities find the renderer at instantiation.
class MeshView : public engine::Component {
public:
    std::string mesh;
    std::string material;
    bool castShadows = true;

    std::string_view TypeName() const override { return "Vantor.Application.Entities.MeshView"; }
    void VisitFields(engine::FieldVisitor& v) override;
    void Build();

private:
    bool built_ = false;
};

}  // namespace vantor::application::entities

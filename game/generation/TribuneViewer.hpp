#pragma once
// A spectator figure in the stands: a mesh in its own colour.
#include <string>

#include "framework/entities/Node.hpp"

namespace vantor::application::generation {

class TribuneViewer : public framework::Node {
public:
    std::string_view TypeName() const override { return "Vantor.Application.Generation.TribuneViewer"; }
    void VisitFields(engine::FieldVisitor& v) override;

    // Authored.
    std::string mesh;
    std::string material = "Tribune";
    engine::Color color = engine::Color::White();

    // Gives the figure its renderer unless it has one: the stands do it for their whole
    // crowd when their pool makes them, so a figure turning up in a race builds nothing.
    void BuildRenderer();

protected:
    void Awake() override;
};

}  // namespace vantor::application::generation

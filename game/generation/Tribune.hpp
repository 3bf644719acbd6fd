#pragma once
// The stands beside the course after the finish: a mesh drawn from a few variants and
// a crowd of which about a quarter turns up each time the stands are placed.
#include <string>
#include <vector>

#include "game/generation/DynamicGenerationElement.hpp"

namespace engine {
class MeshFilter;
}

namespace vantor::application::generation {

class TribuneViewer;

class Tribune : public DynamicGenerationElement {
public:
    std::string_view TypeName() const override { return "Vantor.Application.Generation.Tribune"; }
    int GetPoolStartElementsCount() const override { return 25; }
    void VisitFields(engine::FieldVisitor& v) override;
    void OnCreate() override;
    // The whole crowd gets its renderers when the copy is made.
    void OnPooledCopyMade() override;

    // Authored: the mesh names the stands draw from.
    std::vector<std::string> randomMeshes;
    std::string material = "Tribune";
    const std::vector<TribuneViewer*>& viewers() const { return viewers_; }

protected:
    void AwakeEntity() override;

private:
    engine::MeshFilter* meshFilter_ = nullptr;
    std::vector<TribuneViewer*> viewers_;
};

}  // namespace vantor::application::generation

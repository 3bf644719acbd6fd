#pragma once
// Keeps a quad just in front of the main camera's far plane, covering the whole view,
// so the sky behind the course always fills the screen.
#include <memory>

#include "engine/core/Behaviour.hpp"
#include "engine/math/Math.hpp"

namespace engine {
class MeshFilter;
class Mesh;
}  // namespace engine

namespace vantor::application::entities {

class CameraBackground : public engine::Behaviour {
public:
    std::string_view TypeName() const override { return "Vantor.Application.Entities.CameraBackground"; }

    engine::MeshFilter* meshFilter = nullptr;
    std::shared_ptr<engine::Mesh> mesh;
    engine::Vector3 vertices[4];
    static constexpr int triangles[6] = {0, 1, 2, 0, 2, 3};

    void Update() override;
};

}  // namespace vantor::application::entities

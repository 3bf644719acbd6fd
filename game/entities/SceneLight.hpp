#pragma once
// The scene's sun, made at load; the colour schemes recolour `component`.
#include "framework/entities/Node.hpp"

namespace engine {
class Light;
}

namespace vantor::application::entities {

class SceneLight : public framework::Node {
public:
    std::string_view TypeName() const override { return "Vantor.Application.Entities.SceneLight"; }
    engine::Light* component = nullptr;

protected:
    void Awake() override;
};

}  // namespace vantor::application::entities

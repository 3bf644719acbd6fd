#pragma once
// Splashes of jelly where a jelly block is touched, shaped like the block.
#include "framework/entities/Node.hpp"

namespace engine {
class ParticleSystem;
}
namespace vantor::application::generation {
class Obstacle;
}

namespace vantor::application::entities {

class JellyParticle : public framework::Node {
public:
    generation::Obstacle* owner = nullptr;
    engine::ParticleSystem* myParticle = nullptr;

    std::string_view TypeName() const override { return "Vantor.Application.Entities.JellyParticle"; }
    void OnInteraction(engine::Collider& collider);

protected:
    void Awake() override;
};

}  // namespace vantor::application::entities

#pragma once
// The flash of sparks where a racer touches an obstacle.
#include <vector>

#include "framework/entities/Interfaces.hpp"
#include "game/entities/Element.hpp"

namespace engine {
class ParticleSystem;
}

namespace vantor::application::entities {

class CollisionParticle : public Element, public framework::IPoolable {
public:
    static constexpr float lifeTime = 2.0f;
    std::string_view TypeName() const override { return "Vantor.Application.Entities.CollisionParticle"; }
    // A crash into a row of obstacles shows up to 10 at once.
    int GetPoolStartElementsCount() const override { return 10; }
    void OnCreate() override;
    void OnPooledCopyMade() override;

private:
    std::vector<engine::ParticleSystem*> systems_;
};

}  // namespace vantor::application::entities

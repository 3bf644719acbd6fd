#pragma once
// The explosion of a bomb or a cannon shot: a fireball and a flash of light that dies
// away over `lightTime`.
#include "framework/entities/Interfaces.hpp"
#include "game/entities/Element.hpp"

namespace engine {
class Light;
}

namespace vantor::application::entities {

class BangParticle : public Element, public framework::IPoolable {
public:
    static constexpr float lifeTime = 4.0f;
    engine::Light* point = nullptr;
    float lightTime = 0.4f;

    std::string_view TypeName() const override { return "Vantor.Application.Entities.BangParticle"; }
    int GetPoolStartElementsCount() const override { return 5; }
    void VisitFields(engine::FieldVisitor& v) override;

protected:
    void AwakeEntity() override;
    void OnEnable() override;
};

}  // namespace vantor::application::entities

#pragma once
// The leader's crown over a racer: pops in with a little overshoot and keeps turning.
#include "game/entities/Entity.hpp"

namespace vantor::application::entities {

class Crown : public Entity {
public:
    static constexpr float showTime = 0.7f;
    engine::GameObject* mesh = nullptr;
    engine::GameObject* particleContainer = nullptr;
    engine::Vector3 defScale{1.0f};

    std::string_view TypeName() const override { return "Vantor.Application.Entities.Crown"; }
    void VisitFields(engine::FieldVisitor& v) override;
    void Show();
    void Hide();

protected:
    void AwakeEntity() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace vantor::application::entities

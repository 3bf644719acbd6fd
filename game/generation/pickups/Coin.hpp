#pragma once
// A spinning coin: the player's body picks it up, it flies into the racer and counts.
#include "game/generation/DynamicGenerationElement.hpp"

namespace vantor::application::generation {

class Coin : public DynamicGenerationElement {
public:
    engine::Collider* collider = nullptr;
    std::string_view TypeName() const override { return "Vantor.Application.Generation.Coin"; }
    // Coin rows put up to 16 in view at once.
    int GetPoolStartElementsCount() const override { return 20; }
    void OnCreate() override;
    void OnTriggerEnter(engine::Collider& other) override;

protected:
    void AwakeEntity() override;

private:
    engine::Transform* flightTarget_ = nullptr;
    engine::Vector3 flightStart_{0.0f};
};

}  // namespace vantor::application::generation

#pragma once
// A burst of coloured cubes in place of a racer cut down by a blade or a laser.
#include <vector>

#include "framework/entities/Interfaces.hpp"
#include "game/entities/Element.hpp"

namespace vantor::application::entities {

class CharacterCubes : public Element, public framework::IPoolable {
public:
    static constexpr float lifetime = 5.0f;
    std::vector<framework::Node*> cubes;
    engine::Vector3 startScale{1.0f};

    std::string_view TypeName() const override { return "Vantor.Application.Entities.CharacterCubes"; }
    // One for each racer.
    int GetPoolStartElementsCount() const override { return 3; }
    void OnCreate() override;
    void OnPooledCopyMade() override;

protected:
    void AwakeEntity() override;
};

}  // namespace vantor::application::entities

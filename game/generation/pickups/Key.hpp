#pragma once
// A key floating over the course on the levels that have one: it flies into the
// player along its authored curves.
#include <functional>

#include "engine/math/Curve.hpp"
#include "game/generation/DynamicGenerationElement.hpp"

namespace vantor::application::generation {

class Key : public DynamicGenerationElement {
public:
    static constexpr float flightTime = 0.7f;

    engine::Curve positionCurve = engine::Curve::EaseInOut();
    engine::Curve scaleCurve = engine::Curve::Linear();
    engine::GameObject* keyParent = nullptr;
    engine::GameObject* keyMesh = nullptr;
    engine::Vector3 defaultKeyMeshRotation{0.0f}, defaultKeyMeshScale{1.0f};
    engine::Vector3 defaultKeyParentRotation{0.0f}, defaultKeyParentScale{1.0f};
    engine::Transform* target = nullptr;
    engine::Vector3 startPosition{0.0f};
    bool moveToTarget = false;
    float deltaTime = 0.0f;

    std::string_view TypeName() const override { return "Vantor.Application.Generation.Key"; }
    int GetPoolStartElementsCount() const override { return 2; }
    void VisitFields(engine::FieldVisitor& v) override;
    void OnCreate() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void Update() override;
    // One frame of the flight.
    void Step(float frameTime, float timeModification);

protected:
    void AwakeEntity() override;
    void OnDisable() override;

private:
    engine::Collider* collider_ = nullptr;
};

}  // namespace vantor::application::generation

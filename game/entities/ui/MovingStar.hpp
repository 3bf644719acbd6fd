#pragma once
// A reward flying into its counter: it leaves the start node, swoops to the target with
// a trail behind it, runs the arrival action and goes back to its pool. MovingKey is the
// key of the keys bar, which pops up at the start instead of keeping its size.
#include <functional>

#include "framework/entities/Interfaces.hpp"
#include "framework/entities/Node.hpp"

namespace vantor::application::entities {

class MovingStar : public framework::Node, public framework::IPoolable {
public:
    using Action = std::function<void()>;

    std::string_view TypeName() const override { return "Vantor.Application.Entities.MovingStar"; }
    void VisitFields(engine::FieldVisitor& v) override;
    int GetPoolStartElementsCount() const override { return 3; }

    framework::Node* trail = nullptr;
    engine::Vector3 positionOffset{0.0f};
    float finalScale = 1.0f;

    // `start` may be null: the node then starts where it already is (world position).
    virtual void StartMove(framework::Node* start, framework::Node* finish, Action action);
    // From a point of the canvas (world space) rather than a node.
    void StartMoveFrom(const engine::Vector3& startWorld, framework::Node* finish, Action action);
    virtual void TweenScale();
    bool isFlying() const { return flying_; }

protected:
    void OnDisable() override;

private:
    Action action_;
    bool flying_ = false;
};

class MovingKey : public MovingStar {
public:
    std::string_view TypeName() const override { return "Vantor.Application.Entities.MovingKey"; }
    void TweenScale() override;
};

}  // namespace vantor::application::entities

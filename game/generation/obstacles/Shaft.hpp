#pragma once
// Shafts: bars that spin or slide across the course and knock racers back.
#include "game/generation/obstacles/NamedObstacles.hpp"

namespace vantor::application::generation {

class Shaft : public Obstacle {
public:
    float speed = 1.0f;
    bool MovesItsParts() const override { return true; }
    void VisitFields(engine::FieldVisitor& v) override;
    engine::Vector3 GetPushVector(const engine::Vector3&) const override { return {0.0f, 0.0f, obstaclePushBack}; }
};

// Spins about its own y; shafts on the two sides of the course spin opposite ways.
class RotatingShaft : public Shaft {
public:
    std::string_view TypeName() const override { return "Vantor.Application.Generation.RotatingShaft"; }
    void Update() override;
};
LEAPLINE_NAMED_OBSTACLE(LongSmallShaft, RotatingShaft);
LEAPLINE_NAMED_OBSTACLE(ShortMediumShaft, RotatingShaft);
LEAPLINE_NAMED_OBSTACLE(ShortSmallShaft, RotatingShaft);
LEAPLINE_NAMED_OBSTACLE(ShortWideShaft, RotatingShaft);

// Slides its handle back and forth over [0, length] along one local axis.
class SlidingShaftBase : public Shaft {
public:
    engine::GameObject* handle = nullptr;
    float length = 5.0f;
    float speedMod = 1.0f;
    void VisitFields(engine::FieldVisitor& v) override;
    void OnCreate() override;
    void Update() override;
    // One frame's slide (time modification 1 at 60 frames a second).
    void Step(float timeModification);

protected:
    virtual int axis() const = 0;
};

class SlidingShaft : public SlidingShaftBase {
public:
    std::string_view TypeName() const override { return "Vantor.Application.Generation.SlidingShaft"; }

protected:
    int axis() const override { return 2; }
};

class SlidingShaftVertical : public SlidingShaftBase {
public:
    std::string_view TypeName() const override { return "Vantor.Application.Generation.SlidingShaftVertical"; }

protected:
    int axis() const override { return 1; }
};
LEAPLINE_NAMED_OBSTACLE(SlidingPillarVertical, SlidingShaftVertical);

}  // namespace vantor::application::generation

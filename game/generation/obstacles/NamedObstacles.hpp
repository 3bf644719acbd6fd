#pragma once
// Obstacles whose whole look and motion live in their templates (blades, pendulums,
// spiked pillars, walls): each needs its own class only because block data names it.
#include "game/generation/obstacles/Obstacle.hpp"

namespace vantor::application::generation {

#define LEAPLINE_NAMED_OBSTACLE(Name, Base)                                                           \
    class Name : public Base {                                                                        \
    public:                                                                                           \
        std::string_view TypeName() const override { return "Vantor.Application.Generation." #Name; } \
    }

LEAPLINE_NAMED_OBSTACLE(Axe, Obstacle);
LEAPLINE_NAMED_OBSTACLE(Axe1, Axe);
LEAPLINE_NAMED_OBSTACLE(Knife, Obstacle);
LEAPLINE_NAMED_OBSTACLE(Poleaxe, Obstacle);
LEAPLINE_NAMED_OBSTACLE(PendulumHammer, Obstacle);
LEAPLINE_NAMED_OBSTACLE(PendulumPoleaxe, Obstacle);
LEAPLINE_NAMED_OBSTACLE(PillarWithSpikes, Obstacle);
LEAPLINE_NAMED_OBSTACLE(PillarWithSpikes1, Obstacle);
LEAPLINE_NAMED_OBSTACLE(Spikes, Obstacle);
LEAPLINE_NAMED_OBSTACLE(SawSlidingVertical1, Obstacle);
LEAPLINE_NAMED_OBSTACLE(CannonWall, Obstacle);
// A moving belt: a racer touching it loses its own speed and runs up again.
// Racers run onto it on purpose.
class Treadmill : public Obstacle {
public:
    std::string_view TypeName() const override { return "Vantor.Application.Generation.Treadmill"; }
    bool IsMeantToBeTouched() const override { return true; }
};
// The red slow-down board.
LEAPLINE_NAMED_OBSTACLE(DecelerationBoard, Treadmill);

// An unseen wall at the course's edge that bounces racers back onto it.
class InvisibleWallBouncer : public Obstacle {
public:
    static constexpr const char* characterLayerName = "Character";
    std::string_view TypeName() const override { return "Vantor.Application.Generation.InvisibleWallBouncer"; }
    bool IsMeantToBeTouched() const override { return true; }
    engine::Vector3 GetPushVector(const engine::Vector3&) const override { return {0.0f, 0.0f, -0.7f}; }
};

}  // namespace vantor::application::generation

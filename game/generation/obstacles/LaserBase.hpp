/*
 * Gives two obstacle families, lasers and teslas, one shared flicker and a creation event of their
 * own. The named classes add only a type name, so a change in either base reaches all of its
 * variants.
 */
#pragma once
// Lasers and tesla coils: a racer's body touching one dies of it, a pole does nothing.
// Their light flickers between 70 % and full.
#include "game/generation/obstacles/NamedObstacles.hpp"

namespace engine {
class Light;
}

namespace vantor::application::generation {

class FlickeringObstacle : public Obstacle {
public:
    // Stays null when AwakeEntity finds no light among the children; the flicker is then skipped.
    engine::Light* light = nullptr;
    // Read once at awake. Each flicker is computed from it, so a later change made straight to the
    // light's intensity is overwritten on the next update.
    float startLightIntensity = 0.0f;
    void Update() override;

protected:
    void AwakeEntity() override;
};

class LaserBase : public FlickeringObstacle {
public:
    std::string_view TypeName() const override { return "Vantor.Application.Generation.LaserBase"; }
    void OnCreate() override;
};
LEAPLINE_NAMED_OBSTACLE(Laser, LaserBase);
LEAPLINE_NAMED_OBSTACLE(LaserNoLight, LaserBase);
LEAPLINE_NAMED_OBSTACLE(LaserRotation, LaserBase);
LEAPLINE_NAMED_OBSTACLE(LaserSlide, LaserBase);
LEAPLINE_NAMED_OBSTACLE(LaserSlideUp, LaserBase);

class TeslaBase : public FlickeringObstacle {
public:
    std::string_view TypeName() const override { return "Vantor.Application.Generation.TeslaBase"; }
    void OnCreate() override;
};
LEAPLINE_NAMED_OBSTACLE(Tesla, TeslaBase);
LEAPLINE_NAMED_OBSTACLE(TeslaMiddle, TeslaBase);
LEAPLINE_NAMED_OBSTACLE(TeslaSlideUp, TeslaBase);
LEAPLINE_NAMED_OBSTACLE(TeslasSlideUp, TeslaBase);
LEAPLINE_NAMED_OBSTACLE(TeslaUp, TeslaBase);

}  // namespace vantor::application::generation

#pragma once
// Sets up the tween library for the run and pauses every tween while the application
// is paused.
#include "engine/core/World.hpp"

namespace vantor::framework {

class TweensManager {
public:
    // Sizes the pools, adds the tween module to the world and subscribes.
    static void Initialise(engine::World& world);

private:
    static void OnApplicationPaused(bool);
    static void OnApplicationResumed();
};

}  // namespace vantor::framework

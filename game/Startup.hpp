#pragma once
// Start-up order, in one place:
//   1. the event registry (every event exists, named, before main runs);
//   2. the framework managers, each subscribing its handlers;
//   3. the game managers, each loading its stored state and subscribing;
//   4. the first scene;
//   5. the director, which raises ApplicationLoaded and ApplicationStarted.
// A manager missing from these lists never subscribes: add new managers here.
#include "engine/core/World.hpp"

namespace vantor::application {

class Startup {
public:
    static void Run(engine::World& world);
    // Only the type registration (tools and tests that build objects from templates).
    static void RegisterTypes();
    // The hooks the managers fill for each other (the racers' positions and places, who
    // the player is, the level's length): each must be set once the managers are
    // initialised, as an unset one would answer with a quiet default (the player first,
    // the course endless). Throws naming the first one left unset.
    static void CheckWiring();
};

}  // namespace vantor::application

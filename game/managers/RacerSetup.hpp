#pragma once
// The racer's share of the start-up list: the classes its templates name and the
// managers around the player.
namespace vantor::application::managers {

struct RacerSetup {
    static void RegisterTypes();
    static void Initialise();
};

}  // namespace vantor::application::managers

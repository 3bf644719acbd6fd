#pragma once
// The standings' share of the start-up list: the bots, the race order, the race HUD
// and the UI helpers they use.
namespace vantor::application::managers {

struct StandingsSetup {
    static void RegisterTypes();
    static void Initialise();
};

}  // namespace vantor::application::managers

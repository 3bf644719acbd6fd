#pragma once
// Start-up of what follows a race: the keys and the chest room, the lucky box, the
// finish screen, the rewards owed to the player, and the route from the race to them.
namespace vantor::application::managers {

class ProgressionSetup {
public:
    static void RegisterTypes();
    // After the counters: the rewards owed are paid once the balance is loaded.
    static void Initialise();
};

}  // namespace vantor::application::managers

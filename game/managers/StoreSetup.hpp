#pragma once
// The economy's share of the start-up list: the items and their icon renderers, the
// coin counter with its flying coins, and the store screen and scene.
namespace vantor::application::managers {

struct StoreSetup {
    static void RegisterTypes();
    static void Initialise();
};

}  // namespace vantor::application::managers

#pragma once
// The classes of the settings panel, the rate popup and the quit screen.
namespace vantor::application::managers {

class PanelsSetup {
public:
    static void RegisterTypes();
};

}  // namespace vantor::application::managers

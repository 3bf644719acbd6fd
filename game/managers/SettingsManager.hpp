#pragma once
// Typed access to the game's settings assets, found by the framework's settings
// registry. The sound, music and store records join here with the code that reads them.
#include "framework/managers/SettingsManager.hpp"
#include "game/settings/Application.hpp"
#include "game/settings/Music.hpp"
#include "game/settings/Sound.hpp"
#include "game/settings/Store.hpp"

namespace vantor::application::managers {

class SettingsManager {
public:
    static settings::Application& application() {
        return framework::SettingsManager::GetSettings<settings::Application>();
    }
    static settings::Sound& sound() { return framework::SettingsManager::GetSettings<settings::Sound>(); }
    static settings::Music& music() { return framework::SettingsManager::GetSettings<settings::Music>(); }
    // The store's item looks (pole models, racer skins) and their renderer.
    static settings::Store& store() { return framework::SettingsManager::GetSettings<settings::Store>(); }
};

}  // namespace vantor::application::managers

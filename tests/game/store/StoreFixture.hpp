#pragma once
// The store tests' shared set-up: the real settings and item list, the save in a scratch
// folder that each test empties, and a restart that reads the save back from disk.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/io/Preferences.hpp"
#include "framework/managers/SettingsManager.hpp"
#include "framework/managers/StorageManager.hpp"
#include "game/managers/CounterManager.hpp"
#include "game/managers/ItemsManager.hpp"
#include "game/settings/Application.hpp"
#include "game/settings/Store.hpp"
#include "game/settings/Music.hpp"
#include "game/settings/Sound.hpp"

namespace store_test {

namespace fs = std::filesystem;

inline fs::path DataFolder() { return fs::temp_directory_path() / ("leapline-store-" + std::to_string(::getpid())); }

inline void InitialiseSettingsOnce() {
    static bool done = false;
    if (done) return;
    done = true;
    using namespace vantor;
    framework::SettingsManager::RegisterType<application::settings::Application>(
        application::settings::Application::className);
    framework::SettingsManager::RegisterType<application::settings::Store>(application::settings::Store::className);
    framework::SettingsManager::RegisterType<application::settings::Sound>(application::settings::Sound::className);
    framework::SettingsManager::RegisterType<application::settings::Music>(application::settings::Music::className);
    framework::SettingsManager::Initialise();
}

// Starts the game's items as a new run would: from what the save folder holds now.
inline void Restart() {
    engine::Preferences::SetDataFolder(DataFolder());
    vantor::application::managers::ItemsManager::Load();
}

class ItemsTest : public ::testing::Test {
protected:
    void SetUp() override {
        InitialiseSettingsOnce();
        fs::remove_all(DataFolder());
        engine::Preferences::SetDataFolder(DataFolder());
        vantor::application::managers::CounterManager::values.currency = 0;
        Restart();
    }
    void TearDown() override { fs::remove_all(DataFolder()); }
};

}  // namespace store_test

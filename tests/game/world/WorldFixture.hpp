#pragma once
// One world for the whole test program: the real assets, the course's classes and
// templates, the pools and the level managers, subscribed once (their subscriptions are
// static and would double on a second start-up). The store lives in a scratch folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <unistd.h>

#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/io/ComponentRegistry.hpp"
#include "engine/io/LayerSettings.hpp"
#include "engine/io/Preferences.hpp"
#include "engine/io/Resources.hpp"
#include "engine/io/Templates.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/SphereCollider.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/MeshFilter.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/tween/TweenManager.hpp"
#include "framework/managers/PoolsManager.hpp"
#include "framework/managers/SettingsManager.hpp"
#include "framework/managers/StorageManager.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "game/Events.hpp"
#include "game/entities/effects/ScalableChild.hpp"
#include "game/generation/StickSpawnTrigger.hpp"
#include "game/generation/pickups/Plank.hpp"
#include "framework/managers/NodeTypes.hpp"
#include "game/generation/WorldTypes.hpp"
#include "game/generation/obstacles/HazardTypes.hpp"
#include "game/generation/pickups/Boards.hpp"
#include "game/generation/pickups/Key.hpp"
#include "game/managers/ColorSchemeManager.hpp"
#include "game/managers/CounterManager.hpp"
#include "game/managers/DataManager.hpp"
#include "game/managers/DifficultyManager.hpp"
#include "game/managers/ElementsManager.hpp"
#include "game/managers/GenerationManager.hpp"
#include "game/managers/LevelsManager.hpp"
#include "game/managers/LocationsManager.hpp"
#include "game/managers/RacerSetup.hpp"
#include "game/managers/TimeManager.hpp"
#include "game/settings/Application.hpp"
#include "game/settings/Store.hpp"
#include "game/settings/Music.hpp"
#include "game/settings/Sound.hpp"

namespace world_test {

inline engine::World& SharedWorld() {
    // Kept to the end of the process on purpose: pools, templates and events hold its
    // objects, and static destruction has no order between them.
    static engine::World* world = nullptr;
    if (world) return *world;
    namespace fs = std::filesystem;
    fs::path data = fs::temp_directory_path() / ("leapline-world-" + std::to_string(::getpid()));
    fs::remove_all(data);
    engine::Preferences::SetDataFolder(data);
    engine::LayerSettings::Load();
    world = new engine::World();
    using namespace vantor;
    engine::ComponentRegistry::Register<engine::MeshFilter>("MeshFilter");
    engine::ComponentRegistry::Register<engine::MeshRenderer>("MeshRenderer");
    engine::ComponentRegistry::Register<engine::BoxCollider>("BoxCollider");
    application::generation::RegisterWorldTypes();
    // Every level's opening straight holds the course key (which removes itself on the
    // levels that give none).
    engine::ComponentRegistry::Register<engine::SphereCollider>("SphereCollider");
    engine::ComponentRegistry::Register<engine::ParticleSystem>("ParticleSystem");
    engine::ComponentRegistry::Register<engine::Light>("Light");
    framework::NodeTypes::Register<framework::Node>("Vantor.Framework.Node");
    framework::NodeTypes::Register<application::generation::Key>("Vantor.Application.Generation.Key");
    // The plank between blocks: its bar, boards, ghost and the poles on its run-up.
    engine::ComponentRegistry::Register<engine::Rigidbody>("Rigidbody");
    framework::NodeTypes::Register<application::generation::Plank>("Vantor.Application.Generation.Plank");
    framework::NodeTypes::Register<application::generation::PlankBar>("Vantor.Application.Generation.PlankBar");
    framework::NodeTypes::Register<application::generation::PlankBoard>("Vantor.Application.Generation.PlankBoard");
    framework::NodeTypes::Register<application::entities::ScalableChild>("Vantor.Application.Entities.ScalableChild");
    framework::NodeTypes::Register<application::generation::StickSpawnTrigger>(
        "Vantor.Application.Generation.StickSpawnTrigger");
    // The first level's start holds the lesson's marker.
    framework::NodeTypes::Register<application::generation::TutorialTrigger>(
        "Vantor.Application.Generation.TutorialTrigger");
    application::generation::UseResourceRootsForMeshesAndMaterials();
    framework::SettingsManager::RegisterType<application::settings::Application>(
        application::settings::Application::className);
    framework::SettingsManager::RegisterType<application::settings::Store>(application::settings::Store::className);
    framework::SettingsManager::RegisterType<application::settings::Sound>(application::settings::Sound::className);
    framework::SettingsManager::RegisterType<application::settings::Music>(application::settings::Music::className);
    framework::SettingsManager::Initialise();
    framework::PoolsManager::Initialise();
    // Every element class a block names must be known when the levels load; these tests
    // lay out no hazard, so the hazards get no pools (their templates need the renderers).
    application::generation::RegisterHazardTypes();
    application::managers::RacerSetup::RegisterTypes();
    using namespace application::managers;
    CounterManager::Initialise();
    DataManager::Initialise();
    ElementsManager::Initialise();
    LevelsManager::Initialise();
    LocationsManager::Initialise();
    ColorSchemeManager::Initialise();
    GenerationManager::Initialise();
    DifficultyManager::Initialise();
    TimeManager::Initialise();
    // What ApplicationStarted does: the stored location's meshes and fog.
    LocationsManager::LoadMeshes();
    return *world;
}

inline vantor::application::settings::Application& AppSettings() {
    return vantor::framework::SettingsManager::GetSettings<vantor::application::settings::Application>();
}

// Steps the tweens as a frame would.
inline void StepTweens(float dt, int frames = 1) {
    for (int i = 0; i < frames; ++i) {
        engine::Time::BeginFrame(dt);
        engine::TweenManager::Instance().Update(engine::Time::deltaTime(), engine::Time::unscaledDeltaTime());
    }
}

}  // namespace world_test

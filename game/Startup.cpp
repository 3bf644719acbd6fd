/*
 * Brings the game up in one fixed sequence: types are registered, the framework managers start,
 * the game managers start on top of them, the hooks between managers are checked, the templates
 * are validated and the director is created last. Run drives the whole sequence. The steps return
 * nothing to one another; what they share is the static state of the managers, so the order of the
 * calls is the only thing that keeps a dependency satisfied. An exception from a step leaves Run
 * before the director exists.
 */
#include "game/Startup.hpp"

#include <stdexcept>
#include <string>
#include <utility>

#include "engine/anim/Animator.hpp"
#include "engine/audio/AudioListener.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/io/ComponentRegistry.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/CapsuleCollider.hpp"
#include "engine/physics/MeshCollider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/SphereCollider.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/LineRenderer.hpp"
#include "engine/render/MeshFilter.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/SkinnedMeshRenderer.hpp"
#include "engine/render/TrailRenderer.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RawImage.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/SkeletonGraphic.hpp"
#include "engine/ui/Text.hpp"
#include "framework/entities/AudioNode.hpp"
#include "framework/entities/SkeletonNode.hpp"
#include "framework/entities/Button.hpp"
#include "framework/entities/Text.hpp"
#include "framework/events/Director.hpp"
#include "framework/managers/NodeTypes.hpp"
#include "framework/managers/PerformanceManager.hpp"
#include "framework/managers/CanvasManager.hpp"
#include "engine/io/Templates.hpp"
#include "framework/managers/EngineComponents.hpp"
#include "framework/managers/LoadingManager.hpp"
#include "framework/managers/PoolsManager.hpp"
#include "framework/managers/ScenesManager.hpp"
#include "framework/managers/SettingsManager.hpp"
#include "framework/managers/TweensManager.hpp"
#include "framework/services/Ad.hpp"
#include "framework/services/Analytics.hpp"
#include "framework/services/Banner.hpp"
#include "framework/services/ErrorReports.hpp"
#include "framework/services/Dialog.hpp"
#include "framework/services/Gyroscope.hpp"
#include "framework/services/Internet.hpp"
#include "framework/services/publisher/LocalPublisher.hpp"
#include "framework/services/PresentManager.hpp"
#include "framework/services/Purchases.hpp"
#include "framework/services/RewardsManager.hpp"
#include "framework/services/Services.hpp"
#include "framework/services/Share.hpp"
#include "framework/services/Switches.hpp"
#include "framework/services/native/Toast.hpp"
#include "game/entities/effects/DeathEffects.hpp"
#include "game/generation/WorldTypes.hpp"
#include "game/generation/obstacles/HazardTypes.hpp"
#include "game/generation/pickups/Ring.hpp"
#include "game/managers/AdManager.hpp"
#include "game/entities/ui/DailyGiftButton.hpp"
#include "game/managers/AnalyticsManager.hpp"
#include "game/popups/DailyRewards.hpp"
#include "game/managers/ColorSchemeManager.hpp"
#include "game/managers/CounterManager.hpp"
#include "game/managers/DataManager.hpp"
#include "game/managers/DifficultyManager.hpp"
#include "game/managers/ElementsManager.hpp"
#include "game/entities/characters/RaceContext.hpp"
#include "game/generation/obstacles/RacerLookup.hpp"
#include "game/managers/CharactersManager.hpp"
#include "game/managers/GenerationManager.hpp"
#include "game/managers/InputManager.hpp"
#include "game/managers/LevelsManager.hpp"
#include "game/managers/LocationsManager.hpp"
#include "game/managers/MusicManager.hpp"
#include "game/managers/SettingsManager.hpp"
#include "game/managers/ShaderManager.hpp"
#include "game/managers/SoundManager.hpp"
#include "game/managers/TimeManager.hpp"
#include "game/managers/PanelsSetup.hpp"
#include "game/managers/TutorialManager.hpp"
#include "game/managers/VibrationManager.hpp"
#include "game/managers/PicturesManager.hpp"
#include "game/managers/ProgressionSetup.hpp"
#include "game/managers/RacerSetup.hpp"
#include "game/managers/StandingsSetup.hpp"
#include "game/managers/SceneManager.hpp"
#include "game/managers/StatesManager.hpp"
#include "game/managers/StoreSetup.hpp"
#include "game/settings/Application.hpp"
#include "game/settings/Music.hpp"
#include "game/settings/Sound.hpp"
#include "game/settings/Store.hpp"

namespace vantor::application {

namespace {

// Every class that templates, block data and settings assets may name.
void RegisterTypes() {
    // This step takes no world and initialises no manager, which is what lets
    // Startup::RegisterTypes offer it on its own.
    framework::RegisterEngineComponents();
    using framework::NodeTypes;
    // Node types are registered by class alone, with no name passed in, unlike the settings types
    // below.
    NodeTypes::Register<framework::Node>();
    NodeTypes::Register<framework::Button>();
    NodeTypes::Register<framework::Text>();
    NodeTypes::Register<framework::Camera>();
    NodeTypes::Register<framework::Canvas>();
    NodeTypes::Register<framework::Sound>();
    NodeTypes::Register<framework::SoundSpatial>();
    NodeTypes::Register<framework::Music>();
    NodeTypes::Register<framework::SkeletonNode>();
    // Settings types are registered under the className each one declares, so the string and the
    // type cannot drift apart in this list.
    framework::SettingsManager::RegisterType<settings::Application>(settings::Application::className);
    framework::SettingsManager::RegisterType<settings::Store>(settings::Store::className);
    framework::SettingsManager::RegisterType<settings::Sound>(settings::Sound::className);
    framework::SettingsManager::RegisterType<settings::Music>(settings::Music::className);
    framework::services::LocalPublisher::RegisterTypes();
    framework::services::Toast::RegisterTypes();
    NodeTypes::Register<popups::DailyRewards>();
    NodeTypes::Register<popups::DailyRewardDay>();
    NodeTypes::Register<entities::DailyGiftButton>();
    NodeTypes::Register<framework::services::Dialog>();
    generation::RegisterWorldTypes();
    generation::RegisterHazardTypes();
    // Registration and initialisation are separate steps for these classes: RacerSetup,
    // StandingsSetup, StoreSetup, ProgressionSetup and TutorialManager appear here and again in
    // InitialiseGameManagers. A new class that needs both has to be added in both places.
    managers::RacerSetup::RegisterTypes();
    managers::StandingsSetup::RegisterTypes();
    managers::StoreSetup::RegisterTypes();
    managers::ProgressionSetup::RegisterTypes();
    managers::PanelsSetup::RegisterTypes();
    managers::TutorialManager::RegisterTypes();
}

// No call here returns a status that is looked at, so a manager that has to stop start-up must
// throw.
void InitialiseFrameworkManagers(engine::World& world) {
    // Run has registered the settings classes by now, so they are known when the settings start.
    framework::SettingsManager::Initialise();
    framework::PerformanceManager::Initialise();
    // The only manager in either list that is handed the world.
    framework::TweensManager::Initialise(world);
    framework::LoadingManager::Initialise();
    // The pools' start copies are made while the preload bar runs.
    framework::PoolsManager::Initialise(/*startCopiesInSteps=*/true);
    // Sound and Music are services here. framework::Sound and framework::Music are node types,
    // settings::Sound and settings::Music are settings, and managers::SoundManager and
    // managers::MusicManager close the game's list.
    framework::services::Sound::Initialise();
    framework::services::Music::Initialise();
    framework::services::Vibration::Initialise();
    framework::services::AudioManager::Initialise();
    // A new service facade belongs in this run of calls, above the RuntimeInitialize pair: started
    // later, its defaults could overwrite what a package has installed.
    framework::services::Ad::Initialise();
    framework::services::Banner::Initialise();
    framework::services::Analytics::Initialise();
    framework::services::ErrorReports::Initialise();
    framework::services::Purchases::Initialise();
    framework::services::Services::Initialise();
    framework::services::Share::Initialise();
    framework::services::RewardsManager::Initialise();
    framework::services::PresentManager::Initialise();
    framework::services::Internet::Initialise();
    framework::services::Gyroscope::Initialise();
    // Before every game manager: the game's scene set-up needs the canvas.
    framework::ScenesManager::Initialise();
    framework::CanvasManager::Initialise();
    // The linked packages, once the facades' own defaults are in place; the publisher
    // finds its cards after the scene set-up has made them.
    framework::services::LocalPublisher::RuntimeInitialize();
    framework::services::NativeDesktop::RuntimeInitialize();
}

// The world parameter is unnamed because no game manager takes it. Managers subscribe as they
// initialise, so the order of these lines is also the order in which their handlers join a shared
// event; moving a line can change behaviour far from here.
void InitialiseGameManagers(engine::World&) {
    // Not framework::ScenesManager, which has already run: this is the game's own class, and its
    // place at the head of this list puts it after the canvas manager.
    managers::SceneManager::Initialise();
    managers::StatesManager::Initialise();
    managers::InputManager::Initialise();
    // The level and its world. Reset-cycle order matters: the counters, the level's
    // data, the elements' return and the level number run first on PreReset, and
    // generation builds the course before the racers are made.
    managers::CounterManager::Initialise();
    managers::DataManager::Initialise();
    managers::ElementsManager::Initialise();
    managers::LevelsManager::Initialise();
    managers::LocationsManager::Initialise();
    managers::ColorSchemeManager::Initialise();
    managers::ShaderManager::Initialise();
    managers::GenerationManager::Initialise();
    {
        // RingManager gets two plain values and so needs no knowledge of the settings class. They
        // are read here, after framework::SettingsManager has been initialised, and the braces
        // keep the short name app out of the rest of the function.
        const auto& app = managers::SettingsManager::application();
        generation::RingManager::Initialise(app.ringStartSpawnOffset, app.blocksNumberWhereRingSpawned);
    }
    managers::DifficultyManager::Initialise();
    managers::TimeManager::Initialise();
    managers::TutorialManager::Initialise();
    managers::RacerSetup::Initialise();
    managers::StandingsSetup::Initialise();
    managers::StoreSetup::Initialise();
    managers::AdManager::Initialise();
    managers::AnalyticsManager::Initialise();
    managers::VibrationManager::Initialise();
    managers::PicturesManager::Initialise();
    managers::ProgressionSetup::Initialise();
    entities::DeathEffects::Initialise();
    // Sound and music come last, so the handlers they add while initialising join behind those of
    // the managers above.
    managers::SoundManager::Initialise();
    managers::MusicManager::Initialise();
}

}  // namespace

// The qualified name matters: a plain RegisterTypes() in this member would find
// Startup::RegisterTypes itself and recurse without end. Qualified, it reaches the function in the
// unnamed namespace.
void Startup::RegisterTypes() { vantor::application::RegisterTypes(); }

// Tests whether each hook is set but calls none of them, so it cannot tell whether a hook answers
// correctly. It has to run after the game managers, as hooks they fill would still be empty before
// that.
void Startup::CheckWiring() {
    using generation::RacerLookup;
    // The bool conversions run while the table is built, so it is a snapshot of this moment. A new
    // hook needs its own row, or leaving it unset goes unnoticed.
    const std::pair<const char*, bool> hooks[] = {
        {"RacerLookup::racerOn", bool(RacerLookup::racerOn)},
        {"RacerLookup::livePoleRacerOf", bool(RacerLookup::livePoleRacerOf)},
        {"RacerLookup::isPlayer", bool(RacerLookup::isPlayer)},
        {"RacerLookup::transformOf", bool(RacerLookup::transformOf)},
        {"RacerLookup::player", bool(RacerLookup::player)},
        {"GenerationManager::leaderPositionZ", bool(managers::GenerationManager::leaderPositionZ)},
        {"GenerationManager::lastPositionZ", bool(managers::GenerationManager::lastPositionZ)},
        {"LevelsManager::playerPositionZ", bool(managers::LevelsManager::playerPositionZ)},
        {"LevelsManager::playerPlace", bool(managers::LevelsManager::playerPlace)},
        {"CharactersManager::playerProvider", bool(managers::CharactersManager::playerProvider)},
        {"RaceContext::levelLength", bool(entities::RaceContext::levelLength)},
    };
    // Rows are tested in table order and the first empty one ends the check. If transformOf and
    // levelLength are both unset, the message names RacerLookup::transformOf, and levelLength is
    // reported only once the first is filled.
    for (const auto& [name, set] : hooks)
        if (!set) throw std::logic_error(std::string("Start-up left ") + name + " unset: the manager that fills it was not initialised");
}

// Nothing is caught here, so a failed check or an invalid template reaches the caller.
void Startup::Run(engine::World& world) {
    // Inside the class this name means Startup::RegisterTypes, which forwards to the list above.
    RegisterTypes();
    InitialiseFrameworkManagers(world);
    InitialiseGameManagers(world);
    CheckWiring();
    // Every class is registered by now: a template naming an unknown one fails here.
    engine::Templates::ValidateAll();
    // Stays last: the director raises the load and start events, and a manager initialised after
    // it could miss them.
    framework::Director::Create();
}

}  // namespace vantor::application

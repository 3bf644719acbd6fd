#include "game/Startup.hpp"

#include "framework/entities/AudioNode.hpp"
#include "framework/entities/Button.hpp"
#include "framework/entities/Text.hpp"
#include "framework/events/Director.hpp"
#include "framework/managers/NodeTypes.hpp"
#include "framework/managers/PerformanceManager.hpp"
#include "framework/managers/PoolsManager.hpp"
#include "framework/managers/SettingsManager.hpp"
#include "framework/managers/TweensManager.hpp"
#include "game/settings/Application.hpp"

namespace vantor::application {

namespace {

// Every class that templates, block data and settings assets may name.
void RegisterTypes() {
    using framework::NodeTypes;
    NodeTypes::Register<framework::Node>("Vantor.Framework.Node");
    NodeTypes::Register<framework::Button>("Vantor.Framework.Button");
    NodeTypes::Register<framework::Text>("Vantor.Framework.Text");
    NodeTypes::Register<framework::Camera>("Vantor.Framework.Camera");
    NodeTypes::Register<framework::Canvas>("Vantor.Framework.Canvas");
    NodeTypes::Register<framework::Sound>("Vantor.Framework.Audio.Sound");
    NodeTypes::Register<framework::SoundSpatial>("Vantor.Framework.Audio.SoundSpatial");
    NodeTypes::Register<framework::Music>("Vantor.Framework.Audio.Music");
    framework::SettingsManager::RegisterType<settings::Application>(settings::Application::className);
}

void InitialiseFrameworkManagers(engine::World& world) {
    framework::SettingsManager::Initialise();
    framework::PerformanceManager::Initialise();
    framework::TweensManager::Initialise(world);
    framework::PoolsManager::Initialise();
}

void InitialiseGameManagers(engine::World&) {}

}  // namespace

void Startup::Run(engine::World& world) {
    RegisterTypes();
    InitialiseFrameworkManagers(world);
    InitialiseGameManagers(world);
    framework::Director::Create();
}

}  // namespace vantor::application

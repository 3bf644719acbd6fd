#include "game/Startup.hpp"

#include "framework/events/Director.hpp"
#include "framework/managers/TweensManager.hpp"

namespace vantor::application {

namespace {

void InitialiseFrameworkManagers(engine::World& world) {
    framework::TweensManager::Initialise(world);
}

void InitialiseGameManagers(engine::World&) {}

}  // namespace

void Startup::Run(engine::World& world) {
    InitialiseFrameworkManagers(world);
    InitialiseGameManagers(world);
    framework::Director::Create();
}

}  // namespace vantor::application

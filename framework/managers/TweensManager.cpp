#include "framework/managers/TweensManager.hpp"

#include "engine/tween/Tween.hpp"
#include "engine/tween/TweenManager.hpp"
#include "framework/events/Events.hpp"

namespace vantor::framework {

void TweensManager::Initialise(engine::World& world) {
    auto& tweens = engine::TweenManager::Instance();
    // Room for a busy screen and a race up front (a course in view runs up to 2,800
    // tweens at once: every spectator and moving obstacle cycles); the pools still grow
    // if a moment needs more.
    tweens.SetCapacity(3000, 500);
    world.AddModule(tweens);
    Events::ApplicationPaused += Function<&TweensManager::OnApplicationPaused>();
    Events::ApplicationResumed += Function<&TweensManager::OnApplicationResumed>();
}

void TweensManager::OnApplicationPaused(bool) { engine::Tweens::PauseAll(); }
void TweensManager::OnApplicationResumed() { engine::Tweens::PlayAll(); }

}  // namespace vantor::framework

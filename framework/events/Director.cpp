/*
 * Passes engine callbacks on to the global events and keeps no state of its own.
 */
#include "framework/events/Director.hpp"

#include "engine/core/World.hpp"
#include "framework/events/Events.hpp"

namespace vantor::framework {

Director& Director::Create() {
    auto& go = engine::World::Current().CreateObject(instanceName);
    return go.AddComponent<Director>();
}

// Handlers must be subscribed before Create, since these two events are raised only here.
void Director::Awake() {
    Events::ApplicationLoaded.Call();
    Events::ApplicationStarted.Call();
}

void Director::Update() { Events::Update.Call(); }
void Director::LateUpdate() { Events::LateUpdate.Call(); }

// Focus and pause changes raise the same two events, so handlers must tolerate a repeated pause or
// resume.
void Director::OnApplicationFocus(bool focused) {
    if (focused) Events::ApplicationResumed.Call();
    else
        Events::ApplicationPaused.Call(false);
}

void Director::OnApplicationPause(bool paused) {
    if (paused) Events::ApplicationPaused.Call(false);
    else
        Events::ApplicationResumed.Call();
}

void Director::OnApplicationQuit() { Events::ApplicationFinished.Call(); }

}  // namespace vantor::framework

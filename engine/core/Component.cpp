/*
 * Turns changes of the enabled flag and the hierarchy into single OnLiveChanged calls, and runs
 * Awake at most once.
 */
#include "engine/core/Component.hpp"

#include "engine/core/GameObject.hpp"

namespace engine {

Transform& Component::transform() const { return gameObject_->transform(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    RefreshLive();
}

void Component::DoAwake() {
    if (awoken_) return;
    awoken_ = true;
    Awake();
}

void Component::RefreshLive() {
    bool live = enabled_ && gameObject_ && gameObject_->activeInHierarchy();
    if (live == live_) return;
    // Stored before the hook runs, so a nested SetEnabled inside it compares against the new
    // state.
    live_ = live;
    OnLiveChanged(live);
}

}  // namespace engine

#include "engine/core/Behaviour.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"

namespace engine {

Behaviour::~Behaviour() {
    // Worlds clear their lists before freeing objects; this only matters for a
    // behaviour that is live when its world goes away mid-frame, which cannot happen.
}

void Behaviour::Update() { overrides_ &= static_cast<uint8_t>(~(1u << HookUpdate)); }
void Behaviour::LateUpdate() { overrides_ &= static_cast<uint8_t>(~(1u << HookLate)); }
void Behaviour::FixedUpdate() { overrides_ &= static_cast<uint8_t>(~(1u << HookFixed)); }

void Behaviour::OnLiveChanged(bool live) {
    World& w = gameObject().world();
    if (live) {
        OnEnable();
        // OnEnable may have switched the object off again.
        if (isActiveAndEnabled()) w.OnBehaviourLive(*this, true);
    } else {
        w.OnBehaviourLive(*this, false);
        OnDisable();
    }
}

}  // namespace engine

#include "engine/anim/AnimatorSystem.hpp"

#include <vector>

#include "engine/anim/Animator.hpp"
#include "engine/core/Time.hpp"

namespace engine {
namespace {
std::vector<Animator*>& Live() {
    // Made with room for a race's animators: a new peak mid-race takes nothing.
    static std::vector<Animator*> live = [] {
        std::vector<Animator*> list;
        list.reserve(256);
        return list;
    }();
    return live;
}
}  // namespace

void AnimatorSystem::Add(Animator& a) {
    if (a.systemSlot_ >= 0) return;
    a.systemSlot_ = static_cast<int>(Live().size());
    Live().push_back(&a);
}

void AnimatorSystem::Remove(Animator& a) {
    if (a.systemSlot_ < 0) return;
    auto& live = Live();
    Animator* last = live.back();
    live[a.systemSlot_] = last;
    last->systemSlot_ = a.systemSlot_;
    live.pop_back();
    a.systemSlot_ = -1;
}

size_t AnimatorSystem::liveCount() { return Live().size(); }

void AnimatorSystem::OnUpdate() {
    float scaled = Time::deltaTime(), unscaled = Time::unscaledDeltaTime();
    auto& live = Live();
    // Index loop: an animator's object is never freed mid-frame, but the list may be
    // reordered if something deactivates an object while we walk.
    for (size_t i = 0; i < live.size(); ++i) {
        Animator* a = live[i];
        a->Update(a->updateMode() == Animator::UpdateMode::UnscaledTime ? unscaled : scaled);
    }
}

}  // namespace engine

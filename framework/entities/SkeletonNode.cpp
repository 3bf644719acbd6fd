/*
 * Drives a SkeletonGraphic from the node's own Update and routes its track callbacks to two
 * virtual handlers, one raising the global event and one running completeAction. That action is a
 * single slot shared by all tracks, so each start or queue call replaces it, even with an empty
 * one.
 */
#include "framework/entities/SkeletonNode.hpp"

#include "engine/core/Time.hpp"
#include "engine/ui/SkeletonGraphic.hpp"
#include "framework/events/Events.hpp"

namespace vantor::framework {

engine::SkeletonGraphic* SkeletonNode::graphic() const { return GetComponent<engine::SkeletonGraphic>(); }

void SkeletonNode::Awake() {
    if (!isCreated() && disableOnStart) {
        Destroy(false);
        return;
    }
    // Clears the created flag first, since Create returns at once on a created node and would skip
    // OnCreate. Passing false keeps OnDestroy from running.
    Destroy(false);
    Create(true);
}

void SkeletonNode::Attach(engine::TrackEntry* entry, bool withCompletion) {
    if (!entry) return;
    // The callbacks hold a bare this, so the node must outlive the track entry.
    entry->onEvent = [this](engine::TrackEntry& e, const engine::SkeletonEvent& ev) { OnSkeletonEvent(e, ev); };
    if (withCompletion) entry->onComplete = [this](engine::TrackEntry& e) { OnSkeletonComplete(e); };
}

void SkeletonNode::StartAnimation(int index, std::string_view name, bool loop, Action action) {
    completeAction = std::move(action);
    auto* g = graphic();
    if (!g) return;
    g->Advance(0);
    if (!g->state()) return;
    // The completion callback is attached only when there is an action, so an override of
    // OnSkeletonComplete is not reached without one. The member is tested because action has
    // already been moved from.
    Attach(g->state()->SetAnimation(index, name, loop), static_cast<bool>(completeAction));
}

void SkeletonNode::AddAnimation(int index, std::string_view name, bool loop, Action action) {
    completeAction = std::move(action);
    auto* g = graphic();
    if (!g) return;
    g->Advance(0);
    if (!g->state()) return;
    Attach(g->state()->AddAnimation(index, name, loop, 0), static_cast<bool>(completeAction));
}

void SkeletonNode::StopAnimation(int index) {
    if (auto* g = graphic(); g && g->state()) g->state()->ClearTrack(index);
}

void SkeletonNode::StopAnimations() {
    if (auto* g = graphic(); g && g->state()) g->state()->ClearTracks();
}

void SkeletonNode::PauseAnimations() {
    auto* g = graphic();
    if (!g || !g->state()) return;
    // Touches only the entry now playing on each track; empty tracks are skipped.
    for (int i = 0; i < g->state()->trackCount(); ++i)
        if (auto* e = g->state()->GetCurrent(i)) e->timeScale = 0;
}

void SkeletonNode::ResumeAnimations() {
    auto* g = graphic();
    if (!g || !g->state()) return;
    // Speed returns to 1, not to whatever it was before the pause.
    for (int i = 0; i < g->state()->trackCount(); ++i)
        if (auto* e = g->state()->GetCurrent(i)) e->timeScale = 1;
}

void SkeletonNode::Reset() {
    // Tracks are cleared first, or the next Advance would pose the skeleton again.
    StopAnimations();
    if (auto* g = graphic(); g && g->skeleton()) {
        g->skeleton()->SetToSetupPose();
        g->skeleton()->UpdateWorldTransform();
    }
}

void SkeletonNode::SetSkin(std::string_view name) {
    if (auto* g = graphic(); g && g->skeleton()) {
        g->skeleton()->SetSkin(name);
        // Slots go back to their setup attachments so that they are taken from the new skin.
        g->skeleton()->SetSlotsToSetupPose();
    }
}

void SkeletonNode::OnSkeletonEvent(engine::TrackEntry&, const engine::SkeletonEvent& e) {
    Events::SkeletonEvent.Call(std::string(e.text));
}

void SkeletonNode::OnSkeletonComplete(engine::TrackEntry&) {
    if (completeAction) completeAction();
}

void SkeletonNode::Update() {
    if (auto* g = graphic()) g->Advance(g->unscaledTime ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime());
}

}  // namespace vantor::framework

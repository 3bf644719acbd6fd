/*
 * Owns the scene's objects and drives their behaviours and the modules through each frame. A
 * behaviour going live waits in pendingStart_ until RunStarts has called its Start, and only then
 * enters the hook lists that Walk runs through. Behaviours store their own index in each list, so
 * removal just nulls the entry and Walk closes the gaps afterwards. Advance sets the frame time
 * before any phase runs, because the phases read it from Time.
 */
#include "engine/core/World.hpp"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Time.hpp"

namespace engine {
namespace {
World* g_current = nullptr;
}

// Remembers the world that was current, so the destructor can bring it back.
World::World() : previous_(g_current) { g_current = this; }

World::~World() {
    // Behaviours never outlive their world; forget them before the objects go.
    for (auto& list : hooks_) {
        for (Behaviour* b : list)
            if (b) std::fill(std::begin(b->slots_), std::end(b->slots_), -1);
        list.clear();
    }
    for (Behaviour* b : pendingStart_)
        if (b) b->startSlot_ = -1;
    pendingStart_.clear();
    // The objects go while this world is still the current one, so code that calls Current()
    // during their destruction still gets it if no newer world took over.
    objects_.clear();
    if (g_current == this) g_current = previous_;
}

World& World::Current() {
    if (!g_current) throw std::logic_error("no world exists: create an engine::World first");
    return *g_current;
}

bool World::HasCurrent() { return g_current != nullptr; }

// The object lives behind a unique_ptr, so the returned reference stays valid when the list grows.
// It is attached with its local values kept, which puts a new object at its parent's origin.
GameObject& World::CreateObject(std::string name, Transform* parent, bool active) {
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name), nextId_++));
    GameObject& go = *objects_.back();
    // Set before attaching, because SetParent already refreshes the active state.
    if (!active) go.activeSelf_ = false;
    go.activeInHierarchy_ = false;
    if (parent) go.transform_.SetParent(parent, false);
    go.RefreshActive();
    return go;
}

// Two passes, so a root object wins over a deeper one of the same name even if the deeper one
// comes first in the list.
GameObject* World::Find(std::string_view name) const {
    for (auto& o : objects_)
        if (!o->transform().parent() && o->name() == name) return o.get();
    for (auto& o : objects_)
        if (o->name() == name) return o.get();
    return nullptr;
}

void World::AddModule(Module& module) {
    if (std::find(modules_.begin(), modules_.end(), &module) != modules_.end()) return;
    modules_.push_back(&module);
    // Stable, so modules with equal Order() run in the order they were added.
    std::stable_sort(modules_.begin(), modules_.end(),
                     [](Module* a, Module* b) { return a->Order() < b->Order(); });
}

void World::RemoveModule(Module& module) {
    modules_.erase(std::remove(modules_.begin(), modules_.end(), &module), modules_.end());
}

void World::OnBehaviourLive(Behaviour& b, bool live) {
    if (live) {
        if (!b.started_) {
            if (b.startSlot_ < 0) {
                b.startSlot_ = static_cast<int>(pendingStart_.size());
                pendingStart_.push_back(&b);
            }
            // Hooks are left out until RunStarts has called Start, so no Update comes before it.
            return;
        }
        for (int h = 0; h < Behaviour::HookCount; ++h)
            if (b.overrides_ & (1u << h)) Register(b, h);
    } else {
        if (b.startSlot_ >= 0) {
            pendingStart_[static_cast<size_t>(b.startSlot_)] = nullptr;
            b.startSlot_ = -1;
        }
        for (int h = 0; h < Behaviour::HookCount; ++h) Unregister(b, h);
    }
}

void World::Register(Behaviour& b, int hook) {
    if (b.slots_[hook] >= 0) return;
    b.slots_[hook] = static_cast<int>(hooks_[hook].size());
    hooks_[hook].push_back(&b);
}

void World::Unregister(Behaviour& b, int hook) {
    int slot = b.slots_[hook];
    if (slot < 0) return;
    // Nulled, not erased: erasing would shift the entries behind it, making their stored slots
    // wrong and upsetting a walk in progress.
    hooks_[hook][static_cast<size_t>(slot)] = nullptr;
    b.slots_[hook] = -1;
    hookDirty_[hook] = true;
}

void World::Walk(int hook) {
    auto& list = hooks_[hook];
    // Behaviours enabled during the walk are appended and run from the next frame.
    size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = list[i];
        if (!b) continue;
        uint8_t bit = static_cast<uint8_t>(1u << hook);
        if (hook == Behaviour::HookUpdate) b->Update();
        else if (hook == Behaviour::HookLate)
            b->LateUpdate();
        else
            b->FixedUpdate();
        // A behaviour whose override bit is no longer set after the call leaves this list and is
        // not called here again.
        if (!(b->overrides_ & bit)) Unregister(*b, hook);
    }
    // Closes the gaps in order and renumbers the slots: [A, null, B] becomes [A, B], with B's slot
    // going from 2 to 1.
    if (hookDirty_[hook]) {
        size_t w = 0;
        for (size_t i = 0; i < list.size(); ++i) {
            if (!list[i]) continue;
            list[i]->slots_[hook] = static_cast<int>(w);
            list[w++] = list[i];
        }
        list.resize(w);
        hookDirty_[hook] = false;
    }
}

size_t World::CountLive(int hook) const {
    size_t n = 0;
    for (Behaviour* b : hooks_[hook])
        if (b) ++n;
    return n;
}

void World::RunStarts() {
    // Start may enable further behaviours; they start in the same pass.
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        Behaviour* b = pendingStart_[i];
        if (!b) continue;
        pendingStart_[i] = nullptr;
        b->startSlot_ = -1;
        // Set before Start, so a behaviour that is switched off and on inside it registers its
        // hooks directly instead of queuing for a second Start.
        b->started_ = true;
        b->Start();
        // Start may have disabled it; its hooks are then registered when it goes live again.
        if (b->isActiveAndEnabled())
            for (int h = 0; h < Behaviour::HookCount; ++h)
                if (b->overrides_ & (1u << h)) Register(*b, h);
    }
    pendingStart_.clear();
}

// Step and frame time both carry the time scale, so slow motion keeps the number of steps per real
// second. A frame of 0.05 s at a step of 1/60 s runs three; a remainder waits for the next frame.
void World::RunFixedSteps() {
    fixedStepsLastFrame_ = 0;
    float step = Time::fixedDeltaTime();
    if (step <= 0) return;  // time stopped: nothing moves
    fixedAccumulator_ += Time::deltaTime();
    // Never fall into a spiral of death: at most a few steps per frame.
    constexpr int maxSteps = 8;
    // The small tolerance lets a step run when rounding leaves the accumulator just short of it.
    while (fixedAccumulator_ >= step * 0.9999f && fixedStepsLastFrame_ < maxSteps) {
        fixedAccumulator_ -= step;
        Time::BeginFixedStep();
        RunStarts();
        Walk(Behaviour::HookFixed);
        for (Module* m : modules_) m->OnFixedStep();
        Time::EndFixedStep();
        ++fixedStepsLastFrame_;
    }
    // Drops the backlog after a long frame: 1/3 s at 1/60 s asks for 20 steps, 8 run, and of the
    // other 12 one is kept.
    if (fixedStepsLastFrame_ == maxSteps) fixedAccumulator_ = std::min(fixedAccumulator_, step);
}

void World::RunUpdate() {
    // Catches behaviours enabled during the last fixed step.
    RunStarts();
    Walk(Behaviour::HookUpdate);
    for (Module* m : modules_) m->OnUpdate();
}

// Runs no starts, so a behaviour created in Update gets its first LateUpdate in the next frame.
void World::RunLateUpdate() {
    Walk(Behaviour::HookLate);
    for (Module* m : modules_) m->OnLateUpdate();
}

void World::RunRender() {
    for (Module* m : modules_) m->OnRender();
}

void World::Frame(float unscaledSeconds) {
    Advance(unscaledSeconds);
    RunRender();
}

void World::Advance(float unscaledSeconds) {
    Time::BeginFrame(unscaledSeconds);
    RunStarts();
    RunFixedSteps();
    RunUpdate();
    RunLateUpdate();
}

template <typename F>
static void ForEachLiveBehaviour(const std::vector<std::unique_ptr<GameObject>>& objects, F f) {
    // Indexed with the size read anew, so objects created by a callback are visited too. A
    // behaviour still waiting for its Start also gets the call.
    for (size_t i = 0; i < objects.size(); ++i)
        for (auto& c : objects[i]->components())
            if (auto* b = CastComponent<Behaviour>(c.get()); b && b->isActiveAndEnabled()) f(*b);
}

void World::SendFocus(bool focused) {
    for (Module* m : modules_) m->OnFocus(focused);
    ForEachLiveBehaviour(objects_, [&](Behaviour& b) { b.OnApplicationFocus(focused); });
}

void World::SendQuit() {
    for (Module* m : modules_) m->OnQuit();
    ForEachLiveBehaviour(objects_, [](Behaviour& b) { b.OnApplicationQuit(); });
}

void World::SendPause(bool paused) {
    for (Module* m : modules_) m->OnPause(paused);
    ForEachLiveBehaviour(objects_, [&](Behaviour& b) { b.OnApplicationPause(paused); });
}

}  // namespace engine

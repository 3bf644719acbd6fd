#pragma once
// Private to engine/render: every live renderer, camera and light, kept in flat lists
// so the frame walks arrays instead of the scene. Components enter and leave in
// OnLiveChanged; removal swaps the last one into the hole.
#ifndef LEAPLINE_ENGINE_RENDER_PRIVATE
#error "engine/render/private/ is for engine/render only: include its public headers instead"
#endif
#include <vector>

namespace engine {

class Renderer;
class Camera;
class Light;

template <typename T>
class LiveList {
public:
    void Add(T* item, int& slot) {
        if (slot >= 0) return;
        slot = static_cast<int>(items_.size());
        items_.push_back(item);
        slots_.push_back(&slot);
    }
    void Remove(int& slot) {
        if (slot < 0) return;
        size_t i = static_cast<size_t>(slot);
        items_[i] = items_.back();
        slots_[i] = slots_.back();
        *slots_[i] = static_cast<int>(i);
        items_.pop_back();
        slots_.pop_back();
        slot = -1;
    }
    const std::vector<T*>& items() const { return items_; }
    void Reserve(size_t count) {
        items_.reserve(count);
        slots_.reserve(count);
    }

private:
    std::vector<T*> items_;
    std::vector<int*> slots_;
};

class RenderRegistry {
public:
    // Room for well over a race's live components (about 600 renderers, 70 simulated),
    // so a new peak mid-race takes nothing from the heap.
    RenderRegistry() {
        renderers.Reserve(2048);
        simulated.Reserve(256);
        cameras.Reserve(16);
        lights.Reserve(16);
    }
    static RenderRegistry& Get();
    LiveList<Renderer> renderers;
    LiveList<Renderer> simulated;
    LiveList<Camera> cameras;
    LiveList<Light> lights;

    static void Enter(Renderer& r);
    static void Leave(Renderer& r);
};

}  // namespace engine

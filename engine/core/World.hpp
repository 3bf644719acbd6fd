#pragma once
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Module.hpp"

namespace engine {

class Behaviour;

// The scene: every object, the behaviours walked each frame and the engine modules,
// stepped in one fixed order:
//   fixed steps (FixedUpdate, modules' fixed step: physics and contacts), as many as
//   the scaled time asks -> Start of new behaviours -> Update -> modules' update
//   (tweens, then animators) -> LateUpdate -> modules' late update -> render.
class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world new objects go into (the last one made that is still alive).
    static World& Current();
    static bool HasCurrent();

    GameObject& CreateObject(std::string name, Transform* parent = nullptr, bool active = true);
    size_t objectCount() const { return objects_.size(); }
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    // First root object (or any object when deep) with that name.
    GameObject* Find(std::string_view name) const;

    // Modules are owned by whoever made them and must outlive the world's frames.
    void AddModule(Module& module);
    void RemoveModule(Module& module);
    template <typename T>
    T* GetModule() const {
        for (auto* m : modules_)
            if (auto* t = dynamic_cast<T*>(m)) return t;
        return nullptr;
    }

    // One whole frame of `unscaledSeconds` (without input and present, which the
    // platform runner does around it): Advance, then RunRender.
    void Frame(float unscaledSeconds);
    // The frame's logic: time, starts, fixed steps, update and late update.
    void Advance(float unscaledSeconds);
    // The phases, for runners and tests that need them separately.
    void RunFixedSteps();
    void RunStarts();
    void RunUpdate();
    void RunLateUpdate();
    void RunRender();

    void SendFocus(bool focused);
    void SendPause(bool paused);
    void SendQuit();

    // Counts for benchmarks and tests.
    size_t updateCount() const { return CountLive(0); }
    size_t fixedUpdateCount() const { return CountLive(2); }
    int fixedStepsLastFrame() const { return fixedStepsLastFrame_; }

private:
    friend class Behaviour;
    void OnBehaviourLive(Behaviour& b, bool live);
    void Register(Behaviour& b, int hook);
    void Unregister(Behaviour& b, int hook);
    void Walk(int hook);
    size_t CountLive(int hook) const;

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Module*> modules_;
    std::vector<Behaviour*> hooks_[3];
    bool hookDirty_[3] = {false, false, false};
    std::vector<Behaviour*> pendingStart_;
    float fixedAccumulator_ = 0;
    int fixedStepsLastFrame_ = 0;
    uint32_t nextId_ = 1;
    World* previous_ = nullptr;
};

}  // namespace engine

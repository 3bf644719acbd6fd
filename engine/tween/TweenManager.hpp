#pragma once
// Owns every tween, pools them and steps them after the behaviours' update: scaled
// tweens by Time::deltaTime, unscaled ones by Time::unscaledDeltaTime. Pools grow as
// needed and never shrink, so a steady-state update allocates nothing.
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/Module.hpp"
#include "engine/tween/Tween.hpp"

namespace engine {

class TweenManager final : public Module {
public:
    static TweenManager& Instance();
    // Out of line: TweenNode is complete only in Tween.cpp.
    ~TweenManager() override;

    int Order() const override { return 0; }
    void OnUpdate() override;

    // Steps every live root tween; for tests and the headless loop.
    void Update(float scaledDelta, float unscaledDelta);
    // Pre-sizes the pools.
    void SetCapacity(size_t tweens, size_t sequences);
    // Kills everything at once without callbacks (tests, shutdown).
    void Clear();
    size_t activeCount() const;
    size_t pooledCount() const { return all_.size(); }
    float timeScale = 1.0f;

    // Internal, for the handle implementation.
    TweenNode* Acquire();
    void Release(TweenNode* n);
    void AddRoot(TweenNode* n);
    // Gives `shake` room for a node's shake points: a released node's, or new.
    void TakeShakeRoom(std::vector<Vector3>& shake);
    template <typename F>
    int ForEachRoot(F f);

private:
    // Room each pooled node's child list gets up front (a cycle of three points and its
    // callbacks and pause).
    static constexpr size_t kChildrenReserved = 8;
    // Shake points are handed from node to node: a few shake at once, and a race's
    // first shakes take no new room.
    static constexpr size_t kShakeRoomsMade = 8;
    std::vector<std::unique_ptr<TweenNode>> all_;
    std::vector<TweenNode*> free_;
    std::vector<TweenNode*> roots_;
    std::vector<TweenNode*> pendingRelease_;
    std::vector<std::vector<Vector3>> shakeRooms_;
    bool updating_ = false;
};

}  // namespace engine

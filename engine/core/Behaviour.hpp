#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/math/Math.hpp"

namespace engine {

class Collider;

struct ContactPoint {
    Vector3 point{0.0f};
    Vector3 normal{0.0f};  // points from the other collider towards this one
    float separation = 0;
};

// What a behaviour learns about a collision: the other collider, its object and the
// contact points of this step.
struct Collision {
    Collider* collider = nullptr;      // the other collider
    GameObject* gameObject = nullptr;  // the other collider's object
    Collider* thisCollider = nullptr;
    Vector3 relativeVelocity{0.0f};
    std::vector<ContactPoint> contacts;
};

// Game code. The world calls the per-frame hooks only on behaviours that override them:
// the empty defaults take the behaviour out of that hook's list the first time they run.
class Behaviour : public Component {
public:
    ~Behaviour() override;

    virtual void OnEnable() {}
    virtual void OnDisable() {}
    // Before the first update after the first enable.
    virtual void Start() {}
    virtual void Update();
    virtual void LateUpdate();
    virtual void FixedUpdate();

    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}

    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

    bool started() const { return started_; }

protected:
    void OnLiveChanged(bool live) override;

private:
    friend class World;
    enum Hook : uint8_t { HookUpdate = 0,
                          HookLate = 1,
                          HookFixed = 2,
                          HookCount = 3 };
    // Cleared by the default hooks: the behaviour does not override that one.
    uint8_t overrides_ = 0b111;
    int slots_[HookCount] = {-1, -1, -1};
    int startSlot_ = -1;
    bool started_ = false;
};

}  // namespace engine

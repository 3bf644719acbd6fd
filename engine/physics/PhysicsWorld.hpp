#pragma once
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Module.hpp"
#include "engine/physics/CollisionMatrix.hpp"
#include "engine/physics/RaycastHit.hpp"

namespace engine {

class Collider;
class Rigidbody;
class World;
enum class ShapeUpdate;
namespace detail {
struct BodyState;
struct ColliderState;
}  // namespace detail

// The simulation of one World. Make one after (or before) the world's objects; it
// registers itself as the world's module, takes in every live collider and body, and
// from then on steps in each fixed step by Time::fixedDeltaTime() (none while the time
// scale is 0). A step: colliders without a body and kinematic bodies are brought to
// their transforms, the simulation advances, dynamic bodies write their poses back,
// then contact and trigger callbacks are sent (exits, then enters, then stays, each
// group in collider creation order).
//
// Queries see the world as of the last step (or the last SyncTransforms()).
class PhysicsWorld : public Module {
public:
    // Beyond this, "infinite" query distances are cut (rays of 1e30 lose all precision).
    static constexpr float MaxQueryDistance = 100000.0f;
    // Solid pairs closer than this count as touching (resting bodies hover around 0).
    static constexpr float ContactOffset = 0.01f;

    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The world's physics, or nullptr / a thrown error naming what is missing.
    static PhysicsWorld* Find(const World& world);
    static PhysicsWorld& Of(const World& world);

    World& world() const { return world_; }
    int Order() const override { return -100; }
    void OnFixedStep() override;
    // One step of `seconds` now (tools and tests; 0 or less does nothing).
    void Step(float seconds);
    // Mirrors moved transforms into the simulation without stepping, for queries made
    // right after moving things.
    void SyncTransforms();

    Vector3 gravity() const { return gravity_; }
    void SetGravity(const Vector3& g);
    const CollisionMatrix& collisionMatrix() const { return matrix_; }
    void SetCollisionMatrix(const CollisionMatrix& m);
    void SetLayerCollision(int layerA, int layerB, bool collides);
    void ApplySettings(const PhysicsSettings& settings);

    // Every layer but "Ignore Raycast".
    static LayerMask DefaultRaycastLayers();

    // Nearest hit along the ray (direction need not be unit length).
    bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                 float maxDistance = std::numeric_limits<float>::infinity(),
                 LayerMask mask = DefaultRaycastLayers(), QueryTriggers triggers = QueryTriggers::Ignore) const;
    // Every hit along the ray, nearest first, into `hits` (cleared first); the count.
    size_t RaycastAll(const Vector3& origin, const Vector3& direction, std::vector<RaycastHit>& hits,
                      float maxDistance = std::numeric_limits<float>::infinity(),
                      LayerMask mask = DefaultRaycastLayers(), QueryTriggers triggers = QueryTriggers::Ignore) const;
    std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                       float maxDistance = std::numeric_limits<float>::infinity(),
                                       LayerMask mask = DefaultRaycastLayers(),
                                       QueryTriggers triggers = QueryTriggers::Ignore) const;
    // Rays of one direction and length cast from each origin in turn, up to the first
    // that Raycast would find nothing along: its index, or origins.size() when every ray
    // hits. One look into the broadphase serves them all (a row of probes along a track).
    size_t FirstRayMiss(std::span<const Vector3> origins, const Vector3& direction, float maxDistance,
                        LayerMask mask = DefaultRaycastLayers(), QueryTriggers triggers = QueryTriggers::Ignore) const;
    // A box of `halfExtents` turned by `orientation`, swept from `center` along
    // `direction`. Colliders the box already overlaps where it starts are not reported.
    bool BoxCast(const Vector3& center, const Vector3& halfExtents, const Vector3& direction, RaycastHit& hit,
                 const Quaternion& orientation = Quaternion(1, 0, 0, 0),
                 float maxDistance = std::numeric_limits<float>::infinity(),
                 LayerMask mask = DefaultRaycastLayers(), QueryTriggers triggers = QueryTriggers::Ignore) const;
    size_t BoxCastAll(const Vector3& center, const Vector3& halfExtents, const Vector3& direction,
                      std::vector<RaycastHit>& hits, const Quaternion& orientation = Quaternion(1, 0, 0, 0),
                      float maxDistance = std::numeric_limits<float>::infinity(),
                      LayerMask mask = DefaultRaycastLayers(), QueryTriggers triggers = QueryTriggers::Ignore) const;

    // Counts, for tests and benchmarks.
    size_t colliderCount() const;
    size_t bodyCount() const;
    // Touching pairs after the last step (collisions and trigger overlaps).
    size_t contactPairCount() const;
    // Ray casts and sweeps asked of this world so far (every query call counts once).
    uint64_t queryCount() const { return queryCount_; }

    struct Impl;

private:
    mutable uint64_t queryCount_ = 0;
    friend class Collider;
    friend class Rigidbody;
    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c, bool destroying);
    void ColliderShapeChanged(Collider& c);
    void ColliderTriggerChanged(Collider& c);
    void AddBody(Rigidbody& b);
    void RemoveBody(Rigidbody& b, bool destroying);
    void BodyChanged(Rigidbody& b);
    static detail::ColliderState& State(const Collider& c);
    static detail::BodyState& State(const Rigidbody& b);
    static ShapeUpdate RefreshShape(const Collider& c, const Vector3& worldScale);

    World& world_;
    Vector3 gravity_{0.0f, -9.81f, 0.0f};
    CollisionMatrix matrix_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine

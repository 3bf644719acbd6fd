#pragma once
// Private to engine/physics: the Bullet side of colliders and bodies.
#ifndef LEAPLINE_ENGINE_PHYSICS_PRIVATE
#error "engine/physics/private/ is for engine/physics only: include its public headers instead"
#endif
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Math.hpp"

namespace engine {
class Collider;
class PhysicsWorld;
class Rigidbody;
}  // namespace engine

namespace engine::detail {

inline btVector3 ToBt(const Vector3& v) { return btVector3(v.x, v.y, v.z); }
inline Vector3 FromBt(const btVector3& v) { return Vector3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(const Quaternion& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quaternion FromBt(const btQuaternion& q) { return Quaternion(q.w(), q.x(), q.y(), q.z()); }
inline btTransform ToBt(const Vector3& p, const Quaternion& q) { return btTransform(ToBt(q), ToBt(p)); }

// What a Bullet object's user index says its user pointer is.
enum UserKind : int { UserNone = 0,
                      UserCollider = 1,
                      UserBody = 2 };

struct ColliderState {
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleIndexVertexArray> meshArrays;
    // A replaced shape (and its arrays), kept until the world has let go of it.
    std::unique_ptr<btCollisionShape> retired;
    std::unique_ptr<btTriangleIndexVertexArray> retiredArrays;
    uint64_t meshVersion = 0;
    // The dimensions the shape was last built for (meaning depends on the kind).
    Vector3 builtDims{-1.0f};
    Vector3 builtScale{0.0f};

    // The collider's own object in the world (colliders without a body, and triggers);
    // null while the collider is part of a body's compound shape.
    std::unique_ptr<btRigidBody> object;
    PhysicsWorld* world = nullptr;
    Rigidbody* body = nullptr;
    int childIndex = -1;        // in the body's compound while solid-attached
    Vector3 localCenter{0.0f};  // child offset in the body frame, before the centre of mass shift
    Quaternion localRotation{1, 0, 0, 0};

    uint64_t stamp = 0;  // transform change stamp last mirrored
    int layer = -1;
    uint32_t generation = 0;  // bumped on every exit from the world
    int listIndex = -1;
    bool inDynamics = false;
    bool awake = false;
    bool shapeDirty = true;
    bool movedPending = false;  // moved by SyncTransforms since the last step
};

struct BodyState {
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<Collider*> solids;    // non-trigger colliders that belong to the body
    std::vector<Collider*> children;  // those with a shape, in compound child order
    PhysicsWorld* world = nullptr;
    Vector3 com{0.0f};  // centre of mass in the object's (unscaled) frame
    uint64_t stamp = 0;
    int layer = -1;
    int listIndex = -1;
    bool inDynamics = false;
    bool direct = false;  // the single child's shape is the body's shape (no compound)
    bool hasMovePosition = false;
    bool hasMoveRotation = false;
    Vector3 movePosition{0.0f};
    Quaternion moveRotation{1, 0, 0, 0};
    // Pose before the step, so frozen axes can be held exactly.
    btVector3 stepStartPosition{0, 0, 0};
    btVector3 stepStartVelocity{0, 0, 0};
    btQuaternion stepStartRotation{0, 0, 0, 1};
};

// Routes Bullet's heap through operator new (so allocation counters see it); must run
// before the first Bullet object is made.
void EnsureBulletAllocator();
// Adds to the recycler's lists the blocks one collision object takes in the broadphase;
// each collider and body does when it is made.
void KeepRoomForOneObject();

// The shape's pose for a collider: its transform with the centre offset applied.
btTransform ColliderWorldPose(const Collider& c);

}  // namespace engine::detail

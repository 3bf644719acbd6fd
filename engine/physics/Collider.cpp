/*
 * Ties a collider component to the physics world it lives in: it joins when the component goes
 * live, leaves when it goes dead or is destroyed, and passes field changes on while it is in.
 * Outside a world the shape is brought up to date on demand, by bounds.
 */
#include "engine/physics/Collider.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "PhysicsState.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace engine {
namespace {
uint32_t g_nextColliderId = 1;
}

namespace detail {
btTransform ColliderWorldPose(const Collider& c) {
    const Transform& t = c.transform();
    return ToBt(t.TransformPoint(c.shapeCenter()), glm::normalize(t.rotation()));
}
}  // namespace detail

Collider::Collider() : state_(std::make_unique<detail::ColliderState>()), id_(g_nextColliderId++) {
    detail::EnsureBulletAllocator();
    detail::KeepRoomForOneObject();
}

void Collider::PrepareOwnObject() {
    // AddOwnObject later sets the shape and reuses this object when it finds one.
    if (state_->object) return;
    // The shape is set when it enters a world.
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, nullptr);
    state_->object = std::make_unique<btRigidBody>(info);
    state_->object->setUserPointer(this);
    state_->object->setUserIndex(detail::UserCollider);
}

Collider::~Collider() {
    // Destroying, unlike going dead, also drops the contact pairs that point at this collider.
    if (state_->world) state_->world->RemoveCollider(*this, true);
}

void Collider::SetTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    if (state_->world) state_->world->ColliderTriggerChanged(*this);
}

Rigidbody* Collider::attachedRigidbody() const { return state_->body; }

bool Collider::inWorld() const { return state_->world != nullptr; }

void Collider::ShapeChanged() {
    state_->shapeDirty = true;
    if (state_->world) state_->world->ColliderShapeChanged(*this);
}

Bounds Collider::bounds() const {
    if (state_->world) {
        // The world has to do the refresh here, because a replaced shape must also be swapped in
        // the Bullet object or body that uses it.
        state_->world->ColliderShapeChanged(const_cast<Collider&>(*this));
    } else {
        UpdateShape(*state_, transform().lossyScale());
        state_->shapeDirty = false;
    }
    // An empty mesh has no shape and answers with a Bounds of zero size at the object's position.
    if (!state_->shape) return Bounds(transform().position(), Vector3(0.0f));
    btVector3 mn, mx;
    state_->shape->getAabb(detail::ColliderWorldPose(*this), mn, mx);
    return Bounds::FromMinMax(detail::FromBt(mn), detail::FromBt(mx));
}

void Collider::OnLiveChanged(bool live) {
    if (live) {
        // Without a PhysicsWorld the collider just stays out; the constructor of one made later
        // takes in what is already live.
        if (PhysicsWorld* pw = PhysicsWorld::Find(gameObject().world())) pw->AddCollider(*this);
    } else if (state_->world) {
        state_->world->RemoveCollider(*this, false);
    }
}

void Collider::VisitFields(FieldVisitor& v) { v.Field("isTrigger", isTrigger_); }

}  // namespace engine

/*
 * Keeps a component's motion settings and its Bullet body in step. Setters store the value in the
 * member first, then pass it to Bullet or ask the physics world to take the change in. While the
 * body is simulated, velocity and pose are read from Bullet; otherwise they come from the members
 * and the transform. Forces go straight to Bullet and are dropped for a body that is kinematic or
 * out of the world. MovePosition and MoveRotation only leave a request in the shared BodyState.
 */
#include "engine/physics/Rigidbody.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "PhysicsState.hpp"
#include "engine/physics/PhysicsWorld.hpp"

namespace engine {

using detail::FromBt;
using detail::ToBt;

namespace {
// Zeroes the axes of v whose constraint bit is set. It relies on the X, Y and Z bits of a group
// being consecutive: with firstBit FreezePositionX (2) and constraints FreezePositionY (4), axis 1
// tests 2 << 1 = 4, so y becomes 0 while x and z pass through.
Vector3 Mask(const Vector3& v, uint32_t constraints, uint32_t firstBit) {
    Vector3 out = v;
    for (int axis = 0; axis < 3; ++axis)
        if (constraints & (firstBit << axis)) out[axis] = 0;
    return out;
}
}  // namespace

Rigidbody::Rigidbody() : state_(std::make_unique<detail::BodyState>()) {
    // Has to come before the first Bullet object below. The BodyState made in the initialiser
    // holds only empty pointers and plain values, so nothing of Bullet's is on the heap yet.
    detail::EnsureBulletAllocator();
    detail::KeepRoomForOneObject();
    // The Bullet object and its compound shape are made with the component (a pooled piece
    // first thrown mid-race made them then); entering a world sets them up each time.
    state_->compound = std::make_unique<btCompoundShape>();
    // The null argument is the motion state: without one, Bullet has no callback for poses, and
    // they are read from and written to the body itself.
    btRigidBody::btRigidBodyConstructionInfo info(mass(), nullptr, state_->compound.get());
    state_->body = std::make_unique<btRigidBody>(info);
    state_->body->setUserPointer(this);
    // The index tells code that meets this object in a Bullet result that the user pointer is a
    // Rigidbody and not a Collider; the two must be set together.
    state_->body->setUserIndex(detail::UserBody);
    // Room in its collider lists for the few colliders a piece has.
    state_->solids.reserve(4);
    state_->children.reserve(4);
}

Rigidbody::~Rigidbody() {
    // The world has to let go of the body before state_ is destroyed, as that frees the Bullet
    // object and its compound shape.
    if (state_->world) state_->world->RemoveBody(*this, true);
}

// Having a world is not enough: the body must also be in the dynamics simulation before its Bullet
// velocity and pose count as current.
bool Rigidbody::inWorld() const { return state_->world && state_->inDynamics; }

void Rigidbody::OnLiveChanged(bool live) {
    if (live) {
        if (PhysicsWorld* pw = PhysicsWorld::Find(gameObject().world())) pw->AddBody(*this);
    } else if (state_->world) {
        // Leaving keeps state_ and its Bullet body, so the component can go live again without
        // making new ones.
        state_->world->RemoveBody(*this, false);
    }
}

void Rigidbody::VisitFields(FieldVisitor& v) {
    v.Field("mass", mass_);
    v.Field("drag", drag_);
    v.Field("angularDrag", angularDrag_);
    v.Field("useGravity", useGravity_);
    v.Field("gravityScale", gravityScale_);
    v.Field("isKinematic", isKinematic_);
    v.Field("detectCollisions", detectCollisions_);
    // The mask goes through an int copy that is stored back afterwards, so the same code serves a
    // visitor that reads the field and one that changes it. Bits outside FreezeAll are dropped, as
    // in SetConstraints.
    int c = static_cast<int>(constraints_);
    v.Field("constraints", c);
    constraints_ = static_cast<uint32_t>(c) & FreezeAll;
}

void Rigidbody::SetMass(float mass) {
    // The floor keeps the mass above zero; Bullet treats a mass of zero as a static body.
    mass_ = std::max(mass, 1e-6f);
    if (!inWorld() || isKinematic_) return;
    btRigidBody& body = *state_->body;
    // Inertia grows with mass for the same shape, so scale it rather than rebuild.
    float oldMass = body.getInvMass() > 0 ? 1.0f / body.getInvMass() : mass_;
    btVector3 inertia = body.getLocalInertia() * (mass_ / oldMass);
    body.setMassProps(mass_, inertia);
    // The world-space inverse inertia is cached in the body and would otherwise still reflect the
    // old mass.
    body.updateInertiaTensor();
    // Bullet stores gravity as a force, mass times acceleration, so it is set again for the new
    // mass.
    ApplyGravity();
}

void Rigidbody::SetDrag(float drag) {
    drag_ = drag;
    // Bullet takes both dampings in one call, so the angular one is passed along unchanged. Only
    // the values handed over are limited to 0..1; the member keeps what the caller gave.
    if (inWorld()) state_->body->setDamping(std::clamp(drag_, 0.0f, 1.0f), std::clamp(angularDrag_, 0.0f, 1.0f));
}

void Rigidbody::SetAngularDrag(float drag) {
    angularDrag_ = drag;
    if (inWorld()) state_->body->setDamping(std::clamp(drag_, 0.0f, 1.0f), std::clamp(angularDrag_, 0.0f, 1.0f));
}

void Rigidbody::SetUseGravity(bool use) {
    useGravity_ = use;
    ApplyGravity();
}

void Rigidbody::SetGravityScale(float scale) {
    gravityScale_ = scale;
    ApplyGravity();
}

void Rigidbody::ApplyGravity() {
    if (!state_->body || !state_->world) return;
    // A kinematic body gets zero gravity whatever useGravity_ says, so SetKinematic need not touch
    // that setting.
    Vector3 g = useGravity_ && !isKinematic_ ? state_->world->gravity() * gravityScale_ : Vector3(0.0f);
    state_->body->setGravity(ToBt(g));
}

void Rigidbody::ApplyFactors() {
    if (!state_->body) return;
    Vector3 one(1.0f);
    // A factor of 0 on a world axis makes Bullet discard forces and impulses along it, while 1
    // lets them through. This stops new motion only; SetConstraints removes the motion already
    // there.
    state_->body->setLinearFactor(ToBt(Mask(one, constraints_, FreezePositionX)));
    state_->body->setAngularFactor(ToBt(Mask(one, constraints_, FreezeRotationX)));
}

void Rigidbody::SetKinematic(bool kinematic) {
    if (kinematic == isKinematic_) return;
    // Set before BodyChanged, so the world sees the new mode when it is told of the change.
    isKinematic_ = kinematic;
    velocity_ = Vector3(0.0f);
    angularVelocity_ = Vector3(0.0f);
    if (state_->body) {
        state_->body->setLinearVelocity(btVector3(0, 0, 0));
        state_->body->setAngularVelocity(btVector3(0, 0, 0));
        state_->body->clearForces();
    }
    if (state_->world) state_->world->BodyChanged(*this);
}

void Rigidbody::SetDetectCollisions(bool detect) {
    if (detect == detectCollisions_) return;
    detectCollisions_ = detect;
    if (state_->world) state_->world->BodyChanged(*this);
}

void Rigidbody::SetConstraints(uint32_t constraints) {
    constraints_ = constraints & FreezeAll;
    ApplyFactors();
    // Passing the current velocities back through the setters masks them with the new constraints,
    // so an axis frozen in mid-motion stops at once.
    SetVelocity(velocity());
    SetAngularVelocity(angularVelocity());
}

Vector3 Rigidbody::velocity() const {
    return inWorld() ? FromBt(state_->body->getLinearVelocity()) : velocity_;
}

void Rigidbody::SetVelocity(const Vector3& v) {
    // The masked value is stored even when Bullet is not touched, which is how a velocity set
    // outside the world is kept for entry.
    velocity_ = Mask(v, constraints_, FreezePositionX);
    if (inWorld() && !isKinematic_) {
        state_->body->setLinearVelocity(ToBt(velocity_));
        // A sleeping body is not integrated, so without waking it the new velocity would have no
        // visible effect.
        state_->body->activate(true);
    }
}

Vector3 Rigidbody::angularVelocity() const {
    return inWorld() ? FromBt(state_->body->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vector3& w) {
    angularVelocity_ = Mask(w, constraints_, FreezeRotationX);
    if (inWorld() && !isKinematic_) {
        state_->body->setAngularVelocity(ToBt(angularVelocity_));
        state_->body->activate(true);
    }
}

void Rigidbody::ResetVelocity() {
    velocity_ = Vector3(0.0f);
    angularVelocity_ = Vector3(0.0f);
    // From here on the test is for the Bullet object alone, not inWorld, so motion left in a body
    // outside the world is cleared too.
    if (!state_->body) return;
    state_->body->setLinearVelocity(btVector3(0, 0, 0));
    state_->body->setAngularVelocity(btVector3(0, 0, 0));
    state_->body->clearForces();
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (!inWorld() || isKinematic_) return;
    btRigidBody& body = *state_->body;
    btVector3 f = ToBt(force);
    switch (mode) {
        case ForceMode::Force: body.applyCentralForce(f); break;
        // Bullet divides by the mass, so multiplying first cancels it: an acceleration of 3 on a
        // mass of 2 is a force of 6.
        case ForceMode::Acceleration: body.applyCentralForce(f * mass_); break;
        case ForceMode::Impulse: body.applyCentralImpulse(f); break;
        case ForceMode::VelocityChange: body.applyCentralImpulse(f * mass_); break;
    }
    body.activate(true);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& worldPoint, ForceMode mode) {
    if (!inWorld() || isKinematic_) return;
    btRigidBody& body = *state_->body;
    btVector3 f = ToBt(force);
    // Bullet wants the point of attack as an offset from the centre of mass in world axes, not as
    // a world position.
    btVector3 rel = ToBt(worldPoint) - body.getCenterOfMassPosition();
    switch (mode) {
        case ForceMode::Force: body.applyForce(f, rel); break;
        case ForceMode::Acceleration: body.applyForce(f * mass_, rel); break;
        case ForceMode::Impulse: body.applyImpulse(f, rel); break;
        case ForceMode::VelocityChange: body.applyImpulse(f * mass_, rel); break;
    }
    body.activate(true);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (!inWorld() || isKinematic_) return;
    btRigidBody& body = *state_->body;
    btVector3 t = ToBt(torque);
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) {
        // Whatever the body's inertia: turn the angular rate into a torque for it.
        const btMatrix3x3& r = body.getWorldTransform().getBasis();
        btVector3 local = body.getLocalInertia();
        // The local inertia is a diagonal, so R * diag(I) * transpose(R) expresses it in world
        // axes. Multiplying the wanted angular rate by it cancels the inverse inertia Bullet
        // applies later.
        btMatrix3x3 inertia = r.scaled(local) * r.transpose();
        t = inertia * t;
    }
    switch (mode) {
        case ForceMode::Force:
        case ForceMode::Acceleration: body.applyTorque(t); break;
        case ForceMode::Impulse:
        case ForceMode::VelocityChange: body.applyTorqueImpulse(t); break;
    }
    body.activate(true);
}

void Rigidbody::AddExplosionForce(float power, const Vector3& centre, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if (!inWorld() || isKinematic_) return;
    btRigidBody& body = *state_->body;
    Vector3 com = FromBt(body.getCenterOfMassPosition());
    // Without child shapes there is no box to measure, and the distance is taken to the centre of
    // mass.
    Vector3 nearest = com;
    if (!state_->children.empty()) {
        btVector3 mn, mx;
        body.getCollisionShape()->getAabb(body.getWorldTransform(), mn, mx);
        // Clamping the centre to the body's world-space box gives the box's nearest point. A
        // centre inside the box gives distance 0 and so full power.
        nearest = glm::clamp(centre, FromBt(mn), FromBt(mx));
    }
    float distance = math::Distance(nearest, centre);
    float falloff = 1.0f;
    if (radius > 0) {
        if (distance > radius) return;
        // With radius 10 and distance 4 the push keeps 0.6 of its power. A radius of 0 or less
        // skips this and leaves 1.
        falloff = 1.0f - distance / radius;
    }
    // With the centre at the origin, a modifier of 1 and the centre of mass at (3, 0, 0), the
    // direction is (3, 1, 0) normalised, which lifts the body.
    Vector3 from = centre - Vector3(0.0f, upwardsModifier, 0.0f);
    Vector3 dir = math::Normalize(com - from);
    if (dir == Vector3(0.0f)) dir = Vector3(0, 1, 0);  // right at the centre: straight up
    AddForce(dir * (power * falloff), mode);
}

void Rigidbody::MovePosition(const Vector3& position) {
    // Only a request: the flag marks the target as pending, and a second call before it is
    // consumed replaces the first.
    state_->hasMovePosition = true;
    state_->movePosition = position;
}

void Rigidbody::MoveRotation(const Quaternion& rotation) {
    state_->hasMoveRotation = true;
    state_->moveRotation = glm::normalize(rotation);
}

Vector3 Rigidbody::position() const {
    if (!inWorld()) return transform().position();
    const btTransform& t = state_->body->getWorldTransform();
    Quaternion q = FromBt(t.getRotation());
    // Bullet's origin is the centre of mass, so the offset is turned into world axes and taken
    // off. With no rotation, origin (5, 3, 0) and com (0, 1, 0) give (5, 2, 0).
    return FromBt(t.getOrigin()) - q * state_->com;
}

Quaternion Rigidbody::rotation() const {
    if (!inWorld()) return transform().rotation();
    return glm::normalize(FromBt(state_->body->getWorldTransform().getRotation()));
}

Vector3 Rigidbody::worldCenterOfMass() const {
    if (!inWorld()) return transform().position();
    return FromBt(state_->body->getCenterOfMassPosition());
}

}  // namespace engine

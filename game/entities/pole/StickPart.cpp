/*
 * Runs one piece of the pole as either held or free. A held piece has a kinematic body that goes
 * where it is put; a freed one is simulated and thrown. Contacts and trigger overlaps go to the
 * Stick found among the parents at Awake.
 */
#include "game/entities/pole/StickPart.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Layers.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "framework/managers/Extensions.hpp"
#include "game/entities/pole/Stick.hpp"

namespace vantor::application::entities {

void StickPart::VisitFields(engine::FieldVisitor& v) {
    RagDollPart::VisitFields(v);
    v.Field("size", size);
    engine::ReferenceComponent<StickPart>(v, "relativePart", relativePart);
}

void StickPart::Awake() {
    // The piece's body and collider are made here from the authored size, so the
    // template only names the pieces.
    if (!GetComponent<engine::Rigidbody>()) {
        auto& body = gameObject().AddComponent<engine::Rigidbody>();
        body.SetMass(2.0f);
        body.SetKinematic(true);
        body.SetAngularDrag(0.5f);
    }
    // A collider of another shape already on the piece is kept, and then `size` goes unused.
    if (!GetComponent<engine::Collider>()) {
        auto& box = gameObject().AddComponent<engine::BoxCollider>();
        box.SetSize(size);
    }
    RagDollPart::Awake();
    parent_ = gameObject().GetComponentInParent<Stick>();
}

void StickPart::EnableCollider() {
    if (collider()) collider()->SetEnabled(true);
}
void StickPart::DisableCollider() {
    if (collider()) collider()->SetEnabled(false);
}

void StickPart::Freeze() {
    isFreezed_ = true;
    Hold();
}
// Ends in the same kinematic state as Freeze; just the flag differs. UnfreezeAll is what lets the
// body move.
void StickPart::Unfreeze() {
    isFreezed_ = false;
    Hold();
}

void StickPart::Hold() {
    isFree_ = false;
    if (rigidbody()) {
        rigidbody()->SetKinematic(true);
        rigidbody()->SetConstraints(engine::FreezeNone);
    }
}

void StickPart::UnfreezeAll(const engine::Vector3& force) {
    EnableCollider();
    isFreezed_ = false;
    isFree_ = true;
    // Tweens stop first so they can't pull against the simulation. The body turns dynamic and
    // loses its old velocity before the force is set, so the throw starts from rest.
    StopTweens(false, false);
    if (rigidbody()) {
        rigidbody()->SetConstraints(engine::FreezeNone);
        rigidbody()->SetKinematic(false);
        rigidbody()->ResetVelocity();
    }
    SetForce(force.x, force.y, force.z);
}

void StickPart::FixedUpdate() {
    if (!relativePart) return;
    engine::Vector3 mine = transform().position(), theirs = relativePart->transform().position();
    float d = engine::math::Distance(mine, theirs);
    // Beyond 6 units or nearer than 1.2, the piece is put one unit from its relative along world
    // z; at 3 units it is left alone.
    if (d > resetRadius || d < 1.2f) transform().SetPosition(theirs + engine::Vector3(0, 0, 1));
}

void StickPart::OnCollisionEnter(const engine::Collision& collision) {
    if (parent_ && collision.collider) parent_->OnStickInteration(*collision.collider, &collision);
}

void StickPart::OnTriggerEnter(engine::Collider& other) {
    if (parent_) parent_->OnStickInteration(other, nullptr);
}

}  // namespace vantor::application::entities

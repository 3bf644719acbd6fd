/*
 * Records the local pose at Awake and puts it back on reset, stopping the body's motion if there
 * is a body.
 */
#include "game/entities/RagDollPart.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace vantor::application::entities {

void RagDollPart::Awake() {
    startPos_ = transform().localPosition();
    startRot_ = transform().localRotation();
    rigidbody_ = GetComponent<engine::Rigidbody>();
    collider_ = GetComponent<engine::Collider>();
}

void RagDollPart::OnReset() {
    // A body that kept its velocity would drift off the restored pose straight away.
    if (rigidbody_) {
        rigidbody_->SetVelocity(engine::Vector3(0.0f));
        rigidbody_->SetAngularVelocity(engine::Vector3(0.0f));
    }
    transform().SetLocalPosition(startPos_);
    transform().SetLocalRotation(startRot_);
}

}  // namespace vantor::application::entities

/*
 * Handles loose props, which are brought to rest when created. Pins turn from kinematic to dynamic
 * when touched from certain layers, boxes take an explosion force, and a shaft's body is stilled
 * and straightened on destruction. Both collision overrides run the base handler first, so the
 * racer events still go out.
 */
#include "game/generation/obstacles/PassiveObstacle.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Layers.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace vantor::application::generation {

void PassiveObstacle::OnCreate() {
    ObstacleBase::OnCreate();
    ResetVelocity();
}

void BowlingPin::OnCreate() {
    PassiveObstacle::OnCreate();
    ResetVelocity();
    // Set on every creation because OnCollisionEnter switches it off at the first fitting touch.
    SetKinematic(true);
}

void BowlingPin::OnCollisionEnter(const engine::Collision& collision) {
    PassiveObstacle::OnCollisionEnter(collision);
    if (!collision.gameObject) return;
    // The layer numbers are looked up once, on the first collision that gets this far, and then
    // shared by all pins.
    static const int character = engine::Layers::NameToLayer("Character");
    static const int interactable = engine::Layers::NameToLayer("Interactable");
    static const int stick = engine::Layers::NameToLayer("Stick");
    int layer = collision.gameObject->layer();
    if (layer == character || layer == interactable || layer == stick) SetKinematic(false);
}

void Box::OnCollisionEnter(const engine::Collision& collision) {
    PassiveObstacle::OnCollisionEnter(collision);
    if (!collision.gameObject) return;
    static const int character = engine::Layers::NameToLayer("Character");
    if (collision.gameObject->layer() != character) return;
    // The blast is centred on the racer, not on the point of contact: a racer at (0, 0, 5) puts it
    // at (0, 1, 5).
    SetExplosionForce(collision.gameObject->transform().position() + engine::Vector3(0, 1, 0), explosionRadius,
                      explosionPower);
}

void ShaftPassive::VisitFields(engine::FieldVisitor& v) {
    PassiveObstacle::VisitFields(v);
    v.Reference("shaftBody", [this](engine::GameObject* g) { shaftBody = g; });
}

void ShaftPassive::OnDestroy() {
    PassiveObstacle::OnDestroy();
    // Without a body reference nothing is reset; a body without a Rigidbody still has its y angle
    // cleared.
    if (!shaftBody) return;
    if (auto* b = shaftBody->GetComponent<engine::Rigidbody>()) {
        b->SetVelocity(engine::Vector3(0.0f));
        b->SetAngularVelocity(engine::Vector3(0.0f));
    }
    auto e = shaftBody->transform().localEulerAngles();
    e.y = 0.0f;
    shaftBody->transform().SetLocalEulerAngles(e);
}

}  // namespace vantor::application::generation

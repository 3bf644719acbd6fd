#pragma once
// One of the pole's three pieces: a body and a collider that are held in place while
// the pole is carried or planted and thrown free when it is dropped. Contacts go to the
// pole, which passes them to its racer.
#include "game/entities/RagDollPart.hpp"

namespace vantor::application::entities {

class Stick;

class StickPart : public RagDollPart {
public:
    static constexpr float resetRadius = 6.0f;

    std::string_view TypeName() const override { return "Vantor.Application.Entities.StickPart"; }
    void VisitFields(engine::FieldVisitor& v) override;

    // Authored: a piece this one must stay near, and the collider's size.
    StickPart* relativePart = nullptr;
    engine::Vector3 size{0.12f, 0.12f, 0.5f};

    bool isFreezed() const { return isFreezed_; }
    Stick* parent() const { return parent_; }

    void EnableCollider();
    void DisableCollider();
    // Held: the piece goes where the pole's code puts it.
    void Freeze();
    void Unfreeze();
    // Free: a body of its own, thrown by `force`.
    void UnfreezeAll(const engine::Vector3& force = engine::Vector3(0.0f));
    bool isFree() const { return isFree_; }
    // Back under the pole's control (taken from the pool again).
    void Hold();

    void FixedUpdate() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider& other) override;

protected:
    void Awake() override;

private:
    Stick* parent_ = nullptr;
    bool isFreezed_ = false;
    bool isFree_ = false;
};

}  // namespace vantor::application::entities

#pragma once
// A physics body that remembers its rest pose and can be put back into it (the pole's
// pieces).
#include "framework/entities/Node.hpp"

namespace engine {
class Rigidbody;
class Collider;
}  // namespace engine

namespace vantor::application::entities {

class RagDollPart : public framework::Node {
public:
    std::string_view TypeName() const override { return "Vantor.Application.Entities.RagDollPart"; }
    void OnReset() override;

    engine::Rigidbody* rigidbody() const { return rigidbody_; }
    engine::Collider* collider() const { return collider_; }

protected:
    void Awake() override;

private:
    engine::Rigidbody* rigidbody_ = nullptr;
    engine::Collider* collider_ = nullptr;
    engine::Vector3 startPos_{0.0f};
    engine::Quaternion startRot_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace vantor::application::entities

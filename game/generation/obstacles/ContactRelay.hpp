#pragma once
// Sits on a collider deep inside an element (a saw blade moved by its cycler, a
// pendulum's head) and hands its contacts to the element above it: contacts reach only
// the collider's own object and its body's.
#include "engine/core/Behaviour.hpp"

namespace vantor::application::generation {

class ContactRelay : public engine::Behaviour {
public:
    std::string_view TypeName() const override { return "Vantor.Application.Generation.ContactRelay"; }
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionExit(const engine::Collision& collision) override;

private:
    engine::Behaviour* Target() const;
};

}  // namespace vantor::application::generation

/*
 * Forwards four kinds of contact to the nearest element above, found afresh by Target for each
 * contact and skipped when there is none to receive it.
 */
#include "game/generation/obstacles/ContactRelay.hpp"

#include "engine/core/GameObject.hpp"
#include "game/generation/DynamicGenerationElement.hpp"

namespace vantor::application::generation {

// The search starts at the parent. Enabled and active are checked here because a direct call would
// reach a switched-off element.
engine::Behaviour* ContactRelay::Target() const {
    engine::Transform* p = transform().parent();
    if (!p) return nullptr;
    auto* e = p->gameObject().GetComponentInParent<DynamicGenerationElement>();
    return e && e->enabled() && e->gameObject().activeInHierarchy() ? e : nullptr;
}

void ContactRelay::OnTriggerEnter(engine::Collider& other) {
    if (auto* t = Target()) t->OnTriggerEnter(other);
}
void ContactRelay::OnTriggerExit(engine::Collider& other) {
    if (auto* t = Target()) t->OnTriggerExit(other);
}
void ContactRelay::OnCollisionEnter(const engine::Collision& collision) {
    if (auto* t = Target()) t->OnCollisionEnter(collision);
}
void ContactRelay::OnCollisionExit(const engine::Collision& collision) {
    if (auto* t = Target()) t->OnCollisionExit(collision);
}

}  // namespace vantor::application::generation

/*
 * Shows and hides a crown by switching its mesh and particles and tweening the mesh's scale and
 * turn. Enabling the object puts the crown in its hidden state, so Show must come after that. The
 * tweens carry this object as target, which lets Show, Hide and OnDisable stop them together.
 */
#include "game/entities/effects/Crown.hpp"

#include "engine/core/GameObject.hpp"

namespace vantor::application::entities {

void Crown::VisitFields(engine::FieldVisitor& v) {
    Entity::VisitFields(v);
    v.Reference("mesh", [this](engine::GameObject* g) { mesh = g; });
    v.Reference("particleContainer", [this](engine::GameObject* g) { particleContainer = g; });
}

void Crown::AwakeEntity() {
    Entity::AwakeEntity();
    // Read here because OnEnable sets the scale to zero; Show needs the authored size to grow back
    // to.
    if (mesh) defScale = mesh->transform().localScale();
}

void Crown::OnEnable() {
    Entity::OnEnable();
    if (particleContainer) particleContainer->SetActive(false);
    if (mesh) {
        mesh->SetActive(false);
        mesh->transform().SetLocalScale(engine::Vector3(0.0f));
    }
}

void Crown::OnDisable() {
    Entity::OnDisable();
    engine::Tweens::KillTarget(this);
}

void Crown::Show() {
    if (!mesh) return;
    if (particleContainer) particleContainer->SetActive(true);
    mesh->SetActive(true);
    // Stops an earlier Show, whose endless turn would otherwise add to the new one.
    engine::Tweens::KillTarget(this);
    auto& t = mesh->transform();
    float s = defScale.x;
    using engine::Ease;
    // With showTime at 0.7 the steps last 0.14, 0.175 and 0.105 seconds, 0.42 in all.
    auto grow = engine::Tweens::Sequence();
    grow.Append(engine::Tweens::Scale(t, engine::Vector3(1.1f * s), 0.2f * showTime).SetEase(Ease::OutSine))
        .Append(engine::Tweens::Scale(t, engine::Vector3(0.95f * s), 0.25f * showTime).SetEase(Ease::InOutSine))
        .Append(engine::Tweens::Scale(t, engine::Vector3(s), 0.15f * showTime).SetEase(Ease::InOutSine))
        .SetTarget(this);
    engine::Tweens::LocalRotateBy(t, engine::Vector3(0, 70, 0), 0.28f).SetEase(Ease::InOutSine).SetTarget(this);
    engine::Tweens::LocalRotateBy(t, engine::Vector3(0, 70, 0), 0.6f)
        .SetLoops(-1, engine::LoopType::Incremental)
        .SetTarget(this);
}

void Crown::Hide() {
    if (particleContainer) particleContainer->SetActive(false);
    engine::Tweens::KillTarget(this);
    if (mesh) {
        mesh->transform().SetLocalScale(engine::Vector3(0.0f));
        mesh->SetActive(false);
    }
}

}  // namespace vantor::application::entities

/*
 * Stretches a spring with scale tweens and keeps a glove on its tip. Bounce touches only the
 * spring; Update then copies the tip point's world position to the glove, so the glove follows
 * only if that point moves with the spring.
 */
#include "game/generation/obstacles/SpringObstacle.hpp"

#include "engine/core/GameObject.hpp"

namespace vantor::application::generation {

void SpringObstacle::VisitFields(engine::FieldVisitor& v) {
    Obstacle::VisitFields(v);
    v.Reference("glove", [this](engine::GameObject* g) { glove = g; });
    v.Reference("spring", [this](engine::GameObject* g) { spring = g; });
    v.Reference("springPoint", [this](engine::GameObject* g) { springPoint = g; });
}

void SpringObstacle::OnCreate() {
    Obstacle::OnCreate();
    // Comes before the scale reset, or a bounce still running would stretch the spring again.
    engine::Tweens::KillTarget(this);
    if (spring) spring->transform().SetLocalScale(engine::Vector3(1.0f));
    // A far-off value that no tip on the course should equal, so the first Update places the glove
    // even if nothing has moved.
    lastTip_ = engine::Vector3(1e9f);
}

void SpringObstacle::OnDisable() {
    Obstacle::OnDisable();
    engine::Tweens::KillTarget(this);
}

void SpringObstacle::Update() {
    if (!springPoint || !glove) return;
    engine::Vector3 tip = springPoint->transform().position();
    if (tip == lastTip_) return;
    lastTip_ = tip;
    glove->transform().SetPosition(tip);
}

void SpringObstacle::Bounce(const engine::Vector3& stretch, float out, float back, engine::Ease outEase,
                            engine::Ease backEase, std::string_view name) {
    if (!spring) return;
    auto& t = spring->transform();
    // A named bounce replaces the one running under that name, while an unnamed one starts beside
    // any still playing. The kill goes by name alone, so obstacles sharing a name would cut each
    // other short.
    if (!name.empty()) engine::Tweens::Kill(name);
    auto s = engine::Tweens::Sequence();
    s.Append(engine::Tweens::Scale(t, stretch, out).SetEase(outEase))
        .Append(engine::Tweens::Scale(t, engine::Vector3(1.0f), back).SetEase(backEase))
        .SetTarget(this);
    if (!name.empty()) s.SetId(name);
}

void BoxingGlove::OnContactStarted(engine::Collider& other, const engine::Collision* contact) {
    SpringObstacle::OnContactStarted(other, contact);
    // Stretches along z only, out in 0.05 seconds and back over 0.8 with an elastic swing.
    Bounce(engine::Vector3(1, 1, changedSpringScale()), 0.05f, 0.8f, engine::Ease::Linear, engine::Ease::OutElastic);
}

}  // namespace vantor::application::generation

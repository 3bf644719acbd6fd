/*
 * Plays the reactions of the trap, the bomb, the cannon and its balls, and the finish confetti.
 * Trap and bomb add to the shared contact answer, while the cannon runs on a repeating timer and
 * the confetti on the LevelSucceed event. Balls and explosions come from pools and are skipped
 * when their type has none. The trap's tweens carry it as their target, so creating or disabling
 * it stops them together.
 */
#include "game/generation/obstacles/ReactiveObstacles.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Random.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "framework/managers/PoolsManager.hpp"
#include "game/Events.hpp"
#include "game/entities/effects/BangParticle.hpp"

namespace vantor::application::generation {

using engine::Ease;
using framework::PoolsManager;

void Trap::VisitFields(engine::FieldVisitor& v) {
    Obstacle::VisitFields(v);
    v.Reference("leftPart", [this](engine::GameObject* g) { leftPart = g; });
    v.Reference("rightPart", [this](engine::GameObject* g) { rightPart = g; });
}

void Trap::AwakeEntity() {
    Obstacle::AwakeEntity();
    collider = gameObject().GetComponent<engine::Collider>();
}

void Trap::OnDisable() {
    Obstacle::OnDisable();
    engine::Tweens::KillTarget(this);
}

void Trap::OnCreate() {
    Obstacle::OnCreate();
    // Comes before the angles are reset, or a snap still running would go on turning the parts
    // afterwards.
    engine::Tweens::KillTarget(this);
    if (leftPart) leftPart->transform().SetLocalEulerAngles(engine::Vector3(0.0f));
    if (rightPart) rightPart->transform().SetLocalEulerAngles(engine::Vector3(0.0f));
    SetRotationY(0.0f);
    if (collider) collider->SetEnabled(true);
    closed_ = false;
}

void Trap::OnContactStarted(engine::Collider& other, const engine::Collision* contact) {
    Obstacle::OnContactStarted(other, contact);
    // It catches once, until it is placed again.
    if (collider) collider->SetEnabled(false);
    closed_ = true;
    auto& random = engine::Random::Global();
    // The halves swing opposite ways about x, to -65 and 65 degrees, both in 0.12 seconds.
    if (leftPart)
        engine::Tweens::Rotate(leftPart->transform(), engine::Vector3(-finishAngle, 0, 0), animationTime)
            .SetEase(Ease::InCubic)
            .SetTarget(this);
    if (rightPart)
        engine::Tweens::Rotate(rightPart->transform(), engine::Vector3(finishAngle, 0, 0), animationTime)
            .SetEase(Ease::InCubic)
            .SetTarget(this);
    // The whole trap twists by up to 50 degrees either way over 0.36 seconds, outlasting the snap.
    engine::Tweens::LocalRotate(transform(), engine::Vector3(0, random.Range(-50.0f, 50.0f), 0), 3 * animationTime)
        .SetEase(Ease::OutCubic)
        .SetTarget(this);
    // The height sets the timing: a hop of 2 rises for 0.3 seconds and drops for 0.5. The two
    // moves are equal and opposite, so the trap ends at the height it started from.
    float r = random.Range(1.5f, 2.5f);
    auto hop = engine::Tweens::Sequence();
    hop.Append(engine::Tweens::MoveBy(transform(), engine::Vector3(0, r, 0), r * 0.15f, true).SetEase(Ease::OutCubic))
        .Append(engine::Tweens::MoveBy(transform(), engine::Vector3(0, -r, 0), r * 0.25f, true).SetEase(Ease::OutBounce))
        .SetTarget(this);
}

void Bomb::OnContactStarted(engine::Collider& other, const engine::Collision* contact) {
    Obstacle::OnContactStarted(other, contact);
    // Position and parent are read before Destroy. The explosion hangs under the bomb's parent,
    // not the bomb, which is also why the local position can be copied as it is.
    engine::Vector3 at = transform().localPosition();
    engine::Transform* parent = transform().parent();
    if (PoolsManager::HasPool(typeid(entities::BangParticle)))
        PoolsManager::CreateElement<entities::BangParticle>([&](entities::BangParticle& b) {
            b.SetParent(parent, false);
            b.transform().SetLocalPosition(at);
            b.transform().SetLocalEulerAngles(engine::Vector3(0.0f));
        });
    Destroy();
}

void PortalsPair::VisitFields(engine::FieldVisitor& v) {
    Obstacle::VisitFields(v);
    v.Field("pushForce", pushForce);
    engine::ReferenceComponent<Portal>(v, "entry", entry);
    engine::ReferenceComponent<Portal>(v, "exit", exit);
}

void Cannon::OnEnable() {
    Node::OnEnable();
    // The delay comes first, so enabling the cannon does not fire at once; the first ball leaves
    // after three seconds.
    Sequence({Delay(fireInterval), Finish([this] { Fire(); }), Loops()});
}

void Cannon::Fire() {
    // The offset is in world axes and ignores the cannon's rotation: a cannon at (0, 0, 50) fires
    // from (0, 2.5, 46).
    engine::Vector3 at = transform().position() + engine::Vector3(0.0f, 2.5f, -4.0f);
    if (PoolsManager::HasPool(typeid(CannonBall)))
        PoolsManager::CreateElement<CannonBall>([&](CannonBall& b) { b.transform().SetPosition(at); });
    if (PoolsManager::HasPool(typeid(entities::BangParticle)))
        PoolsManager::CreateElement<entities::BangParticle>([&](entities::BangParticle& b) {
            b.transform().SetPosition(at);
            b.transform().SetLocalEulerAngles(engine::Vector3(-60.0f, 0.0f, 0.0f));
        });
    Events::CannonFired.Call(this);
}

void CannonBall::OnCreate() {
    Obstacle::OnCreate();
    auto& random = engine::Random::Global();
    // Lift and push are rolled separately, each within 10 percent of its base value, so shots
    // differ in arc as well as speed. Negative z points back along the course.
    SetForce(0.0f, random.Range(0.9f, 1.1f) * 500000.0f, random.Range(0.9f, 1.1f) * -1200000.0f);
    SetTorque(-100000.0f, 0.0f, 0.0f);
    // The sequence below changes the scale before destroying the ball, so a reused ball has to be
    // set back to full size here.
    SetScale(1.0f);
    Sequence({Delay(1.7f), Scale(0.2f, 0.0f), Finish([this] { Destroy(); })});
}

void FinishParticle::AwakeEntity() {
    Obstacle::AwakeEntity();
    particles = gameObject().GetComponentsInChildren<engine::ParticleSystem>(true);
}

void FinishParticle::Subscribe() {
    Obstacle::Subscribe();
    // Must stay paired with the removal in Unsubscribe, which names the same method and object.
    Events::LevelSucceed += framework::Method<&FinishParticle::OnLevelSucceed>(this);
}

void FinishParticle::Unsubscribe() {
    Obstacle::Unsubscribe();
    Events::LevelSucceed -= framework::Method<&FinishParticle::OnLevelSucceed>(this);
}

void FinishParticle::OnLevelSucceed(int, int) { PlayParticles(); }

void FinishParticle::PlayParticles() {
    for (auto* p : particles) p->Play(false);
    // Sent even when no particle systems were found.
    Events::FinishParticlesStarted.Call();
}

}  // namespace vantor::application::generation

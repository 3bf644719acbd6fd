/*
 * Shows a turning, pulsing key and flies it into the player who touches it. OnCreate restores the
 * rest pose taken in AwakeEntity and starts the idle tweens, or destroys the key at once when the
 * level hands none out. A touch only sets the target and a flag; Update then calls Step each frame
 * until the key is close enough to vanish. Two events mark the way, one at the touch and one on
 * arrival.
 */
#include "game/generation/pickups/Key.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics/Collider.hpp"
#include "game/Events.hpp"
#include "game/generation/obstacles/RacerLookup.hpp"
#include "game/managers/KeysManager.hpp"
#include "game/managers/TimeManager.hpp"

namespace vantor::application::generation {

void Key::VisitFields(engine::FieldVisitor& v) {
    DynamicGenerationElement::VisitFields(v);
    v.Field("positionCurve", positionCurve);
    v.Field("scaleCurve", scaleCurve);
    v.Reference("keyParent", [this](engine::GameObject* g) { keyParent = g; });
    v.Reference("keyMesh", [this](engine::GameObject* g) { keyMesh = g; });
}

// Must run before OnCreate, which resets the mesh and its parent to the pose remembered here.
void Key::AwakeEntity() {
    DynamicGenerationElement::AwakeEntity();
    collider_ = gameObject().GetComponent<engine::Collider>();
    if (keyMesh) {
        defaultKeyMeshRotation = keyMesh->transform().localEulerAngles();
        defaultKeyMeshScale = keyMesh->transform().localScale();
    }
    if (keyParent) {
        defaultKeyParentRotation = keyParent->transform().localEulerAngles();
        defaultKeyParentScale = keyParent->transform().localScale();
    }
}

void Key::OnDisable() {
    DynamicGenerationElement::OnDisable();
    // The idle tweens move the mesh and parent transforms but carry this key as their target, so
    // one call ends them all.
    engine::Tweens::KillTarget(this);
}

void Key::OnCreate() {
    DynamicGenerationElement::OnCreate();
    // Old tweens have to be gone before the rest pose is written, or they would go on changing it.
    engine::Tweens::KillTarget(this);
    if (keyMesh) {
        keyMesh->transform().SetLocalEulerAngles(defaultKeyMeshRotation);
        keyMesh->transform().SetLocalScale(defaultKeyMeshScale);
    }
    if (keyParent) {
        keyParent->transform().SetLocalEulerAngles(defaultKeyParentRotation);
        keyParent->transform().SetLocalScale(defaultKeyParentScale);
    }
    SetScale(1.0f);
    if (collider_) collider_->SetEnabled(true);
    moveToTarget = false;
    deltaTime = 0.0f;
    target = nullptr;
    // Blocks place keys everywhere; the keys manager decides which level hands one out.
    if (!managers::KeysManager::IsKeyAvailable()) {
        Destroy();
        return;
    }
    namespace Tweens = engine::Tweens;
    if (keyParent)
        Tweens::LocalRotateBy(keyParent->transform(), {0, 360, 0}, 3.0f).SetLoops(-1, engine::LoopType::Incremental).SetTarget(this);
    if (keyMesh) {
        Tweens::LocalRotateBy(keyMesh->transform(), {0, 0, 360}, 3.0f).SetLoops(-1, engine::LoopType::Incremental).SetTarget(this);
        // Each round ends at the default scale it began with, so the restart after 3 seconds shows
        // no jump.
        auto pulse = Tweens::Sequence();
        pulse.Append(Tweens::Scale(keyMesh->transform(), defaultKeyMeshScale * 1.2f, 1.5f).SetEase(engine::Ease::InQuad))
            .Append(Tweens::Scale(keyMesh->transform(), defaultKeyMeshScale, 1.5f).SetEase(engine::Ease::OutQuad))
            .SetLoops(-1, engine::LoopType::Restart)
            .SetTarget(this);
    }
}

void Key::OnTriggerEnter(engine::Collider& other) {
    entities::Character* player = RacerLookup::PlayerOn(other.gameObject());
    // The flag keeps a second touch from counting the key twice during the flight.
    if (!player || moveToTarget) return;
    target = RacerLookup::TransformOf(player);
    if (collider_) collider_->SetEnabled(false);
    moveToTarget = true;
    startPosition = transform().position();
    Events::PlayerKeyCollected.Call();
}

void Key::Update() {
    if (moveToTarget) Step(engine::Time::deltaTime(), managers::TimeManager::GetTimeModification());
}

void Key::Step(float frameTime, float timeModification) {
    if (!moveToTarget || !target) return;
    deltaTime += frameTime;
    float k = deltaTime / flightTime;
    // Starts from the current position, not the first one, so the curve gives the share of the
    // remaining gap to cover this frame. With a share of 0.5, a gap of 4 becomes 2, then 1 if the
    // share stays the same, and a moving player is still caught.
    engine::Vector3 p = engine::math::Lerp(transform().position(), target->position(),
                                           engine::math::Clamp01(positionCurve.Evaluate(k) * timeModification));
    transform().SetPosition(p);
    SetScale(engine::math::LerpUnclamped(1.0f, 0.0f, scaleCurve.Evaluate(k) * timeModification));
    // Closeness ends the flight, not the clock: flightTime only sets how fast the curves are read,
    // with k at 0.5 after 0.35 seconds.
    if (engine::math::Distance(p, target->position()) < 0.1f) {
        moveToTarget = false;
        Events::KeyFlewToPlayer.Call();
        Destroy();
    }
}

}  // namespace vantor::application::generation

/*
 * Keeps at most one pole for a racer and passes the racer's commands on to it. A pole comes from
 * the pool, is bound to the character, then placed at this node and turned to the racer's heading.
 * UpdateStickPosition repeats that placing for as long as the pole is held. `currentStick` is the
 * shared state: while it is null, the commands do nothing and a new pole may be spawned.
 */
#include "game/entities/pole/StickSpawner.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Layers.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "framework/managers/PoolsManager.hpp"
#include "game/Events.hpp"
#include "game/entities/characters/Character.hpp"
#include "game/entities/pole/Stick.hpp"
#include "game/generation/pickups/Boards.hpp"

namespace vantor::application::entities {

using engine::Vector3;

namespace {
// Searches depth first and returns the first match, or null. The root's own name is not tested.
engine::Transform* FindDeep(engine::Transform& root, std::string_view name) {
    for (engine::Transform* c : root.children()) {
        if (c->gameObject().name() == name) return c;
        if (engine::Transform* t = FindDeep(*c, name)) return t;
    }
    return nullptr;
}
}  // namespace

void StickSpawner::VisitFields(engine::FieldVisitor& v) {
    Node::VisitFields(v);
    v.Reference("leftIKPoint", [this](engine::GameObject* go) { leftIKPoint = go ? &go->transform() : nullptr; });
    v.Reference("rightIKPoint", [this](engine::GameObject* go) { rightIKPoint = go ? &go->transform() : nullptr; });
}

void StickSpawner::Awake() {
    Node::Awake();
    currentCharacter = gameObject().GetComponentInParent<Character>();
    // The figure's rig names its grip points; the hands hold the pole there.
    if (currentCharacter) {
        // References set in the template win; the search fills just the empty ones.
        if (!leftIKPoint) leftIKPoint = FindDeep(currentCharacter->transform(), "Grip.L");
        if (!rightIKPoint) rightIKPoint = FindDeep(currentCharacter->transform(), "Grip.R");
    }
}

void StickSpawner::SpawnStick(bool forced) {
    if (currentStick) return;
    // `forced` skips the check for obstacles, but not the rule of one pole at a time.
    if (!forced && !IsSpawnAllowed()) return;
    currentStick = framework::PoolsManager::CreateElement<Stick>();
    if (!currentStick) return;
    currentStick->BindToCharacter(currentCharacter);
    currentStick->SetStickPosition(transform().position());
    if (currentCharacter) currentStick->SetStickRotation(currentCharacter->currentAngleY + 180.0f);
    // Raised last, so listeners find the pole already bound and placed.
    Events::CharacterStickSpawned.Call(currentCharacter);
}

bool StickSpawner::IsSpawnAllowed() const {
    auto* physics = engine::PhysicsWorld::Find(gameObject().world());
    if (!physics) return true;
    // The mask is built on the first call and kept. The hit list is reused between calls to save
    // allocations.
    static const engine::LayerMask mask = engine::Layers::GetMask({groundLayerName, interactableLayerName});
    static thread_local std::vector<engine::RaycastHit> hits;
    physics->BoxCastAll(transform().position(), Vector3(0.5f, 0.8f, 0.5f), Vector3(0, 0, 1), hits,
                        engine::Quaternion(1, 0, 0, 0), raycastDistance, mask, engine::QueryTriggers::Collide);
    // One hit outside a Trampoline is enough to refuse, triggers included; hits on trampolines
    // alone, or no hits, allow the pole.
    for (const auto& h : hits)
        if (!h.gameObject || !h.gameObject->GetComponentInParent<generation::Trampoline>()) return false;
    return true;
}

void StickSpawner::StickJump() {
    if (currentStick) currentStick->Jump();
}

void StickSpawner::StickRunBehaviour() {
    if (currentStick) currentStick->RunBehaviour();
}

void StickSpawner::ReleaseStick() {
    if (!currentStick) return;
    currentStick->ReleaseStick();
    // Forgetting the dropped pole lets SpawnStick hand out a new one while the old one is still
    // lying on the course.
    currentStick = nullptr;
}

void StickSpawner::Reset() {
    if (currentStick) currentStick->Destroy();
    currentStick = nullptr;
}

void StickSpawner::UpdateStickPosition() {
    if (!currentStick) return;
    currentStick->SetStickPosition(transform().position());
    if (currentCharacter) currentStick->SetStickRotation(currentCharacter->currentAngleY + 180.0f);
}

HandIK StickSpawner::GetIK() const {
    // Both grips are needed: if either is missing, both hands aim at this node.
    if (!leftIKPoint || !rightIKPoint) return HandIK(transform(), transform());
    return HandIK(*leftIKPoint, *rightIKPoint);
}

}  // namespace vantor::application::entities

/*
 * Judges one vault over the bar and shows the verdict. The player's body or pole entering the
 * plank's trigger, or his body hitting the bar, leads to ContactWithPlayer, which settles the
 * result once and runs the positive or negative reaction. The reaction colours the bar and arrows,
 * flips the boards one after another and raises its event. OnEnable puts all of it back for the
 * next use.
 */
#include "game/generation/pickups/Plank.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "game/Events.hpp"
#include "game/entities/effects/ScalableChild.hpp"
#include "game/generation/obstacles/RacerLookup.hpp"
#include "game/managers/CounterManager.hpp"

namespace vantor::application::generation {

void PlankBar::VisitFields(engine::FieldVisitor& v) {
    Node::VisitFields(v);
    v.Field("defaultColor", defaultColor);
    v.Field("completeColor", completeColor);
    v.Field("failColor", failColor);
    engine::ReferenceComponent<entities::ScalableChild>(v, "child", child);
}

// Remembers the resting pose, which OnReset needs after the bar has been knocked down.
void PlankBar::Awake() {
    Node::Awake();
    startPosition_ = transform().localPosition();
    startRotation_ = transform().localRotation();
}

void PlankBar::Apply() {
    renderers_.clear();
    gameObject().GetComponentsInChildren(renderers_, true);
    // The scalable child's own renderer is left out, as the child gets the block through
    // SetMpBlock.
    for (auto* r : renderers_)
        if (!child || &r->gameObject() != &child->gameObject()) r->SetPropertyBlock(mpBlock_);
}

void PlankBar::OnReset() {
    mpBlock_.SetColor(materialFinalColorName, defaultColor);
    Apply();
    if (child) {
        child->OnReset();
        child->SetMpBlock(&mpBlock_);
    }
    transform().SetLocalPosition(startPosition_);
    transform().SetLocalRotation(startRotation_);
    if (auto* b = body()) {
        // Stops the leftover motion of an earlier fall, then makes the bar kinematic so that it
        // hangs still until it is hit.
        b->SetVelocity(engine::Vector3(0.0f));
        b->SetAngularVelocity(engine::Vector3(0.0f));
        b->SetKinematic(true);
    }
}

void PlankBar::StartAnimation(bool isCompleted) {
    mpBlock_.SetColor(materialFinalColorName, isCompleted ? completeColor : failColor);
    Apply();
    if (child) {
        child->SetMpBlock(&mpBlock_);
        child->StartAnimation();
    }
}

void PlankBar::OnCollisionEnter(const engine::Collision& collision) {
    if (!plank || !collision.gameObject) return;
    entities::Character* player = RacerLookup::PlayerOn(*collision.gameObject);
    if (!player) return;
    // Touching the bar fails the vault however high the body is. If the verdict was already given,
    // the call changes nothing, yet the bar still drops.
    plank->ContactWithPlayer(RacerLookup::TransformOf(player), true);
    // Knocked off: the bar falls.
    if (auto* b = body()) b->SetKinematic(false);
}

void PlankBoard::VisitFields(engine::FieldVisitor& v) {
    Node::VisitFields(v);
    v.Field("completeMesh", completeMesh);
    v.Field("failMesh", failMesh);
}

void PlankBoard::OnReset() {
    // A flip still waiting or running from the last use would turn the board away from its rest
    // pose.
    StopTweens(false, false);
    transform().SetEulerAngles(engine::Vector3(-180.0f, 90.0f, 0.0f));
}

void PlankBoard::StartAnimation(bool isCompleted, float delay) {
    SetMesh(isCompleted ? completeMesh : failMesh);
    // The event is raised once for each board, after its delay and just before it turns.
    Sequence({Delay(delay), Finish([] { Events::PlankBoardShown.Call(); }),
              RotateBy(0.4f, 0, 0, -180).SetEase(engine::Ease::OutBounce)});
}

void Plank::VisitFields(engine::FieldVisitor& v) {
    DynamicGenerationElement::VisitFields(v);
    v.Reference("snap", [this](engine::GameObject* g) { snap = g; });
    engine::ReferenceComponent<PlankBar>(v, "bar", bar);
}

void Plank::AwakeEntity() {
    DynamicGenerationElement::AwakeEntity();
    // The lists are emptied first because this can run more than once: OnPooledCopyMade calls it
    // directly.
    boards.clear();
    gameObject().GetComponentsInChildren(boards, true);
    arrows.clear();
    gameObject().GetComponentsInChildren(arrows, true);
    // Keeps only entities whose name begins with "Arrow": "Arrow_2" stays, "LeftArrow" goes, and
    // so does the plank itself.
    std::erase_if(arrows, [this](entities::Entity* e) { return e == this || e->gameObject().name().rfind("Arrow", 0) != 0; });
    // Without this link the bar ignores its collisions.
    if (bar) bar->plank = this;
}

void Plank::OnEnable() {
    DynamicGenerationElement::OnEnable();
    isActivated = false;
    if (bar) bar->OnReset();
    for (auto* b : boards) b->OnReset();
    for (auto* a : arrows) {
        a->SetMpBlockColor(bar ? bar->defaultColor : engine::Color::White(), ColorTypes::Base);
        a->SetScale(1.0f);
    }
    currentHeight = maxHeight;
}

void Plank::OnTriggerEnter(engine::Collider& other) {
    // Body and pole are looked up separately, and whichever comes first settles the vault.
    if (entities::Character* p = RacerLookup::PlayerOn(other.gameObject())) ContactWithPlayer(RacerLookup::TransformOf(p), false);
    if (entities::Character* r = RacerLookup::LivePoleRacerOf(other.gameObject()); RacerLookup::IsPlayer(r))
        ContactWithPlayer(RacerLookup::TransformOf(r), false);
}

void Plank::ContactWithPlayer(engine::Transform* player, bool forceFail) {
    if (isActivated) return;
    isActivated = true;
    // Only a player strictly higher than the snap point clears the bar; level with it, or with no
    // player or snap, the vault fails.
    bool above = player && snap && player->position().y > snap->transform().position().y;
    if (above && !forceFail) PositiveReaction();
    else
        NegativeReaction();
}

void Plank::PositiveReaction() {
    managers::CounterManager::AddCurrency(Reward());
    if (bar) bar->StartAnimation(true);
    // Boards start 0.1 seconds apart in list order, so the third one waits 0.2.
    for (size_t i = 0; i < boards.size(); ++i) boards[i]->StartAnimation(true, 0.1f * static_cast<float>(i));
    for (auto* a : arrows) {
        a->SetMpBlockColor(bar ? bar->completeColor : engine::Color::White(), ColorTypes::Base);
        a->Sequence({a->Scale(0.15f, 1.2f).SetEase(engine::Ease::OutBack)});
    }
    Events::PlankPositiveReaction.Call();
}

void Plank::NegativeReaction() {
    if (bar) bar->StartAnimation(false);
    for (size_t i = 0; i < boards.size(); ++i) boards[i]->StartAnimation(false, 0.1f * static_cast<float>(i));
    for (auto* a : arrows) {
        a->SetMpBlockColor(bar ? bar->failColor : engine::Color::White(), ColorTypes::Base);
        a->Sequence({a->Scale(0.15f, 0.8f).SetEase(engine::Ease::OutBack)});
    }
    Events::PlankNegativeReaction.Call();
}

}  // namespace vantor::application::generation

/*
 * Flies a pooled node from a world position into a target node. Either start method ends in
 * StartMoveFrom, which reparents the node, aims the trail, lets TweenScale run the size and moves
 * it for 0.9 s; then the arrival action runs and the node is destroyed. Being disabled mid-flight
 * drops the action unrun.
 */
#include "game/entities/ui/MovingStar.hpp"

#include <cmath>

#include "engine/core/GameObject.hpp"

namespace vantor::application::entities {

using engine::Ease;
using engine::Vector3;

void MovingStar::VisitFields(engine::FieldVisitor& v) {
    Node::VisitFields(v);
    engine::ReferenceComponent<framework::Node>(v, "trail", trail);
    v.Field("positionOffset", positionOffset);
    v.Field("finalScale", finalScale);
}

void MovingStar::StartMove(framework::Node* start, framework::Node* finish, Action action) {
    StartMoveFrom(start ? start->transform().position() : transform().position(), finish, std::move(action));
}

void MovingStar::StartMoveFrom(const Vector3& startWorld, framework::Node* finish, Action action) {
    action_ = std::move(action);
    flying_ = true;
    // Parented first, placed second: the local position read below is then the offset from the
    // target, and the move ends at positionOffset in the target's space.
    if (finish) SetParent(finish, false);
    transform().SetPosition(startWorld);
    Vector3 local = GetPosition();
    if (trail) {
        trail->SetScaleY(0.0f);
        // The trail points back along the way the key came.
        Vector3 down(0.0f, -150.0f, 0.0f);
        float lenA = std::sqrt(local.x * local.x + local.y * local.y), lenB = 150.0f;
        // Angle between straight down and the way back to the start. A start directly to the
        // right, local (300, 0), gives a zero dot product and so 90 degrees; one to the left gives
        // -90.
        float angle = 0.0f;
        if (lenA > 1e-3f) {
            float c = std::clamp((local.x * down.x + local.y * down.y) / (lenA * lenB), -1.0f, 1.0f);
            angle = std::acos(c) * 57.29578f;
        }
        trail->SetRotationZ(local.x < 0 ? -angle : angle);
        trail->Sequence({trail->Delay(0.4f), trail->Scale(0.4f, Vector3(1.0f)).SetEase(Ease::OutQuad),
                         trail->Scale(0.1f, Vector3(1.0f, 0.0f, 1.0f)).SetEase(Ease::InCubic)});
    }
    TweenScale();
    Sequence({Move(0.9f, positionOffset).SetEase(Ease::InBack), Finish([this] {
                  flying_ = false;
                  // Moved out before the call, so action_ is already empty while the callback
                  // runs.
                  Action done = std::move(action_);
                  action_ = nullptr;
                  if (done) done();
                  Destroy();
              })});
}

void MovingStar::TweenScale() {
    SetScale(1.0f);
    Sequence({Delay(0.7f), Scale(0.2f, finalScale).SetEase(Ease::OutCubic)});
}

void MovingKey::TweenScale() {
    SetScale(0.0f);
    Sequence({Scale(0.2f, 1.0f).SetEase(Ease::OutQuad), Delay(0.3f), Scale(0.2f, finalScale).SetEase(Ease::InCubic)});
}

void MovingStar::OnDisable() {
    Node::OnDisable();
    // Cut short (its screen went away): no arrival. It cannot leave its parent from
    // inside the parent's deactivation; the next flight of its pool takes it back.
    flying_ = false;
    action_ = nullptr;
}

}  // namespace vantor::application::entities

/*
 * Drops the child pieces from above the node's top edge to below its bottom edge, each with one
 * looping tween for the fall and one for the spin. Play calls Stop first, so a new run does not
 * pile tweens on an old one. playing_ stays true until Stop, even after the last piece has landed.
 */
#include "game/entities/ui/Confetti.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Random.hpp"

namespace vantor::application::entities {

using engine::Ease;

void Confetti::VisitFields(engine::FieldVisitor& v) {
    Node::VisitFields(v);
    v.Field("falls", falls);
    v.Field("fallTime", fallTime);
}

void Confetti::Play() {
    Stop();
    Activate();
    playing_ = true;
    float w = GetWidth(), h = GetHeight();
    // Its own stream, so the paper does not change what a seeded race draws next.
    static engine::Random rnd(7);
    for (framework::Node* piece : Pieces()) {
        // The list includes this node, and moving it would carry all the paper along.
        if (piece == this) continue;
        piece->Activate();
        float x = rnd.Range(-0.5f, 0.5f) * w;
        float delay = rnd.Range(0.0f, fallTime);
        float spin = rnd.Range(-540.0f, 540.0f);
        float sway = rnd.Range(-90.0f, 90.0f);
        piece->SetPosition(x, h * 0.5f + 60.0f);
        piece->SetRotation(rnd.Range(0.0f, 360.0f));
        // Start and end lie 60 units outside the node: a height of 1000 gives a fall from 560 to
        // -560.
        piece->Sequence({piece->Delay(delay), piece->Move(fallTime, engine::Vector3(x + sway, -h * 0.5f - 60.0f, 0.0f)),
                         piece->Loops(falls, engine::LoopType::Restart)});
        // Incremental carries the angle on from one fall to the next, while the fall itself
        // restarts at the top.
        piece->Sequence({piece->Delay(delay), piece->RotateBy(fallTime, spin), piece->Loops(falls, engine::LoopType::Incremental)});
    }
}

void Confetti::Stop() {
    playing_ = false;
    for (framework::Node* piece : Pieces())
        if (piece != this) piece->StopTweens(false, false);
    Deactivate();
}

std::vector<framework::Node*>& Confetti::Pieces() {
    pieces_.clear();
    gameObject().GetComponentsInChildren(pieces_, true);
    return pieces_;
}

}  // namespace vantor::application::entities

/*
 * Flies a reward to its counter and runs the caller's action on arrival. The public StartMove
 * forms set the start position and end in the one that takes only the finish node, which moves the
 * element under that node and tweens it to the node's origin. Arrive then bursts, pays and books
 * the return to the pool. OnDisable covers a flight that is cut short, and its owner must later
 * call ReturnIfStranded to send the hidden element back.
 */
#include "game/entities/effects/CurrencyToCounter.hpp"

#include "engine/core/GameObject.hpp"
#include "game/Events.hpp"

namespace vantor::application::entities {

using engine::Ease;
using engine::Vector3;

void CurrencyToCounter::VisitFields(engine::FieldVisitor& v) {
    Element::VisitFields(v);
    engine::ReferenceComponent<framework::Node>(v, "mainParticle", mainParticle);
    engine::ReferenceComponent<framework::Node>(v, "trailParticle", trailParticle);
    engine::ReferenceComponent<framework::Node>(v, "bangParticle", bangParticle);
}

void CurrencyToCounter::OnCreate() {
    Element::OnCreate();
    // A pooled copy still carries its last flight's flags, burst and faded pieces, so they are
    // reset before it is used again.
    action_ = nullptr;
    flying_ = false;
    paid_ = false;
    stranded_ = false;
    StopBang();
    if (mainParticle) mainParticle->SetFade(1.0f);
    if (trailParticle) trailParticle->SetFade(1.0f);
}

void CurrencyToCounter::StartMove(framework::Node* startNode, framework::Node* finishNode,
                                  const std::function<void()>& action) {
    // Starts at the origin of the paying node.
    if (startNode) SetParent(startNode, false);
    SetPosition(Vector3(0.0f));
    StartMove(finishNode, action);
}

void CurrencyToCounter::StartMove(const Vector3& localStart, framework::Node* finishNode,
                                  const std::function<void()>& action) {
    // Measured from the parent the element has now, as the change to the finish node comes
    // afterwards.
    SetPosition(localStart);
    StartMove(finishNode, action);
}

void CurrencyToCounter::StartMove(framework::Node* finish, const std::function<void()>& action) {
    StopBang();
    // Keeps the place on screen while changing parent, so the flight to local zero runs from the
    // start point to the counter.
    if (finish) SetParent(finish, true);
    SetScale(1.0f);
    action_ = action;
    paid_ = false;
    flying_ = true;
    CurrencyToCounterStart();
    // Drops a move still under way, so its Arrive does not fire during the new flight.
    StopTween(moveTweenName, false);
    Sequence({Move(moveTime, Vector3(0.0f)).SetEase(Ease::InQuad), Finish([this] { Arrive(); }), Name(moveTweenName)});
    if (mainParticle) {
        mainParticle->SetScale(0.7f);
        // The two steps share the flight's 0.5 seconds: 0.2 growing to 1.15, then 0.3 shrinking to
        // 0.9.
        mainParticle->Sequence({mainParticle->Scale(moveTime * 0.4f, 1.15f).SetEase(Ease::OutQuad),
                                mainParticle->Scale(moveTime * 0.6f, 0.9f).SetEase(Ease::InQuad)});
    }
}

void CurrencyToCounter::Arrive() {
    flying_ = false;
    PlayBang();
    if (mainParticle) mainParticle->SetFade(0.0f);
    if (trailParticle) trailParticle->SetFade(0.0f);
    CurrencyToCounterFinish();
    Pay();
    Sequence({Delay(returnDelay), Finish([this] { Destroy(); })});
}

void CurrencyToCounter::Pay() {
    if (paid_) return;
    // The flag is set and the action moved out before the call, so an action that leads back here
    // cannot pay twice.
    paid_ = true;
    auto action = std::move(action_);
    action_ = nullptr;
    if (action) action();
}

void CurrencyToCounter::OnDisable() {
    Element::OnDisable();
    // Cut short (the counter hidden mid-flight) or hidden while lingering: the reward
    // still arrives. Leaving the pool is left to ReturnIfStranded, outside the
    // deactivation walk that brought us here.
    if (flying_) Pay();
    flying_ = false;
    // Still handed out though hidden, so it is marked for a later return.
    stranded_ = isCreated();
}

void CurrencyToCounter::ReturnIfStranded() {
    if (!stranded_) return;
    stranded_ = false;
    // An element shown again in the meantime is left alone.
    if (isCreated() && !gameObject().activeInHierarchy()) Destroy();
}

void CurrencyToCounter::PlayBang() {
    if (!bangParticle) return;
    framework::Node* b = bangParticle;
    // Ends the last burst's tweens, which would otherwise fight the new ones over scale and fade.
    b->StopTweens(false, false);
    b->Activate();
    b->SetScale(0.4f);
    b->SetFade(1.0f);
    b->Sequence({b->Scale(0.35f, 1.6f).SetEase(Ease::OutCubic)});
    b->Sequence({b->Fade(0.35f, 0.0f).SetEase(Ease::InQuad)});
}

void CurrencyToCounter::StopBang() {
    if (!bangParticle) return;
    bangParticle->StopTweens(false, false);
    bangParticle->SetFade(0.0f);
}

void CoinToCounter::CurrencyToCounterStart() { Events::CoinToCounterStart.Call(); }
void CoinToCounter::CurrencyToCounterFinish() { Events::CoinToCounterFinish.Call(); }

}  // namespace vantor::application::entities

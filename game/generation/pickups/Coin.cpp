/*
 * Spins a coin until the player's body enters its trigger, then flies, shrinks and spins it into
 * the racer for 0.3 seconds and destroys it. The collected event goes out at the touch, not on
 * arrival.
 */
#include "game/generation/pickups/Coin.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/physics/Collider.hpp"
#include "game/Events.hpp"
#include "game/generation/obstacles/RacerLookup.hpp"

namespace vantor::application::generation {

void Coin::AwakeEntity() {
    DynamicGenerationElement::AwakeEntity();
    collider = gameObject().GetComponent<engine::Collider>();
}

void Coin::OnCreate() {
    DynamicGenerationElement::OnCreate();
    if (collider) collider->SetEnabled(true);
    SetScale(1.0f);
    Sequence({RotateBy(3.0f, 0, 360, 0), Loops(engine::LoopType::Incremental)});
}

void Coin::OnTriggerEnter(engine::Collider& other) {
    entities::Character* player = RacerLookup::PlayerOn(other.gameObject());
    // A disabled collider doubles as the taken mark, so a second touch during the flight counts
    // nothing; OnCreate enables it again.
    if (!player || (collider && !collider->enabled())) return;
    if (collider) collider->SetEnabled(false);
    StopTweens(false, false);
    // Kept on the coin: a setter holding only `this` fits in the function's own room.
    flightTarget_ = RacerLookup::TransformOf(player);
    flightStart_ = transform().position();
    Sequence({Value(0.3f, 0.0f, 1.0f, [this](float k) {
                  // The target is read at each step, so the coin lands on a racer who keeps
                  // moving. Without a target it drifts up from its start.
                  engine::Vector3 to = (flightTarget_ ? flightTarget_->position() : flightStart_) +
                                       engine::Vector3(0.0f, 0.7f, 0.3f);
                  transform().SetPosition(engine::math::Lerp(flightStart_, to, k));
              }),
              Finish([this] { Destroy(); })});
    Sequence({Scale(0.3f, 0.0f)});
    Sequence({RotateBy(0.3f, 0, 720, 0)});
    Events::PlayerCoinCollected.Call();
}

}  // namespace vantor::application::generation

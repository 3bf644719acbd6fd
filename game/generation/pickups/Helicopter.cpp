/*
 * Runs the helicopter's flight as a set of tweens steered by a few flags. Update measures the gap
 * to the player and starts first the rotors, then the take-off. The take-off sequence opens the
 * pursuit, closes it after pursuitTime and ends in Destroy. Meanwhile LateUpdate picks hover
 * spots, applies the pursuit rule and moves the body by speedZ, which the tweens only ramp up or
 * down. The finish event cuts all this short and sends the helicopter up early.
 */
#include "game/generation/pickups/Helicopter.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/core/Random.hpp"
#include "game/Events.hpp"
#include "game/generation/obstacles/RacerLookup.hpp"
#include "game/managers/StatesManager.hpp"
#include "game/managers/TimeManager.hpp"

namespace vantor::application::generation {

using engine::Ease;

void Helicopter::VisitFields(engine::FieldVisitor& v) {
    DynamicGenerationElement::VisitFields(v);
    v.Reference("propellerMain", [this](engine::GameObject* g) { propellerMain = g; });
    v.Reference("propellerRear", [this](engine::GameObject* g) { propellerRear = g; });
}

void Helicopter::Subscribe() {
    DynamicGenerationElement::Subscribe();
    Events::FinishState += framework::Method<&Helicopter::OnFinishState>(this);
}

void Helicopter::Unsubscribe() {
    DynamicGenerationElement::Unsubscribe();
    Events::FinishState -= framework::Method<&Helicopter::OnFinishState>(this);
}

// Puts back the flags, speeds and rotor pose that an earlier flight left behind. Forgetting
// lastPlayerPosition matters too: an old one would read as a huge player speed on the first frame.
void Helicopter::OnCreate() {
    DynamicGenerationElement::OnCreate();
    isWaitingForPlayerPropellerStart = true;
    isWaitingForPlayerFlightStart = true;
    isPursuitMode = false;
    isFloatingChangeNeeded = false;
    hasLastPlayerPosition = false;
    speedZ = 0.0f;
    propellersRotationDamping = 0.0f;
    if (propellerMain) propellerMain->transform().SetLocalRotation(engine::Quaternion(1, 0, 0, 0));
    if (propellerRear) propellerRear->transform().SetLocalRotation(engine::Quaternion(1, 0, 0, 0));
}

void Helicopter::Update() {
    if (managers::StatesManager::currentState != managers::StatesManager::State::Game) return;
    if (engine::Transform* t = RacerLookup::TransformOf(RacerLookup::Player())) CheckDistance(t->position().z);
}

// The gap shrinks as the player comes closer and turns negative once he is past. Each waiting flag
// drops at its first start, so neither start repeats, and both can happen in one frame if the gap
// is already under 30.
void Helicopter::CheckDistance(float playerZ) {
    float dz = transform().position().z - playerZ;
    if (isWaitingForPlayerPropellerStart && dz < waitingForPlayerStartPropellerDistance) StartPropeller();
    if (isWaitingForPlayerFlightStart && dz < waitingForPlayerStartFlightDistance) StartTakeOff();
}

void Helicopter::StartPropeller() {
    isWaitingForPlayerPropellerStart = false;
    Events::HelicopterFlightStarted.Call(1.1f, this);
    // InCubic keeps the rotors slow at first: halfway through the two seconds the damping is
    // 0.125, which LateUpdate turns into 10 degrees a frame at a time modification of 1, against
    // 80 at full speed.
    Sequence({Value(2.0f, 0.0f, 1.0f, [this](float d) { propellersRotationDamping = d; }).SetEase(Ease::InCubic)});
}

void Helicopter::StartTakeOff() {
    isWaitingForPlayerFlightStart = false;
    // The whole flight is one named sequence: 2 seconds up, 10 of pursuit, 2 of climbing, 1 of
    // waiting, then Destroy, 15 seconds in all. The name lets OnFinishState stop it at any stage.
    Sequence({MoveBy(takeOffTime, 0, takeOffHeight, 0, true).SetEase(Ease::InOutCubic), Finish([this] {
                  isPursuitMode = true;
                  isFloatingChangeNeeded = true;
              }),
              Delay(pursuitTime), Finish([this] {
                  // The hover tween writes y outright and would fight the climb that follows, so
                  // it goes first. Both flags are cleared because the finish steps of the stopped
                  // tweens are what set them again.
                  StopTween("floating", false);
                  isFloatingChangeNeeded = false;
                  StopTween("speedTween", false);
                  isPursuitMode = false;
                  Sequence({Value(2.0f, speedZ, 0.0f, [this](float s) { speedZ = s; }).SetEase(Ease::OutQuad)});
                  Sequence({Rotate(2.0f, 0, 0, 0).SetEase(Ease::InOutCubic)});
              }),
              MoveBy(2.0f, 0, flyAwayHeight, 0, true).SetEase(Ease::InQuad), Delay(1.0f), Finish([this] { Destroy(); }),
              Name("mainTween")});
    Sequence({Value(dampingTweenTime, 0.0f, speedZMax, [this](float s) { speedZ = s; }).SetEase(Ease::InOutSine)});
    Sequence({RotateBy(2.0f, 17, 0, 0).SetEase(Ease::InOutCubic)});
}

void Helicopter::UpdatePursuit(float playerSpeedZ, float playerZ) {
    if (!isPursuitMode) return;
    float dz = transform().position().z - playerZ;
    auto chase = [this](float to) {
        // Pursuit is off while the speed ramps for a second, otherwise every frame would start
        // another ramp; the finish step turns it on again.
        isPursuitMode = false;
        Sequence({Value(1.0f, speedZ, to, [this](float s) { speedZ = s; }).SetEase(Ease::InOutSine),
                  Finish([this] { isPursuitMode = true; }), Name("speedTween")});
    };
    // Keeps the helicopter 10 to 20 ahead of the player. At a gap of 25, or when the player moves
    // backwards, it slows to a stop and lets him catch up; at 8 it speeds up to speedZMax; in
    // between it holds its speed.
    if (playerSpeedZ < 0.0f || dz > offsetZMax) chase(0.0f);
    else if (dz < offsetZMin)
        chase(speedZMax);
}

void Helicopter::LateUpdate() {
    float tm = managers::TimeManager::GetTimeModification();
    entities::Character* player = RacerLookup::Player();
    engine::Transform* pt = RacerLookup::TransformOf(player);
    // Floating: hover to a new spot left of the course, above the player.
    if (isFloatingChangeNeeded && pt) {
        isFloatingChangeNeeded = false;
        StopTween("floating", false);
        auto& r = engine::Random::Global();
        engine::Vector3 from = transform().position();
        engine::Vector3 to(r.Range(offsetXMax, offsetXMin), pt->position().y + r.Range(offsetYMin, offsetYMax), from.z);
        // Longer hops take longer, 10 units lasting 3 seconds, but none is shorter than 1.5, which
        // covers all hops under 5 units.
        float time = std::max(0.3f * engine::math::Distance(from, to), 1.5f);
        Sequence({Value(time, 0.0f, 1.0f, [this, from, to](float k) {
                      // Reads the position afresh and changes only x and y, since z is advanced by
                      // speedZ below while the hover runs.
                      engine::Vector3 p = transform().position();
                      p.x = engine::math::LerpUnclamped(from.x, to.x, k);
                      p.y = engine::math::LerpUnclamped(from.y, to.y, k);
                      transform().SetPosition(p);
                  }).SetEase(Ease::InOutSine),
                  Finish([this] { isFloatingChangeNeeded = true; }), Name("floating")});
    }
    if (pt) {
        engine::Vector3 now = pt->position();
        // The player's speed is the z he covered since the last frame; with no earlier position it
        // counts as 0.
        UpdatePursuit(hasLastPlayerPosition ? now.z - lastPlayerPosition.z : 0.0f, now.z);
        lastPlayerPosition = now;
        hasLastPlayerPosition = true;
    }
    auto p = transform().position();
    p.z += speedZ * tm;
    transform().SetPosition(p);
    float deg = propellersRotationDamping * 80.0f * tm;
    if (propellerMain)
        propellerMain->transform().SetLocalRotation(propellerMain->transform().localRotation() * engine::math::Euler(0, deg, 0));
    if (propellerRear)
        propellerRear->transform().SetLocalRotation(propellerRear->transform().localRotation() * engine::math::Euler(deg, 0, 0));
}

void Helicopter::OnFinishState() {
    // An instance that is not on the course ignores the event.
    if (!isCreated()) return;
    StopTween("speedTween", false);
    // Left running, the main sequence would later climb and destroy the helicopter a second time.
    StopTween("mainTween", false);
    StopTween("floating", false);
    isFloatingChangeNeeded = false;
    isPursuitMode = false;
    Sequence({Value(2.0f, speedZ, 0.0f, [this](float s) { speedZ = s; }).SetEase(Ease::OutQuad)});
    Sequence({MoveBy(2.0f, 0, flyAwayHeight, 0, true).SetEase(Ease::InQuad), Delay(1.0f), Finish([this] { Destroy(); })});
    Sequence({Rotate(2.0f, 0, 0, 0).SetEase(Ease::InOutCubic)});
}

}  // namespace vantor::application::generation

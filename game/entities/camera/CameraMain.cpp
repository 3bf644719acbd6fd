/*
 * Moves a camera rig of nested nodes: the rig follows the racer, the position node under it
 * carries the framing and the shakes, and the camera node carries the field of view. Game events
 * start tweens on these nodes or set flags. LateUpdate then drifts the target, estimates the
 * racer's next step, follows with damping per axis and, during the race, shifts the rig to keep
 * the racer in the picture. The event tweens scale currentPositionDamping, which the follow step
 * reads. Awake has to come before the events, as handlers use its nodes without a check.
 */
#include "game/entities/camera/CameraMain.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/Layers.hpp"
#include "engine/core/Random.hpp"
#include "engine/render/Camera.hpp"
#include "framework/managers/SettingsManager.hpp"
#include "game/Events.hpp"
#include "game/entities/characters/CharacterStates.hpp"
#include "game/entities/characters/Player.hpp"
#include "game/entities/characters/RaceContext.hpp"
#include "game/entities/effects/WindParticle.hpp"
#include "game/managers/PlayerManager.hpp"
#include "game/managers/StatesManager.hpp"
#include "game/settings/Application.hpp"

namespace vantor::application::entities {

using engine::Ease;
using engine::Vector3;
using State_ = managers::StatesManager::State;
namespace math = engine::math;

namespace {
const settings::Application& Settings() { return framework::SettingsManager::GetSettings<settings::Application>(); }

// A child of that name without a Node does not count: it is left alone and a new child is added
// beside it.
framework::Node& ChildNode(engine::Transform& parent, const char* name) {
    if (engine::Transform* t = parent.Find(name))
        if (auto* n = t->gameObject().GetComponent<framework::Node>()) return *n;
    auto& go = engine::GameObject::Create(name, &parent);
    return go.AddComponent<framework::Node>();
}
}  // namespace

void CameraMain::VisitFields(engine::FieldVisitor& v) {
    Camera::VisitFields(v);
    engine::ReferenceComponent<framework::Node>(v, "position", position);
    engine::ReferenceComponent<framework::Node>(v, "camera", camera);
}

void CameraMain::Awake() {
    Camera::Awake();
    // Position comes first because the camera node is looked up, or created, beneath it.
    if (!position) position = &ChildNode(transform(), "Position");
    if (!camera) camera = &ChildNode(position->transform(), "Camera");
    if (!camera->GetComponent<engine::Camera>()) {
        auto& cam = camera->gameObject().AddComponent<engine::Camera>();
        // Only a camera created here gets this far plane; an existing one keeps its own.
        cam.farClipPlane = 400.0f;
    }
    // The damping tweens get a node of their own, so stopping the tweens of the other nodes leaves
    // them running.
    dampingNode_ = &ChildNode(transform(), "Damping");
    currentPositionDamping = Settings().cameraPositionDamping;
}

void CameraMain::Subscribe() {
    Camera::Subscribe();
    Events::Reset += framework::Method<&CameraMain::OnReset>(this);
    Events::MenuState += framework::Method<&CameraMain::OnMenuState>(this);
    Events::GameState += framework::Method<&CameraMain::OnGameState>(this);
    Events::StoreState += framework::Method<&CameraMain::OnStoreState>(this);
    Events::LevelFinished += framework::Method<&CameraMain::OnLevelFinished>(this);
    Events::StateChanged += framework::Method<&CameraMain::OnStateChanged>(this);
    Events::CharacterDiedFromGap += framework::Method<&CameraMain::OnCharacterDiedFromGap>(this);
    Events::CharacterWarped += framework::Method<&CameraMain::OnCharacterWarped>(this);
    Events::CharacterBoosted += framework::Method<&CameraMain::OnCharacterBoosted>(this);
    Events::CharacterHit += framework::Method<&CameraMain::OnCharacterHit>(this);
    Events::CharacterDied += framework::Method<&CameraMain::OnCharacterDied>(this);
    Events::PlayerPerfectSeriesChanged += framework::Method<&CameraMain::OnPlayerPerfectSeriesChanged>(this);
    SubscribeChildrenOfType<WindParticle>();
}

// Has to match Subscribe handler for handler, or a shared event would keep calling into this
// camera.
void CameraMain::Unsubscribe() {
    Camera::Unsubscribe();
    Events::Reset -= framework::Method<&CameraMain::OnReset>(this);
    Events::MenuState -= framework::Method<&CameraMain::OnMenuState>(this);
    Events::GameState -= framework::Method<&CameraMain::OnGameState>(this);
    Events::StoreState -= framework::Method<&CameraMain::OnStoreState>(this);
    Events::LevelFinished -= framework::Method<&CameraMain::OnLevelFinished>(this);
    Events::StateChanged -= framework::Method<&CameraMain::OnStateChanged>(this);
    Events::CharacterDiedFromGap -= framework::Method<&CameraMain::OnCharacterDiedFromGap>(this);
    Events::CharacterWarped -= framework::Method<&CameraMain::OnCharacterWarped>(this);
    Events::CharacterBoosted -= framework::Method<&CameraMain::OnCharacterBoosted>(this);
    Events::CharacterHit -= framework::Method<&CameraMain::OnCharacterHit>(this);
    Events::CharacterDied -= framework::Method<&CameraMain::OnCharacterDied>(this);
    Events::PlayerPerfectSeriesChanged -= framework::Method<&CameraMain::OnPlayerPerfectSeriesChanged>(this);
    UnsubscribeChildrenOfType<WindParticle>();
}

// Null gives false, as a dynamic_cast of a null pointer is null.
bool CameraMain::IsPlayer(const Character* racer) { return dynamic_cast<const Player*>(racer) != nullptr; }

void CameraMain::OnReset() {
    StopTweens(false, false);
    transform().SetLocalPosition(Vector3(0.0f));
    transform().SetLocalRotation(engine::Quaternion(1, 0, 0, 0));
    floatingPosition = Vector3(0.0f);
    isLevelFinished = false;
    // Cleared by hand, since the stopped drift no longer reaches the Finish step that does it;
    // left set, it would keep Drift from ever starting again.
    isFloatingChangeNeeded = false;
    position->StopTweens(false, false);
    camera->StopTweens(false, false);
    dampingNode_->StopTweens(false, false);
    // Set after the damping tweens are stopped, as a running one would overwrite it on its next
    // step.
    currentPositionDamping = Settings().cameraPositionDamping;
}

void CameraMain::OnMenuState() {
    const auto& s = Settings();
    // The menu framing is set at once, and the transition into the race then starts from it.
    position->transform().SetLocalPosition(s.cameraMenuPosition);
    position->transform().SetLocalEulerAngles(s.cameraMenuRotation);
    camera->SetField(s.cameraMenuFov);
}

void CameraMain::OnGameState() {
    const auto& s = Settings();
    // KeepInFrame looks up this tween and the rotation below by name and waits for both, so the
    // names have to stay in step.
    position->Sequence({position->Name(cameraPositionTweenName),
                        position->Move(s.cameraGamePositionTransitionTime, s.cameraGamePosition).SetEase(Ease::InOutSine)});
    position->Sequence({position->Name(cameraRotationTweenName),
                        position->Rotate(s.cameraGameRotationTransitionTime, s.cameraGameRotation, false)
                            .SetEase(Ease::InOutSine)});
    camera->Sequence({camera->Field(s.cameraGameFovTransitionTime, s.cameraGameFov).SetEase(Ease::InOutSine)});
}

void CameraMain::OnStoreState() { camera->SetField(Settings().cameraStoreFov); }

void CameraMain::OnStateChanged() {
    using managers::StatesManager;
    if (StatesManager::currentState == State_::Store) EnableStoreDrawing();
    else if (StatesManager::previousState == State_::Store)
        EnableGameDrawing();
}

void CameraMain::EnableStoreDrawing() {
    if (auto* cam = camera->GetComponent<engine::Camera>()) cam->cullingMask = engine::Layers::GetMask({"Store", "UI"});
}

void CameraMain::EnableGameDrawing() {
    if (auto* cam = camera->GetComponent<engine::Camera>()) {
        int store = engine::Layers::NameToLayer("Store");
        // Clears the store's bit alone: layer 8 would give every bit but 256. A negative index
        // means there is no such layer, and shifting by it would be undefined, so everything is
        // drawn.
        cam->cullingMask = store >= 0 ? ~(1u << store) : ~0u;
    }
}

// Until the next reset this stops new drifts and the damping dips of the perfect series.
void CameraMain::OnLevelFinished(int) { isLevelFinished = true; }

void CameraMain::OnCharacterBoosted(Character* racer) {
    if (!IsPlayer(racer)) return;
    // A second boost during the first would otherwise leave two sequences driving the field of
    // view.
    fieldSequence.Kill();
    fieldSequence = camera->Sequence({camera->Field(0.4f, 65.0f), camera->Field(2.0f, Settings().cameraGameFov)});
}

void CameraMain::OnCharacterDied(Character* racer) {
    // Shakes the node under the rig, so the follow step, which writes the rig's own position, does
    // not wipe it out.
    if (IsPlayer(racer)) position->Sequence({position->Shake(0.5f, 0.5f, 10, 2, true)});
}

void CameraMain::OnCharacterHit(Character* racer) {
    if (IsPlayer(racer)) position->Sequence({position->Shake(0.5f, 0.2f, 7, 2, true)});
}

void CameraMain::OnCharacterDiedFromGap(Character* racer) {
    // Fades the follow out: at a damping of 0 the rig stays where it is. OnCharacterWarped fades
    // it back in.
    if (IsPlayer(racer)) TweenDamping(0.5f, 1.0f, 0.0f);
}

void CameraMain::OnCharacterWarped(Character* racer) {
    if (IsPlayer(racer)) TweenDamping(0.2f, 0.0f, 1.0f);
}

void CameraMain::TweenDamping(float time, float start, float finish) {
    dampingNode_->StopTween(dampingTweenName, false);
    dampingNode_->Sequence({dampingNode_->Name(dampingTweenName),
                            dampingNode_->Value(time, start, finish, [this](float v) {
                                // Scales the setting and not the current value, so repeated tweens
                                // do not add up.
                                currentPositionDamping = Settings().cameraPositionDamping * v;
                            })});
}

void CameraMain::OnPlayerPerfectSeriesChanged(int) {
    if (isLevelFinished) return;
    // Shares its name with the tweens of TweenDamping, so the latest request wins and two never
    // write the damping together.
    dampingNode_->StopTween(dampingTweenName, false);
    auto set = [this](float v) { currentPositionDamping = Settings().cameraPositionDamping * v; };
    dampingNode_->Sequence({dampingNode_->Name(dampingTweenName),
                            dampingNode_->Value(0.2f, 1.0f, 0.6f, set).SetEase(Ease::InOutSine),
                            dampingNode_->Value(2.0f, 0.6f, 1.0f, set).SetEase(Ease::InOutSine)});
}

void CameraMain::Drift() {
    Character* player = managers::PlayerManager::GetCurrentPlayer();
    // The flag is set while a drift is under way, so a new target is drawn only after the last one
    // is reached.
    if (isFloatingChangeNeeded || !player) return;
    isFloatingChangeNeeded = true;
    StopTween(floatingTweenName, false);
    float s = player->GetTotalSpeed().z;
    // Example: a speed of 0.1 gives a = 0.5, so x lies within 0.5 and y within 0.6 of the centre.
    // Then k is 0.5, and a target 0.6 away takes 0.5 x 4.2 + 1 = 3.1. Higher speeds drift wider
    // and, up to the clamp, faster for the same distance.
    float a = 3.0f * s + 0.2f;
    auto& rnd = engine::Random::Global();
    Vector3 target(rnd.Range(-a, a), rnd.Range(-a, a) * 1.2f, 0.0f);
    // Kept in members because the tween reads both ends after this call has returned.
    driftFrom_ = floatingPosition;
    driftTo_ = target;
    float k = std::clamp(5.0f * s, 0.2f, 0.8f);
    float duration = (1.0f - k) * (7.0f * math::Length(target - driftFrom_)) + 1.0f;
    Sequence({Name(floatingTweenName),
              Value(duration, 0.0f, 1.0f,
                    [this](float t) { floatingPosition = driftFrom_ + (driftTo_ - driftFrom_) * t; })
                  .SetEase(Ease::InOutSine),
              Finish([this] { isFloatingChangeNeeded = false; })});
}

void CameraMain::UpdatePosition() {
    Character* player = managers::PlayerManager::GetCurrentPlayer();
    if (!player || !player->gameObject().activeInHierarchy()) return;
    Vector3 p = player->transform().localPosition(), c = transform().localPosition();
    // Gap volumes reach far under the track, so the death (and the camera letting go)
    // comes late: follow a falling racer only down to just below the track, and the
    // picture stays above the course while the racer drops out of it.
    p.y = std::max(p.y, player->lastGroundY - belowTrackFollow);
    // The share of the remaining distance covered per call: with 0.2, a rig at 100 and a racer at
    // 110 it moves to 102. The drift is added across and upwards, not along the course.
    const Vector3& d = currentPositionDamping;
    transform().SetLocalPosition({math::LerpUnclamped(c.x, p.x + floatingPosition.x, d.x),
                                  math::LerpUnclamped(c.y, p.y + floatingPosition.y, d.y),
                                  math::LerpUnclamped(c.z, p.z, d.z)});
    // Uses the same limit as the clamp above: once the racer is below it, the rig must let it drop
    // out of the picture.
    if (RaceContext::IsState(State_::Game) && !entities::State::Is(player->currentState(), entities::State::Racer::Dead) &&
        player->transform().position().y > player->lastGroundY - belowTrackFollow)
        KeepInFrame();
}

// False only when there is no player or camera, and the outputs are then untouched. A racer behind
// the camera still returns true, with all three set to -1.
bool CameraMain::RacerInView(const CameraMain& rig, float& feetY, float& headY, float& x, bool ahead) {
    Character* player = managers::PlayerManager::GetCurrentPlayer();
    engine::Camera* cam = rig.camera ? rig.camera->GetComponent<engine::Camera>() : nullptr;
    if (!player || !cam) return false;
    Vector3 feet = player->transform().position() + (ahead ? rig.racerLead_ : Vector3(0.0f));
    Vector3 f = cam->WorldToViewportPoint(feet), h = cam->WorldToViewportPoint(feet + Vector3(0, racerHeadHeight, 0));
    feetY = f.y;
    headY = h.y;
    x = f.x;
    // Behind the camera (just put back on the course, far behind the picture): out of view.
    if (f.z <= 0 || h.z <= 0) feetY = headY = x = -1.0f;
    return true;
}

void CameraMain::KeepInFrame() {
    // Not while the view swings from the menu framing into the race framing.
    if (position->GetTween(cameraPositionTweenName).IsPlaying() ||
        position->GetTween(cameraRotationTweenName).IsPlaying())
        return;
    float feetY, headY, x;
    if (!RacerInView(*this, feetY, headY, x, true)) return;
    const float top = hudBottom - frameMargin, bottom = frameMargin, left = frameMargin, right = 1.0f - frameMargin;
    // The -1 is the marker RacerInView assigns, so comparing floats exactly works here.
    if (feetY == -1.0f && headY == -1.0f) {
        // A respawn far behind the picture: meet the racer there at once.
        Vector3 p = managers::PlayerManager::GetCurrentPlayer()->transform().localPosition();
        transform().SetLocalPosition({p.x + floatingPosition.x, p.y + floatingPosition.y, p.z});
        return;
    }
    // Too high goes before too low, and a sideways move is chosen only when the height is fine.
    const bool high = headY > top, low = feetY < bottom, side = x < left || x > right;
    if (!high && !low && !side) return;
    // The smallest move that brings the racer back, found by halving: the projection is
    // monotonic in each of these offsets.
    const Vector3 base = transform().localPosition();
    // Each try really moves the rig, because the projection reads the camera's transform. The rig
    // is left at the last try, so each way out below sets the final position again.
    auto fits = [&](const Vector3& offset) {
        transform().SetLocalPosition(base + offset);
        float fy, hy, px;
        if (!RacerInView(*this, fy, hy, px, true)) return true;
        return (high ? hy <= top : !low || fy >= bottom) && px >= left && px <= right;
    };
    // Up and a little back (a vault's height), down after it, or across towards the
    // racer's side.
    const Vector3 dir = high  ? math::Normalize(Vector3(0, 1, -0.35f))
                        : low ? Vector3(0, -1, 0)
                              : Vector3(x > right ? 1.0f : -1.0f, 0, 0);
    // Down only a little: the view stays well above the track.
    float lo = 0, hi = low && !high ? 3.0f : 30.0f;
    // If even the longest move does not bring the racer in, it is taken as the nearest to it.
    if (!fits(dir * hi)) return transform().SetLocalPosition(base + dir * hi);
    // hi stays a move that fits and lo one that does not, starting from the failed present spot.
    // Fourteen halvings narrow 30 units to about 0.002.
    for (int i = 0; i < 14; ++i) {
        float mid = 0.5f * (lo + hi);
        if (fits(dir * mid)) hi = mid;
        else
            lo = mid;
    }
    transform().SetLocalPosition(base + dir * hi);
}

void CameraMain::LateUpdate() {
    if (!isLevelFinished && !RaceContext::IsState(State_::Store)) Drift();
    // The racers move after the camera in a frame: frame the racer where this frame's
    // step (taken as the last one) will bring it.
    if (Character* player = managers::PlayerManager::GetCurrentPlayer()) {
        Vector3 now = player->transform().position();
        // A racer that went from z 50.0 to 50.3 is framed 0.3 further on. The first sighting has
        // no earlier position and gets no lead.
        racerLead_ = racerSeen_ ? now - lastRacerPosition_ : Vector3(0.0f);
        if (math::Length(racerLead_) > 2.0f) racerLead_ = Vector3(0.0f);  // a respawn, not a step
        lastRacerPosition_ = now;
        racerSeen_ = true;
    }
    // Comes last, as KeepInFrame needs the lead worked out above.
    UpdatePosition();
}

}  // namespace vantor::application::entities

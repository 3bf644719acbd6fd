/*
 * Replaces a racer's finger with timed and probed decisions. A game-state event draws a start
 * delay and then switches the machine to Run; from there the states add their choices to the
 * racer's own step, either from box sweeps or from tweens armed on entry and killed on exit. Each
 * update also works out a speed factor from the bot's place on the course and its distance to the
 * player, which GetSpeedModification multiplies in. The sweeps share one hit buffer, so a result
 * has to be read before the next sweep starts.
 */
#include "game/entities/bots/Bot.hpp"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Layers.hpp"
#include "engine/core/Random.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "game/Events.hpp"
#include "game/entities/characters/RaceContext.hpp"
#include "game/generation/GenerationElement.hpp"
#include "game/entities/pole/Stick.hpp"
#include "game/entities/pole/StickPart.hpp"
#include "game/entities/pole/StickSpawner.hpp"
#include "game/entities/ui/CharacterPlace.hpp"
#include "game/managers/CharactersManager.hpp"
#include "game/managers/DifficultyManager.hpp"
#include "game/settings/Application.hpp"

namespace vantor::application::entities {

using engine::Vector3;

namespace {
engine::Random& Rng() { return engine::Random::Global(); }

using generation::GenerationElement;

// Whether a course element on `go` answers yes: the element classes say what they are.
bool Carries(const engine::GameObject& go, Bot::ElementTrait trait) {
    for (const auto& c : go.components())
        if (auto* e = dynamic_cast<const GenerationElement*>(c.get()); e && (e->*trait)()) return true;
    return false;
}

// One vector serves the sweeps of all bots and can keep its capacity between them. Only the first
// n entries, n being the cast's return value, belong to the current sweep.
std::vector<engine::RaycastHit>& HitBuffer() {
    static std::vector<engine::RaycastHit> hits;
    return hits;
}
}  // namespace

Bot::Bot() {
    zSpeedModification = 1.0f;
    // States are keyed by their short names, so a lookup for Character::Fall would also find the
    // Bot::Fall written here.
    WriteStates<Bot::Idle, Bot::Run, Bot::Vault, Bot::Fall, Bot::Slide, Bot::Finished, Bot::Dead>();
}

void Bot::VisitFields(engine::FieldVisitor& v) {
    Character::VisitFields(v);
    v.Field("index", index);
    engine::ReferenceComponent<CharacterPlace>(v, "place", place);
}

float Bot::constantBotSpeedModification() const { return settings().botSpeedModification; }
float Bot::botStartMinDelay() const { return settings().botStartMinDelay; }
float Bot::botStartMaxDelay() const { return settings().botStartMaxDelay; }

void Bot::OnCreate() {
    Character::OnCreate();
    frameCount = 0;
    randomJumpChance = 0.4f;
    doubleJumpChance = 0.4f;
    const auto& s = settings();
    levelDistanceSpeedMod = Rng().Range(s.endLevelDistanceSpeedMod - 0.2f, s.endLevelDistanceSpeedMod + 0.2f);
    // Values below zero put the preferred spot ahead of the player: the band is neutral where
    // playerZ - botZ equals this number, so -13 means 13 units in front.
    distanceToPlayer = static_cast<float>(Rng().Range(minDistanceToPlayer, maxDistanceToPlayer + 1));
    currentBotSpeedModification = 1.0f;
    if (!place) place = gameObject().GetComponentInChildren<CharacterPlace>(true);
}

void Bot::Subscribe() {
    Character::Subscribe();
    Events::GameState += framework::Method<&Bot::OnGameState>(this);
    SubscribeChildren();
}

// Has to mirror Subscribe, as a handler left in the shared event would still point at this bot.
void Bot::Unsubscribe() {
    Character::Unsubscribe();
    Events::GameState -= framework::Method<&Bot::OnGameState>(this);
    UnsubscribeChildren();
}

void Bot::OnGameState() {
    if (!isCreated()) return;
    lastStartDelay = Rng().Range(botStartMinDelay(), botStartMaxDelay());
    // Two game-state events in a row would otherwise leave two pending sequences, each switching
    // to Run.
    startTween_.Kill(false);
    startTween_ = Sequence({Delay(lastStartDelay), Finish([this] { SwitchState<Bot::Run>(); })});
}

float Bot::GetSpeedModification() const {
    return managers::DifficultyManager::GetBotSpeed(zSpeedModification * currentBotSpeedModification *
                                                    constantBotSpeedModification());
}

// Example: with factors 1.0 at the start and 1.2 at the end, a bot halfway along gets a level
// factor of 1.1. With distanceToPlayer -5, the bot at 100 and the player at 110, it is 15 units
// behind its spot; a multiplier of 0.01 makes the band 0.15 if the bounds allow it, and the result
// is 1.1 x 1.15 = 1.265.
float Bot::SpeedFactor(const settings::Application& s, float levelDistanceSpeedMod, float distanceToPlayer, float botZ,
                       float playerZ, float levelLength) {
    // A level length of zero or less counts as the start of the course, which also avoids the
    // division.
    float along = levelLength > 0.0f ? std::clamp(botZ / levelLength, 0.0f, 1.0f) : 0.0f;
    float level = engine::math::LerpUnclamped(s.startLevelDistanceSpeedMod, levelDistanceSpeedMod, along);
    float band = std::clamp((playerZ - botZ - distanceToPlayer) * s.playerDistanceSpeedMultiplier,
                            s.minPlayerDistanceSpeedMod, s.maxPlayerDistanceSpeedMod);
    return level * (band + 1.0f);
}

void Bot::Update() {
    Character::Update();
    float botZ = transform().position().z;
    Character* player = managers::CharactersManager::GetPlayer();
    // Without a player there is nobody to keep up with: the band stays neutral.
    float playerZ = player ? player->transform().position().z : botZ + distanceToPlayer;
    // Set after the racer's own update, so a speed read during that update still uses the previous
    // frame's factor.
    currentBotSpeedModification =
        SpeedFactor(settings(), levelDistanceSpeedMod, distanceToPlayer, botZ, playerZ, RaceContext::LevelLength());
    // Counted last, so the whole update sees one number. A bot with index 2 probes at counts 2, 8
    // and 14; an index outside 0 to 5 never gets a probe frame.
    ++frameCount;
}

void Bot::ShowPlace(bool on) {
    if (place) place->SetHiddenByRacer(!on);
}

void Bot::ShowCrown() {
    Character::ShowCrown();
    ShowPlace(false);
}

void Bot::HideCrown() {
    Character::HideCrown();
    // A dead bot's place stays hidden when it loses the crown; Dead::OnExit brings it back.
    if (!State::Is(currentState(), State::Racer::Dead)) ShowPlace(true);
}

bool Bot::IsHarmless(const engine::GameObject& go) { return Carries(go, &GenerationElement::IsHarmlessToTouch); }

bool Bot::Sweep(const Vector3& halfExtents, const Vector3& direction, float length, bool& harmless,
                ElementTrait cancellingOnly) {
    // Cleared before the early return, so the caller reads a defined answer even without a physics
    // world.
    harmless = false;
    auto* p = physics();
    if (!p) return false;
    ++probeCount;
    // Looked up once, at the first sweep, so the layer has to be known by then.
    static const engine::LayerMask mask = engine::Layers::GetMask({interactableLayerName});
    auto& hits = HitBuffer();
    size_t n = p->BoxCastAll(transform().localPosition() + Vector3(0.0f, 1.0f, 0.0f), halfExtents, direction, hits,
                             engine::Quaternion(1, 0, 0, 0), length, mask, engine::QueryTriggers::Collide);
    for (size_t i = 0; i < n; ++i) {
        const engine::GameObject* go = hits[i].gameObject;
        if (!go) continue;
        if (cancellingOnly ? Carries(*go, cancellingOnly) : IsHarmless(*go)) {
            harmless = true;
            break;
        }
    }
    return n > 0;
}

bool Bot::GapAhead(float length, float& gapStartZ) {
    auto* p = physics();
    if (!p) return false;
    ++probeCount;
    static const engine::LayerMask mask = engine::Layers::GetMask({interactableLayerName});
    auto& hits = HitBuffer();
    // The box spans 1.5 to 6.5 units below the bot's origin, which overlaps volumes whose tops lie
    // 2 units down.
    size_t n = p->BoxCastAll(transform().localPosition() + gapProbeOffset, gapProbeHalfExtents, Vector3(0.0f, 0.0f, 1.0f),
                             hits, engine::Quaternion(1, 0, 0, 0), length, mask, engine::QueryTriggers::Collide);
    bool found = false;
    for (size_t i = 0; i < n; ++i) {
        if (!hits[i].gameObject || !Carries(*hits[i].gameObject, &GenerationElement::IsGapToVault)) continue;
        // The nearest edge wins whatever the order of the hits: 42 and then 37 gives 37. Without a
        // gap the caller's old value stays.
        if (!found || hits[i].point.z < gapStartZ) gapStartZ = hits[i].point.z;
        found = true;
    }
    return found;
}

// Run: look ahead on the bot's own probe frame, reuse the answer on the others.
void Bot::Run::OnEnter(State* previous) {
    Character::Run::OnEnter(previous);
    auto& b = host<Bot>();
    // The state object is reused for each run, so old answers are cleared; otherwise the frames
    // before the first probe could vault for a gap long passed.
    obstacleAhead = false;
    gapAhead = false;
    // Gives a look-ahead of 7.5 to 12 units in Run. Slide reuses the same draw for 3.75 to 6
    // units.
    b.rayLengthMod = Rng().Range(0.75f, 1.2f);
    plantLead = Rng().Range(plantLeadMin, plantLeadMax);
    jumpLead = Rng().Range(jumpLeadMin, jumpLeadMax);
    delayerJump.Kill(false);
    if (Rng().Range(0.0f, 1.0f) < b.randomJumpChance) {
        float wait = Rng().Range(1.0f, 3.0f);
        delayerJump = b.Sequence({b.Delay(wait), b.Finish([this] { TryPerformVault(); })});
    }
}

void Bot::Run::OnFrame() {
    Character::Run::OnFrame();
    auto& b = host<Bot>();
    // The step above may have left Run (a fall, the finish).
    if (b.currentState() != this) return;
    if (b.canRaycast()) {
        bool harmless = false;
        bool hit = b.Sweep(Vector3(0.5f, 0.45f, 0.5f), Vector3(0.0f, 0.0f, 1.0f), b.rayLengthMod * 10.0f, harmless);
        if (harmless) {
            obstacleAhead = false;
            // One harmless hit calls off this frame's vault and skips the gap sweep; gapAhead and
            // gapStartZ keep the last full probe's answer for later frames.
            return;
        }
        obstacleAhead = hit;
        gapAhead = !hit && b.GapAhead(b.rayLengthMod * 10.0f, gapStartZ);
    }
    // Something at body height: vault at once, before the pole runs into it. A gap: wait
    // for the take-off point, as a vault started 10 units early lands in the gap or
    // flies past the platform behind it.
    if (obstacleAhead || (gapAhead && AtGapTakeOff())) TryPerformVault();
}

bool Bot::Run::AtGapTakeOff() const {
    auto& b = host<Bot>();
    float z = b.transform().position().z;
    if (z >= gapStartZ) return true;  // already over it: whatever is left
    if (b.haveStick()) {
        // Relies on haveStick meaning that a current stick with an end exists. With the edge at 50
        // and a lead of 2, the bot plants once the pole's end reaches 48.
        float end = b.stickSpawner->currentStick->stickEnd->transform().position().z;
        return gapStartZ - end <= plantLead;
    }
    return gapStartZ - z <= jumpLead;
}

void Bot::Run::OnExit(State* next) {
    // Keeps the random vault from firing in the state that follows.
    delayerJump.Kill(false);
    Character::Run::OnExit(next);
}

// Vault: let go after a short random hold; bots get no perfect bonus. The hold is kept
// to the middle of the swing: shorter ones only hop, longer ones overshoot.
void Bot::Vault::OnEnter(State* previous) {
    Character::Vault::OnEnter(previous);
    auto& b = host<Bot>();
    float hold = Rng().Range(holdMin, holdMax);
    vaultingTween.Kill(false);
    // GoTo runs OnExit below, so this sequence is killed from inside its own last step.
    vaultingTween = b.Sequence({b.Delay(hold), b.Finish([this] { GoTo<Bot::Fall>(); })});
}

void Bot::Vault::OnExit(State* next) {
    Character::Vault::OnExit(next);
    // When something else ends the vault early, a live timer would later push the machine into
    // Fall from whatever state it is in.
    vaultingTween.Kill(false);
}

void Bot::Fall::OnEnter(State* previous) {
    Character::Fall::OnEnter(previous);
    auto& b = host<Bot>();
    doublejumpTimer.Kill(false);
    if (Rng().Range(0.0f, 1.0f) < b.doubleJumpChance) {
        float wait = Rng().Range(0.1f, 1.5f);
        doublejumpTimer = b.Sequence({b.Delay(wait), b.Finish([&b] { b.TryJump(false); })});
    }
}

void Bot::Fall::OnExit(State* next) {
    Character::Fall::OnExit(next);
    // The wait can outlast the fall, and the jump would then come after it.
    doublejumpTimer.Kill(false);
}

void Bot::Slide::OnFrame() {
    Character::Slide::OnFrame();
    auto& b = host<Bot>();
    if (b.currentState() != this || !b.canRaycast()) return;
    bool trampoline = false;
    // Tilted down along the slope: a 5 unit sweep goes about 4.8 forward and 1.4 down. Only an
    // element that carries a slide cancels the jump here; the harmless ones of Run do not.
    Vector3 dir = engine::math::Normalize(Vector3(0.0f, -0.3f, 1.0f));
    if (b.Sweep(Vector3(0.5f, 1.2f, 0.5f), dir, b.rayLengthMod * 5.0f, trampoline, &GenerationElement::CarriesASlide) && !trampoline)
        b.TryJump(false);
}

void Bot::Dead::OnEnter(State* previous) {
    Character::Dead::OnEnter(previous);
    // Comes after the base entry: during a SwitchState the machine still points at the old state,
    // so a HideCrown in there would show the place again.
    host<Bot>().ShowPlace(false);
}

void Bot::Dead::OnExit(State* next) {
    Character::Dead::OnExit(next);
    host<Bot>().ShowPlace(true);
}

}  // namespace vantor::application::entities

#pragma once
// game/entities/bots: the computer racers. A bot is a racer with the same movement
// model and states as the player; its finger is replaced by a few cheap decisions:
// look ahead for danger on its own frame of six and vault (or air-jump) when there is
// some, vault at a random moment now and then, let go of the pole after a short random
// hold, sometimes jump again in the air, and jump off slopes. Its forward speed is
// scaled towards a chosen spot near the player (rubber band), grows along the level
// and follows the game's difficulty.
#include "game/entities/characters/CharacterStates.hpp"

namespace vantor::application::settings {
class Application;
}

namespace vantor::application::generation {
class GenerationElement;
}  // namespace vantor::application::generation

namespace vantor::application::entities {

class CharacterPlace;

class Bot : public Character {
public:
    static constexpr int probeFrames = 6;
    static constexpr int minDistanceToPlayer = -13;
    static constexpr int maxDistanceToPlayer = 0;

    // Authored.
    CharacterPlace* place = nullptr;
    int index = 0;

    int frameCount = 0;
    float rayLengthMod = 1.0f;
    float randomJumpChance = 0.4f;
    float doubleJumpChance = 0.4f;
    float currentBotSpeedModification = 1.0f;
    float distanceToPlayer = 0.0f;
    float levelDistanceSpeedMod = 1.0f;
    // The start delay drawn at the last GameState, for tests and traces.
    float lastStartDelay = 0.0f;
    // Ray casts and sweeps this bot made (its own look-ahead; the ground rays are the
    // racer's), for the benchmark.
    static inline uint64_t probeCount = 0;

    class Idle;
    class Run;
    class Vault;
    class Fall;
    class Slide;
    class Finished;
    class Dead;

    Bot();
    std::string_view TypeName() const override { return "Vantor.Application.Entities.Bot"; }
    void VisitFields(engine::FieldVisitor& v) override;

    void OnCreate() override;
    void Subscribe() override;
    void Unsubscribe() override;
    virtual void OnGameState();
    float GetSpeedModification() const override;
    void Update() override;
    void ShowCrown() override;
    void HideCrown() override;
    bool canRaycast() const { return index == frameCount % probeFrames; }

    // The settings the bot reads (each also a property of the bot).
    float constantBotSpeedModification() const;
    float botStartMinDelay() const;
    float botStartMaxDelay() const;

    // The rubber band and level factor: level x (band + 1), where the level factor
    // grows along the course and the band pulls the bot towards its preferred spot
    // `distanceToPlayer` units ahead of the player, within the settings' bounds.
    static float SpeedFactor(const settings::Application& s, float levelDistanceSpeedMod, float distanceToPlayer,
                             float botZ, float playerZ, float levelLength);
    // Whether a look-ahead hit on this object calls off a vault: things the bot may run
    // into or over, and the markers that make its pole vault on contact.
    static bool IsHarmless(const engine::GameObject& go);
    // A question the look-ahead asks of the course elements it meets.
    using ElementTrait = bool (generation::GenerationElement::*)() const;

    // Look-ahead sweeps against "Interactable" (triggers included); true when anything
    // was hit, with `harmless` set when one hit object calls the decision off (one that
    // answers yes to `cancellingOnly` when given, else a harmless one).
    bool Sweep(const engine::Vector3& halfExtents, const engine::Vector3& direction, float length, bool& harmless,
               ElementTrait cancellingOnly = nullptr);

    // Our gap volumes lie under the running surface (their tops 2 units below it), out
    // of reach of the body-height look-ahead: this sweep looks for them at their depth,
    // against gap volumes only. True when one was met; `gapStartZ` is its near edge.
    bool GapAhead(float length, float& gapStartZ);
    // How the bot meets a gap (tuned on our course, where a vault flies 10 to 30 units
    // and gaps of 4 to 8 units lie between platforms of about 10): it plants when its
    // pole's far end is this close to the edge, jumps without a pole when it is itself
    // this close, and lets go after this hold, so that it lands on the next platform.
    static constexpr float plantLeadMin = 1.0f, plantLeadMax = 3.0f;
    static constexpr float jumpLeadMin = 0.8f, jumpLeadMax = 2.2f;
    static constexpr float holdMin = 0.3f, holdMax = 0.4f;
    static constexpr engine::Vector3 gapProbeOffset{0.0f, -4.0f, 0.0f};
    static constexpr engine::Vector3 gapProbeHalfExtents{0.5f, 2.5f, 0.5f};

private:
    void ShowPlace(bool on);
    engine::Tween startTween_;
};

class Bot::Idle : public Character::Idle {};

class Bot::Run : public Character::Run {
public:
    bool obstacleAhead = false;
    // A gap seen by the last probe (and nothing at body height): its near edge, and the
    // leads drawn on entry that say when to plant or jump for it.
    bool gapAhead = false;
    float gapStartZ = 0.0f;
    float plantLead = 2.5f;
    float jumpLead = 2.5f;
    engine::Tween delayerJump;

    void OnEnter(State* previous) override;
    void OnFrame() override;
    // Whether the bot is close enough to the gap ahead to go for it now.
    bool AtGapTakeOff() const;
    void OnExit(State* next) override;
};

class Bot::Vault : public Character::Vault {
public:
    engine::Tween vaultingTween;
    void OnEnter(State* previous) override;
    void OnExit(State* next) override;
};

class Bot::Fall : public Character::Fall {
public:
    engine::Tween doublejumpTimer;
    void OnEnter(State* previous) override;
    void OnExit(State* next) override;
};

class Bot::Slide : public Character::Slide {
public:
    void OnFrame() override;
};

class Bot::Finished : public Character::Finished {};

class Bot::Dead : public Character::Dead {
public:
    void OnEnter(State* previous) override;
    void OnExit(State* next) override;
};

}  // namespace vantor::application::entities

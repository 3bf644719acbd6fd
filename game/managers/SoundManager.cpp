/*
 * Turns game events into sounds. Initialise resolves the clips, finds the mixer group and
 * subscribes the handlers, so it has to run before the events it listens to. One-shot handlers
 * take a reference from the sound settings, play it through Switch and, where it belongs to a
 * racer or obstacle, parent the returned node to it. Loops are recorded as well: saws_ and
 * obstacleLoops_ pair each sound with its owner, and footstep_ holds the footstep loop. Sound
 * nodes are pooled, so an obstacle's loop is checked with StillOwned before it is faded or
 * destroyed.
 */
#include "game/managers/SoundManager.hpp"

#include <stdexcept>
#include <string>

#include "engine/audio/AudioMixer.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Transform.hpp"
#include "engine/math/Math.hpp"
#include "engine/tween/Tween.hpp"
#include "framework/services/Switches.hpp"
#include "game/Events.hpp"
#include "game/entities/bots/Bot.hpp"
#include "game/entities/characters/Player.hpp"
#include "game/generation/obstacles/PassiveObstacle.hpp"
#include "game/generation/obstacles/ReactiveObstacles.hpp"
#include "game/generation/obstacles/SpringObstacle.hpp"
#include "game/generation/pickups/Boards.hpp"
#include "game/managers/SettingsManager.hpp"
#include "game/managers/StatesManager.hpp"
#include "game/settings/Sound.hpp"

namespace vantor::application::managers {

using framework::AudioNode;
using framework::Reference;
using Switch = framework::services::Sound;
using CharacterReference = SoundManager::CharacterReference;

namespace {

// Set by Initialise and null until then, which FadeGameplayVolume takes as a reason to do nothing.
engine::AudioMixerGroup* g_gameplayGroup = nullptr;

// A function-local static, so callers that return a const Reference& have an object that outlives
// the call.
const Reference& Empty() {
    static const Reference none;
    return none;
}

// Returns a reference into `list` itself, so the list must outlive its use; the settings lists do.
// With three entries the call is Range(0, 3), and the index stays valid only while that upper
// bound is excluded. The empty check comes first because there is no element to index.
const Reference& RandomOf(const std::vector<Reference>& list) {
    if (list.empty()) return Empty();
    return list[static_cast<size_t>(Reference::random().Range(0, static_cast<int>(list.size())))];
}

// The returned node follows `to` (a racer, an obstacle).
AudioNode* Attach(AudioNode* sound, framework::Node* to) {
    // Either pointer may be null: `sound` is null when nothing was played, and `to` when the event
    // carries no node. The sound is then handed back as it came, so calls can be nested around
    // Switch::Play without a check.
    if (sound && to) {
        sound->SetParent(to, false);
        // Zeroed after parenting, because the local position is relative to the parent: the sound
        // then sits exactly on the racer or obstacle.
        sound->transform().SetLocalPosition(engine::Vector3(0.0f));
    }
    return sound;
}

// Still the sound this record started on `owner`: a node that went back to its pool
// with its owner (and may be playing something else now) is not.
bool StillOwned(const SoundManager::Loop& loop) {
    // The parent is the proof of ownership, so a loop has to go through Attach before it counts as
    // owned. isCreated is tested first, so the transform of a node that is no longer in use is not
    // consulted. The owner is dereferenced here and must still exist.
    return loop.sound->isCreated() && loop.sound->transform().parent() == &loop.owner->transform();
}

// The result points into the vector: a push_back or Forget on the same vector can leave it
// dangling or naming another loop, so copy what is needed before either.
SoundManager::Loop* Find(std::vector<SoundManager::Loop>& loops, const framework::Node* owner) {
    for (auto& l : loops)
        if (l.owner == owner) return &l;
    return nullptr;
}

// Drops the record only and leaves the sound playing; stopping it is the caller's job. An owner
// without a record is ignored.
void Forget(std::vector<SoundManager::Loop>& loops, const framework::Node* owner) {
    for (size_t i = 0; i < loops.size(); ++i)
        if (loops[i].owner == owner) {
            // The last record fills the gap, so order is not kept: forgetting A in {A, B, C}
            // leaves {C, B}. Returning straight after is enough, as the callers keep at most one
            // record per owner in a list.
            loops[i] = loops.back();
            loops.pop_back();
            return;
        }
}

// Handlers made from the settings field they play, so that each event's line below
// names its field once.
template <CharacterReference settings::Sound::*Field>
void OnCharacter(entities::Character* racer) {
    // The field is a template argument rather than a captured value, so each field gets its own
    // plain function, which framework::Function can wrap by address. The racer both selects the
    // list and becomes the sound's parent.
    Attach(Switch::Play((SoundManager::settings().*Field).GetRandomReference(racer)), racer);
}

// For events without arguments whose field is a single reference; the sound is not attached to
// anything.
template <Reference settings::Sound::*Field>
void OnPlay() {
    Switch::Play(SoundManager::settings().*Field);
}

// As OnPlay, for a field that holds several variants: one is drawn on each event, and an empty
// list gives the empty reference.
template <std::vector<Reference> settings::Sound::*Field>
void OnPlayRandom() {
    Switch::Play(RandomOf(SoundManager::settings().*Field));
}

// One-shots at an obstacle. The node is not recorded, so StopLoops does not reach it when the race
// ends.
template <std::vector<Reference> settings::Sound::*Field>
void OnPlayRandomOn(framework::Node* node) {
    Attach(Switch::Play(RandomOf(SoundManager::settings().*Field)), node);
}

// Loops that follow an obstacle until it goes back to its pool or the race ends.
void StartObstacleLoop(const Reference& reference, framework::Node* node, std::vector<SoundManager::Loop>& loops) {
    // The owner is the key of the record and is dereferenced by StillOwned, so a loop without one
    // could not be tracked.
    if (!node) return;
    // Obstacle nodes are reused, so the same node can announce itself again while an earlier
    // record is still listed. The old loop is destroyed only if it is still ours, but its record
    // goes either way, which keeps one loop per node.
    if (SoundManager::Loop* old = Find(loops, node)) {
        if (StillOwned(*old)) old->sound->Destroy();
        Forget(loops, node);
    }
    // Play gives null while sound is off; recording only a real node means the other loop
    // functions can use `sound` without a null check.
    if (AudioNode* a = Attach(Switch::Play(reference, true), node)) loops.push_back({node, a});
}

}  // namespace

// The racer's dynamic type picks the list. A null racer fails both casts and ends at the empty
// reference, the same as an unknown kind of racer.
const Reference& CharacterReference::GetRandomReference(const entities::Character* character) const {
    if (dynamic_cast<const entities::Player*>(character)) return RandomOf(player);
    if (dynamic_cast<const entities::Bot*>(character)) return RandomOf(bot);
    return Empty();
}

// The quoted names are what the visitor is given for the two lists, so they stay fixed even if the
// members are renamed.
void CharacterReference::VisitFields(engine::FieldVisitor& v) {
    engine::VisitRecords(v, "player", player);
    engine::VisitRecords(v, "bot", bot);
}

// Looked up on each call rather than cached, so handlers read the values the registry holds at
// that moment.
settings::Sound& SoundManager::settings() { return SettingsManager::sound(); }

void SoundManager::Initialise() {
    settings::Sound& s = settings();
    // Comes before the subscriptions, so no handler can run with clips that are still unresolved.
    framework::ResolveReferences(s);
    engine::AudioMixer& mixer = engine::AudioMixer::Default();
    g_gameplayGroup = mixer.FindGroup(s.audioMixerGroup);
    // A wrong group name stops the start-up here, with the name in the message, instead of leaving
    // every later volume fade silently without effect.
    if (!g_gameplayGroup)
        throw std::logic_error("Mixer group <b>" + s.audioMixerGroup + "</b> of settings.sound (audioMixerGroup) is not found.");
    // Exposed only when the mixer lacks the parameter, so a mixer that already has it, for
    // instance from an earlier Initialise, is left as it is. The parameter drives this group's
    // volume in decibels, so the settings' enabled and disabled volumes are in decibels too.
    if (!g_gameplayGroup->mixer().HasParameter(gameplayVolumeKey))
        g_gameplayGroup->mixer().ExposeParameter(std::string(gameplayVolumeKey), *g_gameplayGroup,
                                                 engine::MixerParameter::VolumeDb);
    // A repeated Initialise starts with no records, so no pointer from an earlier run is followed.
    footstep_ = nullptr;
    saws_.clear();
    obstacleLoops_.clear();
    // Room for the usual number of loops, to avoid reallocating during a race; the lists still
    // grow past 16 and 32 if needed.
    saws_.reserve(16);
    obstacleLoops_.reserve(32);

    using framework::Function;
    using S = settings::Sound;
    Events::ApplicationStarted += Function<&SoundManager::OnApplicationStarted>();
    Events::StateChanged += Function<&SoundManager::OnStateChanged>();
    // Loops stop on FinishState, which is raised on entry, while the volume fade hangs on
    // StateChanged, which for Finish comes later.
    Events::FinishState += Function<&SoundManager::OnFinishState>();
    Events::SoundDisabled += Function<&SoundManager::OnSoundDisabled>();

    // Racers: the player's or the bots' version, following the racer.
    Events::CharacterStickGroundHit += Function<&OnCharacter<&S::characterStickGroundHit>>();
    Events::CharacterStickBendStarted += Function<&OnCharacter<&S::characterStickBending>>();
    Events::CharacterJumped += Function<&OnCharacter<&S::characterJump>>();
    Events::CharacterStickSpawned += Function<&OnCharacter<&S::characterStickSpawn>>();
    Events::CharacterLanded += Function<&OnCharacter<&S::characterLanded>>();
    Events::CharacterDiedFromTesla += Function<&OnCharacter<&S::characterDiedFromTesla>>();
    Events::CharacterDiedFromLaser += Function<&OnCharacter<&S::characterDiedFromLaser>>();
    Events::CharacterDiedFromWeapon += Function<&OnCharacter<&S::characterDiedFromWeapon>>();
    Events::CharacterBoosted += Function<&OnCharacter<&S::characterBoosted>>();
    // Hits have their own handlers because the sound depends on the obstacle as well as on the
    // racer.
    Events::CharacterCollidedObstacle += Function<&SoundManager::OnCharacterCollidedObstacle>();
    Events::CharacterStickCollidedObstacle += Function<&SoundManager::OnCharacterStickCollidedObstacle>();

    // Obstacles.
    Events::TeslaCreated += Function<&SoundManager::OnTeslaCreated>();
    Events::LaserCreated += Function<&SoundManager::OnLaserCreated>();
    Events::HelicopterFlightStarted += Function<&SoundManager::OnHelicopterFlightStarted>();
    Events::CannonFired += Function<&OnPlayRandomOn<&S::cannonShot>>();
    Events::GuillotineFallen += Function<&OnPlayRandomOn<&S::guillotineFall>>();
    Events::SpikeShown += Function<&OnPlayRandomOn<&S::spikeShown>>();
    Events::SpikeHidden += Function<&OnPlayRandomOn<&S::spikeHidden>>();
    // A saw's loop has three steps: shown starts it with a fade-in, hidden fades it out, and
    // destroyed cuts it at once.
    Events::SawShown += Function<&SoundManager::OnSawShown>();
    Events::SawHidden += Function<&SoundManager::OnSawHidden>();
    Events::SawDestroyed += Function<&SoundManager::OnSawDestroyed>();

    // The player and pickups.
    Events::PlayerCrownShown += Function<&OnPlay<&S::playerCrownShown>>();
    Events::PlayerPerfectSeriesChanged += Function<&SoundManager::OnPlayerPerfectSeriesChanged>();
    Events::PlayerRunStateStarted += Function<&SoundManager::OnPlayerRunStateStarted>();
    Events::PlayerRunStateFinished += Function<&SoundManager::OnPlayerRunStateFinished>();
    Events::GameSpeedChanged += Function<&SoundManager::OnGameSpeedChanged>();
    Events::PlayerKeyCollected += Function<&OnPlay<&S::playerKeyCollected>>();
    Events::KeyFlewToPlayer += Function<&OnPlay<&S::keyFlewToPlayer>>();
    Events::PlayerCoinCollected += Function<&OnPlayRandom<&S::playerCoinCollected>>();
    Events::RingCollected += Function<&OnPlayRandom<&S::playerRingCollected>>();
    Events::KeyActivated += Function<&OnPlay<&S::keyActivated>>();

    // Flow, screens and buttons.
    Events::GameState += Function<&SoundManager::OnGameState>();
    Events::LevelFinished += Function<&SoundManager::OnLevelFinished>();
    Events::FinishScreenAnimationStarted += Function<&OnPlay<&S::showFinishScreen>>();
    Events::DefaultButtonPointerDown += Function<&OnPlay<&S::defaultButtonPointerDown>>();
    Events::DefaultButtonPointerUp += Function<&OnPlay<&S::defaultButtonPointerUp>>();
    Events::PanelInfoShowAnimationStarted += Function<&OnPlay<&S::resultPanelAnimationStarted>>();
    Events::PanelInfoShowAnimationFinished += Function<&OnPlay<&S::resultPanelAnimationFinished>>();
    Events::CharacterNameShowAnimationStarted += Function<&OnPlay<&S::characterNameShowAnimationStarted>>();
    Events::CharacterRewardIncrementAnimation += Function<&SoundManager::OnCharacterRewardIncrementAnimation>();
    Events::CharacterRewardDecreaseCoins += Function<&SoundManager::OnCharacterRewardDecreaseCoins>();
    Events::CoinToCounterStart += Function<&OnPlay<&S::coinToCounterStarted>>();
    Events::CoinToCounterFinish += Function<&OnPlay<&S::coinToCounterFinished>>();
    Events::SettingPanelOpened += Function<&OnPlay<&S::settingsOpened>>();
    Events::SettingPanelClosed += Function<&OnPlay<&S::settingsClosed>>();
    Events::NestedInSettingsButtonClicked += Function<&OnPlay<&S::nestedInSettingsButtonClicked>>();

    // Chests, lucky box, planks and the store.
    Events::ChestShowStarted += Function<&OnPlayRandom<&S::chestStartedShowing>>();
    Events::ChestShown += Function<&OnPlayRandom<&S::chestShown>>();
    Events::ChestOpened += Function<&OnPlayRandom<&S::chestOpening>>();
    Events::ChestBestRewardOpened += Function<&OnPlay<&S::bestRewardReceived>>();
    Events::LuckyBoxShown += Function<&OnPlay<&S::luckyBoxShow>>();
    Events::LuckyBoxOpened += Function<&OnPlay<&S::luckyBoxOpen>>();
    Events::LuckyBoxSkinShown += Function<&OnPlay<&S::luckyBoxSkinShown>>();
    Events::LuckyBoxCoinsShown += Function<&OnPlay<&S::luckyBoxCoinsShown>>();
    Events::LuckyBoxProgressChanged += Function<&SoundManager::OnLuckyBoxProgressChanged>();
    Events::PlankPositiveReaction += Function<&OnPlay<&S::plankPositiveReaction>>();
    Events::PlankNegativeReaction += Function<&OnPlay<&S::plankNegativeReaction>>();
    Events::PlankBoardShown += Function<&OnPlayRandom<&S::plankBoardShown>>();
    Events::StoreState += Function<&OnPlay<&S::storeOpen>>();
    Events::StoreClosed += Function<&OnPlay<&S::storeClosed>>();
    Events::StoreSelectedItemClick += Function<&OnPlay<&S::storeCurrentClick>>();
    Events::StoreItemRandomStep += Function<&SoundManager::OnStoreItemRandomStep>();
    Events::StoreItemSelected += Function<&SoundManager::OnStoreItemSelected>();
    Events::StoreItemUnlocked += Function<&OnPlay<&S::itemUnlocked>>();
    Events::StoreCharacterLanded += Function<&OnPlay<&S::storeCharacterLanded>>();
    Events::ButtonShaked += Function<&OnPlay<&S::buttonShaked>>();
}

// ---- gameplay volume ----
void SoundManager::FadeGameplayVolume(float value, float duration) {
    if (!g_gameplayGroup) return;
    // Both paths below use this name, so a new fade replaces the running one; otherwise two tweens
    // would write the same parameter with different targets.
    engine::Tweens::Kill(gameplayVolumeTweenName);
    engine::AudioMixer* mixer = &g_gameplayGroup->mixer();
    // Unscaled: the fades run while the game stands still too.
    if (duration <= 0.0f) {
        engine::Tweens::Sequence()
            .AppendCallback([mixer, value] { mixer->SetFloat(gameplayVolumeKey, value); })
            .SetUpdate(true)
            .SetId(gameplayVolumeTweenName);
        return;
    }
    // Starting from the current level lets an interrupted fade carry on without a jump. The
    // initial `value` is the fallback if GetFloat writes nothing: the tween then simply holds the
    // target.
    float from = value;
    mixer->GetFloat(gameplayVolumeKey, from);
    // The lambda outlives this call, so it holds the mixer pointer by value.
    engine::Tweens::Value(from, value, duration, [mixer](float v) { mixer->SetFloat(gameplayVolumeKey, v); })
        .SetUpdate(true)
        .SetId(gameplayVolumeTweenName);
}

void SoundManager::OnApplicationStarted() { FadeGameplayVolume(settings().gameplayDisabledVolume, 0.0f); }

// Gameplay sounds are audible only in Game. Rate, Tutorial and Preload fall to the default and
// keep whatever volume the previous state left.
void SoundManager::OnStateChanged() {
    using State = StatesManager::State;
    const settings::Sound& s = settings();
    switch (StatesManager::currentState) {
        case State::Game:
            FadeGameplayVolume(s.gameplayEnabledVolume, s.gameplayVolumeFadeDuration);
            break;
        case State::Finish:
        case State::Store:
        case State::PreFinish:
            FadeGameplayVolume(s.gameplayDisabledVolume, s.gameplayVolumeFadeDuration);
            break;
        case State::Menu:
            // Straight from the loading screen the volume is still the one set at start.
            if (StatesManager::previousState != State::Preload)
                FadeGameplayVolume(s.gameplayDisabledVolume, s.gameplayVolumeFadeDuration);
            break;
        default:
            break;
    }
}

// Plays on each entry into Game, whichever state it came from.
void SoundManager::OnGameState() { Switch::Play(settings().tapToStart); }

// The race is over: no loop outlives it.
void SoundManager::OnFinishState() {
    StopLoops(saws_);
    StopLoops(obstacleLoops_);
    StopFootsteps();
}

// ---- hits by obstacle kind ----
void SoundManager::OnCharacterCollidedObstacle(entities::Character* racer, generation::ObstacleBase* obstacle) {
    // Hits outside the race are silent, for example when racers still bump into things after the
    // finish.
    if (StatesManager::currentState != StatesManager::State::Game) return;
    const settings::Sound& s = settings();
    // Starts at the general hit sound, so an obstacle of another kind, or a null one, still gets
    // it. The first matching cast wins, which matters if one of these classes ever derives from
    // another.
    const CharacterReference* r = &s.characterObstacleHit;
    if (dynamic_cast<generation::Trampoline*>(obstacle)) r = &s.characterTrampolineJump;
    else if (dynamic_cast<generation::BoxingGlove*>(obstacle))
        r = &s.characterGloveHit;
    else if (dynamic_cast<generation::Box*>(obstacle))
        r = &s.characterBoxHit;
    else if (dynamic_cast<generation::BowlingPin*>(obstacle))
        r = &s.characterBowlingPinHit;
    else if (dynamic_cast<generation::Bomb*>(obstacle))
        r = &s.characterBombHit;
    Attach(Switch::Play(r->GetRandomReference(racer)), racer);
}

void SoundManager::OnCharacterStickCollidedObstacle(entities::Character* racer, generation::ObstacleBase* obstacle) {
    if (StatesManager::currentState != StatesManager::State::Game) return;
    const settings::Sound& s = settings();
    // The stick has its own general and glove sounds but shares the box, pin and bomb sounds with
    // the body. A trampoline gets no special sound here, so it uses the general stick hit.
    const CharacterReference* r = &s.characterStickObstacleHit;
    if (dynamic_cast<generation::BoxingGlove*>(obstacle)) r = &s.characterStickGloveHit;
    else if (dynamic_cast<generation::Box*>(obstacle))
        r = &s.characterBoxHit;
    else if (dynamic_cast<generation::BowlingPin*>(obstacle))
        r = &s.characterBowlingPinHit;
    else if (dynamic_cast<generation::Bomb*>(obstacle))
        r = &s.characterBombHit;
    Attach(Switch::Play(r->GetRandomReference(racer)), racer);
}

// ---- obstacle loops ----
void SoundManager::OnTeslaCreated(framework::Node* node) { StartObstacleLoop(settings().teslaTexture, node, obstacleLoops_); }
void SoundManager::OnLaserCreated(framework::Node* node) { StartObstacleLoop(settings().laserTexture, node, obstacleLoops_); }

void SoundManager::OnHelicopterFlightStarted(float value, framework::Node* node) {
    StartObstacleLoop(settings().helicopterFlyingTexture, node, obstacleLoops_);
    // The event's value works as a duration: 2 gives pitch 0.5 and 0.5 gives pitch 2. Zero or less
    // keeps the pitch Play chose, which also avoids dividing by zero. With sound off there is no
    // record and nothing to pitch.
    if (Loop* l = Find(obstacleLoops_, node); l && value > 0.0f) l->sound->SetPitch(1.0f / value);
}

void SoundManager::OnSawShown(framework::Node* node, float time) {
    if (!node) return;
    // A saw already sounding keeps its loop, so a repeated event does not restart the fade. A
    // stale record is dropped without touching its node, which may be playing for someone else.
    if (Loop* l = Find(saws_, node)) {
        if (StillOwned(*l)) return;
        Forget(saws_, node);
    }
    const Reference& r = settings().sawTexture;
    AudioNode* a = Switch::Play(r, true);
    if (!a) return;
    // Silenced before the fade starts, so the loop is not heard at full volume first; it then
    // rises to the reference's own volume over `time`.
    a->SetVolume(0.0f);
    a->Sequence({a->Volume(time, r.volume), a->Name(loopFadeTweenName)});
    saws_.push_back({node, Attach(a, node)});
}

void SoundManager::OnSawHidden(framework::Node* node, float time) {
    Loop* l = Find(saws_, node);
    if (!l) return;
    AudioNode* a = l->sound;
    // Both the pointer and the ownership are read before Forget, which overwrites the slot `l`
    // points to. Forgetting now rather than after the fade lets a saw shown again meanwhile start
    // a new loop.
    bool owned = StillOwned(*l);
    Forget(saws_, node);
    if (!owned) return;
    // Ends a fade-in that is still running, which would otherwise pull the volume up against this
    // fade-out.
    a->StopTweens(false, false);
    a->Sequence({a->Volume(time, 0.0f), a->Finish([a] { a->Destroy(); }), a->Name(loopFadeTweenName)});
}

void SoundManager::OnSawDestroyed(framework::Node* node) {
    Loop* l = Find(saws_, node);
    if (!l) return;
    if (StillOwned(*l)) l->sound->Destroy();
    Forget(saws_, node);
}

void SoundManager::StopLoops(std::vector<Loop>& loops) {
    for (Loop& l : loops)
        if (StillOwned(l)) l.sound->Destroy();
    // Cleared in one go after the loop: calling Forget inside it would move records while they are
    // being iterated.
    loops.clear();
}

// ---- the player ----
void SoundManager::OnPlayerPerfectSeriesChanged(int perfectStreak) {
    // A streak of 0 means the series was broken, so only a running series is heard.
    if (perfectStreak != 0) Switch::Play(settings().playerPerfectJump);
}

void SoundManager::OnPlayerRunStateStarted() {
    // A leftover loop is cut without a fade, so two footstep loops never overlap under one
    // pointer. footstep_ becomes null when sound is off.
    if (footstep_) footstep_->Destroy();
    footstep_ = Switch::Play(settings().footstepTexture, true);
}

// Fades the loop out over 0.1 s and lets it go at once: the node returns to its pool by
// itself, so a later start never destroys a node that plays something else by then.
void SoundManager::StopFootsteps() {
    AudioNode* a = footstep_;
    if (!a) return;
    footstep_ = nullptr;
    a->StopTweens(false, false);
    a->Sequence({a->Volume(0.1f, 0.0f), a->Finish([a] { a->Destroy(); }), a->Name(loopFadeTweenName)});
}

void SoundManager::OnPlayerRunStateFinished() { StopFootsteps(); }

void SoundManager::OnGameSpeedChanged(float speed) {
    if (!footstep_) return;
    // Only a speed of exactly 0 pauses; slow motion such as 0.3 keeps the steps going at their
    // normal pitch.
    if (speed == 0.0f) footstep_->Pause();
    else
        footstep_->Resume();
}

// ---- pitched sounds ----
void SoundManager::OnCharacterRewardIncrementAnimation(float value) {
    AudioNode* a = Switch::Play(RandomOf(settings().characterRewardIncreaseCoinsTexture));
    // Shorter steps sound higher: a value of 0.25 gives pitch 4. Zero or less leaves the pitch
    // alone.
    if (a && value > 0.0f) a->SetPitch(1.0f / value);
}

void SoundManager::OnCharacterRewardDecreaseCoins(float value) {
    AudioNode* a = Switch::Play(settings().characterRewardDecrementCoinsTexture);
    if (a && value > 0.0f) a->SetPitch(1.0f / value);
}

void SoundManager::OnLuckyBoxProgressChanged(float value) {
    const settings::Sound& s = settings();
    if (AudioNode* a = Switch::Play(s.finishSkinProgress))
        a->SetPitch(engine::math::Lerp(s.finishSkinProgressPitchMin, s.finishSkinProgressPitchMax, value) +
                    s.finishSkinProgress.pitch);
}

// The pitch falls from the reference's highest to its lowest as the pick runs.
void SoundManager::OnStoreItemRandomStep(float percentPassed) {
    const Reference& r = settings().itemRandomStep;
    // With a highest pitch of 1.3 and a lowest of 0.9, a quarter of the way gives 1.2.
    Switch::Play(r, engine::math::Lerp(r.maxRandomPitch, r.minRandomPitch, percentPassed));
}

// Switching sound off has stopped every sound node: none of the records is ours now.
void SoundManager::OnSoundDisabled() {
    // Only the records go and no node is touched. Until the next run starts, speed changes and
    // StopFootsteps then find nothing to act on.
    footstep_ = nullptr;
    saws_.clear();
    obstacleLoops_.clear();
}

void SoundManager::OnLevelFinished(int) { Switch::Play(settings().levelFinished); }
void SoundManager::OnStoreItemSelected(ItemCell*) { Switch::Play(settings().itemSelected); }

}  // namespace vantor::application::managers

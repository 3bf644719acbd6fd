/*
 * Collects the game's events in one struct that derives from the framework's registry, so game
 * code reaches both sets through a single name. Each macro line gives an event's name, followed by
 * the types of the data it carries; a line with a name alone carries none. The declarations set no
 * order between events and tie none to another, so any such link is up to the code that raises
 * them.
 */
#pragma once
// The game's events, on top of the framework's (Events::Update and Events::PlayerJumped
// both read as fields of this one registry from game code).
#include <functional>

#include "framework/events/Events.hpp"

namespace vantor::framework {
// A forward declaration is enough because the events name these classes only through pointers. A
// handler that looks inside one has to include the class's full definition.
class Node;
}

namespace vantor::application {

// The registry macro names the event class unqualified.
using framework::Event;

namespace entities {
// Each class has to be declared in the namespace that defines it. The same name declared elsewhere
// would be a different type, and the aliases in Events would then point at a class that is never
// completed.
class Character;
}
namespace generation {
class ObstacleBase;
}
namespace managers {
class ItemCell;
}

// A member declared here hides one of the same name inherited from framework::Events. The aliases
// keep the payload types short in the list below.
struct Events : framework::Events {
    using Character = entities::Character;
    using ObstacleBase = generation::ObstacleBase;
    using Node = framework::Node;
    using ItemCell = managers::ItemCell;
    using Callback = std::function<void()>;

    // Game flow.
    LEAPLINE_EVENT(PreloadState);
    LEAPLINE_EVENT(RateState);
    LEAPLINE_EVENT(MenuState);
    LEAPLINE_EVENT(TutorialState);
    // Shares its name with the state class framework::GameState but is a separate thing; code
    // inside this struct that means the class has to write the namespace.
    LEAPLINE_EVENT(GameState);
    LEAPLINE_EVENT(PreFinishState);
    LEAPLINE_EVENT(FinishState);
    LEAPLINE_EVENT(StoreState);
    // Carries neither the old nor the new state, so a handler has to ask for them elsewhere.
    LEAPLINE_EVENT(StateChanged);

    // Input and control lock.
    LEAPLINE_EVENT(PointerDown);
    LEAPLINE_EVENT(PointerUp);
    LEAPLINE_EVENT(PointerMove);
    LEAPLINE_EVENT(EscapeButtonClicked);
    // Neither request says who sent it or how many locks are held. If two senders lock and one
    // unlocks, the handler's own bookkeeping decides whether control returns.
    LEAPLINE_EVENT(LockControlRequest);
    LEAPLINE_EVENT(UnlockControlRequest);

    // Racers.
    LEAPLINE_EVENT(CharacterCreated, Character*);
    // A raw pointer does not tell when its object is gone, so a handler that kept one from
    // CharacterCreated has this event as its cue to drop it.
    LEAPLINE_EVENT(CharacterDestroyed, Character*);
    LEAPLINE_EVENT(CharacterStickGroundHit, Character*);
    LEAPLINE_EVENT(CharacterJumped, Character*);
    LEAPLINE_EVENT(CharacterLanded, Character*);
    LEAPLINE_EVENT(CharacterHit, Character*);
    LEAPLINE_EVENT(CharacterDied, Character*);
    // The events that name a cause are separate from CharacterDied. A handler subscribed to both
    // kinds runs twice for one death if the sender raises both, so a count should listen to one
    // kind.
    LEAPLINE_EVENT(CharacterDiedFromGap, Character*);
    LEAPLINE_EVENT(CharacterDiedFromWeapon, Character*);
    LEAPLINE_EVENT(CharacterDiedFromTesla, Character*);
    LEAPLINE_EVENT(CharacterDiedFromLaser, Character*);
    LEAPLINE_EVENT(CharacterWarped, Character*);
    LEAPLINE_EVENT(CharacterStickBendStarted, Character*);
    LEAPLINE_EVENT(CharacterStickSpawned, Character*);
    LEAPLINE_EVENT(CharacterBoosted, Character*);
    LEAPLINE_EVENT(CharacterCollidedObstacle, Character*, ObstacleBase*);
    LEAPLINE_EVENT(CharacterStickCollidedObstacle, Character*, ObstacleBase*);
    LEAPLINE_EVENT(CharacterFlipped, Character*);

    // Player.
    LEAPLINE_EVENT(PlayerRunStateStarted);
    LEAPLINE_EVENT(PlayerRunStateFinished);
    LEAPLINE_EVENT(PlayerJumped);
    LEAPLINE_EVENT(PlayerLanded);
    LEAPLINE_EVENT(PlayerVaulted, bool);
    LEAPLINE_EVENT(PlayerCrownShown);
    LEAPLINE_EVENT(PlayerPerfectModeEnabled);
    LEAPLINE_EVENT(PlayerPerfectModeDisabled);
    LEAPLINE_EVENT(PlayerPerfectSeriesChanged, int);
    // Passes the obstacle alone, unlike CharacterCollidedObstacle, which puts the character first;
    // the two need handlers with different signatures.
    LEAPLINE_EVENT(PlayerCollidedObstacle, ObstacleBase*);
    LEAPLINE_EVENT(PlayerStickCollidedObstacle, ObstacleBase*);
    LEAPLINE_EVENT(PlayerCoinCollected);
    LEAPLINE_EVENT(PlayerKeyCollected);
    LEAPLINE_EVENT(KeyFlewToPlayer);

    // Level.
    LEAPLINE_EVENT(LocationChanged, int);
    LEAPLINE_EVENT(GameSpeedChanged, float);
    LEAPLINE_EVENT(LevelRestarted);
    LEAPLINE_EVENT(GameShowed);
    LEAPLINE_EVENT(GameHidden);

    // Obstacles.
    LEAPLINE_EVENT(TeslaCreated, Node*);
    LEAPLINE_EVENT(LaserCreated, Node*);
    LEAPLINE_EVENT(CannonFired, Node*);
    LEAPLINE_EVENT(GuillotineFallen, Node*);
    LEAPLINE_EVENT(SpikeShown, Node*);
    LEAPLINE_EVENT(SpikeHidden, Node*);
    LEAPLINE_EVENT(SawShown, Node*, float);
    LEAPLINE_EVENT(SawHidden, Node*, float);
    LEAPLINE_EVENT(SawDestroyed, Node*);
    LEAPLINE_EVENT(FinishParticlesStarted);

    // Pickups and boards.
    LEAPLINE_EVENT(PlankNegativeReaction);
    LEAPLINE_EVENT(PlankPositiveReaction);
    LEAPLINE_EVENT(PlankBoardShown);
    // The number comes before the node here, the reverse of SawShown and SawHidden.
    LEAPLINE_EVENT(HelicopterFlightStarted, float, Node*);
    LEAPLINE_EVENT(RingCollected);
    LEAPLINE_EVENT(RingFinishedFlight);
    LEAPLINE_EVENT(RingParticlePlayRequest);
    LEAPLINE_EVENT(RingParticleStopRequest);

    // Counters.
    LEAPLINE_EVENT(ScoreChanged);
    LEAPLINE_EVENT(CurrencyChanged, int);
    LEAPLINE_EVENT(CoinToCounterStart);
    LEAPLINE_EVENT(CoinToCounterFinish);
    LEAPLINE_EVENT(CoinCounterIncremented);
    LEAPLINE_EVENT(KeyToCounterStart);
    LEAPLINE_EVENT(KeyToCounterFinish);
    // The callback arrives by reference, so a handler that means to run it later, say when an
    // animation ends, has to store a copy and not the reference.
    LEAPLINE_EVENT(CoinsParticleNodeRequest, Node*, const Callback&);
    LEAPLINE_EVENT(KeyParticleNodeRequest, Node*, const Callback&);

    // Finish screen.
    LEAPLINE_EVENT(FinishScreenAnimationStarted);
    LEAPLINE_EVENT(PanelInfoShowAnimationStarted);
    LEAPLINE_EVENT(PanelInfoShowAnimationFinished);
    LEAPLINE_EVENT(CharacterNameShowAnimationStarted);
    // These two amounts are floats while RewardCoinsShown takes an int, so a handler that prints
    // whole coins has to choose its own rounding.
    LEAPLINE_EVENT(CharacterRewardIncrementAnimation, float);
    LEAPLINE_EVENT(CharacterRewardDecreaseCoins, float);
    LEAPLINE_EVENT(FinishCoinPulsed);
    LEAPLINE_EVENT(FinishPlaceTextAnimationFinished);
    LEAPLINE_EVENT(FinishCoinsIncremented);
    // A coin reward put on screen for the player: the place's coins in the standings, a
    // chest's prize, the lucky box's coins (for traces: what was shown is what is paid).
    LEAPLINE_EVENT(RewardCoinsShown, int);

    // Keys and chests.
    LEAPLINE_EVENT(ChestShowStarted);
    LEAPLINE_EVENT(ChestShown);
    LEAPLINE_EVENT(ChestOpened);
    LEAPLINE_EVENT(ChestClickWhenZeroKeys);
    LEAPLINE_EVENT(ChestTokensCountChanged);
    LEAPLINE_EVENT(ChestBestRewardOpened);
    LEAPLINE_EVENT(KeyActivated);
    LEAPLINE_EVENT(ChestsPopupShown);
    LEAPLINE_EVENT(ChestsPopupHidden);
    LEAPLINE_EVENT(ChestsPopupShowRequest);

    // Lucky box.
    LEAPLINE_EVENT(LuckyBoxCollected);
    LEAPLINE_EVENT(LuckyBoxRejected);
    LEAPLINE_EVENT(LuckyBoxSkinAvailable);
    LEAPLINE_EVENT(LuckyBoxSkinCollected);
    LEAPLINE_EVENT(LuckyBoxSkinRejected);
    LEAPLINE_EVENT(LuckyBoxProgressUpdated);
    LEAPLINE_EVENT(LuckyBoxShown);
    LEAPLINE_EVENT(LuckyBoxOpened);
    LEAPLINE_EVENT(LuckyBoxSkinShown);
    LEAPLINE_EVENT(LuckyBoxCoinsShown);
    // The only one of the three similar progress events that carries a value;
    // LuckyBoxProgressUpdated and LuckyBoxPercentsChanged leave the handler to read it elsewhere.
    LEAPLINE_EVENT(LuckyBoxProgressChanged, float);
    LEAPLINE_EVENT(SkinUnlockProgressAnimationFinished);
    LEAPLINE_EVENT(LuckyBoxStarCollected);
    LEAPLINE_EVENT(LuckyBoxPercentsChanged);
    LEAPLINE_EVENT(LuckyBoxPopupShowRequest);
    LEAPLINE_EVENT(LuckyBoxPopupShown);
    LEAPLINE_EVENT(LuckyBoxPopupHidden);
    LEAPLINE_EVENT(StarsProgressAnimationStarted);
    LEAPLINE_EVENT(StarFlightStarted, int);
    LEAPLINE_EVENT(StarShaked);

    // Store.
    LEAPLINE_EVENT(StoreItemSelected, ItemCell*);
    LEAPLINE_EVENT(StoreItemUpdated, ItemCell*);
    // Names no cell, unlike the two events above, so a handler cannot learn from it which item was
    // unlocked.
    LEAPLINE_EVENT(StoreItemUnlocked);
    LEAPLINE_EVENT(StoreSelectedItemClick);
    LEAPLINE_EVENT(StoreItemRandomStep, float);
    LEAPLINE_EVENT(StoreCharacterLanded);
    LEAPLINE_EVENT(StoreClosed);
    LEAPLINE_EVENT(StoreButtonPulsed);

    // Tutorial.
    LEAPLINE_EVENT(TutorialTriggerEnter);
    LEAPLINE_EVENT(TutorialShowed);
    LEAPLINE_EVENT(TutorialInterrupted);
    LEAPLINE_EVENT(TutorialReleaseStep);
    LEAPLINE_EVENT(TutorialPlayerStartVault);
    LEAPLINE_EVENT(TutorialPlayerVaulting);
    LEAPLINE_EVENT(TutorialPlayerThrowStick);
    LEAPLINE_EVENT(TutorialActivateNextStepRequest);

    // Popups, settings panel, UI feedback.
    LEAPLINE_EVENT(QuitPopupShown);
    LEAPLINE_EVENT(QuitPopupHidden);
    LEAPLINE_EVENT(RateAccepted, int);
    LEAPLINE_EVENT(RateCancelled);
    LEAPLINE_EVENT(SettingPanelOpened);
    LEAPLINE_EVENT(SettingPanelClosed);
    LEAPLINE_EVENT(NestedInSettingsButtonClicked);
    // Carries no button, so a handler reacts alike to whichever one raised it.
    LEAPLINE_EVENT(DefaultButtonPointerDown);
    LEAPLINE_EVENT(DefaultButtonPointerUp);
    LEAPLINE_EVENT(ButtonShaked);
};

}  // namespace vantor::application

/*
 * Declares a plain bundle of public values with no playback logic of its own. The values pass
 * through the visitor given to VisitFields, and readers then take the fields directly. Racer
 * sounds use a reference type nested in SoundManager, other single sounds use a plain Reference,
 * and events with several sounds use a vector. Until data arrives the vectors are empty and the
 * numbers are 0.
 */
#pragma once
// The game's sound settings asset "settings.sound": which sound plays for which game
// event, the player's and the bots' own versions of the racer sounds, and the fade of
// the gameplay group outside the race. Every value is authored in
// assets/Settings/settings.sound.yaml; SoundManager reads it.
#include <string>
#include <vector>

#include "framework/entities/AudioNode.hpp"
#include "framework/managers/AudioSettings.hpp"
#include "game/managers/SoundManager.hpp"

namespace vantor::application::settings {

class Sound : public framework::SoundSettings {
public:
    // Written out by hand, and its letter case differs from the C++ namespace. Renaming the class
    // or the namespace therefore leaves this string as it was, and whatever matches on it has to
    // change along with it.
    static constexpr const char* className = "Vantor.Application.Settings.Sound";

    // C++ does not list a class's members by itself, so a new field reaches a visitor only when
    // this override names it too.
    void VisitFields(engine::FieldVisitor& v) override;

    // These members are held by value and their type is nested in SoundManager, so its full
    // definition has to come first. SoundManager.hpp can therefore only forward-declare Sound:
    // with an include in both directions, one header would be read before the other's types exist.
    managers::SoundManager::CharacterReference characterStickGroundHit;
    managers::SoundManager::CharacterReference characterStickObstacleHit;
    managers::SoundManager::CharacterReference characterStickGloveHit;
    managers::SoundManager::CharacterReference characterObstacleHit;
    managers::SoundManager::CharacterReference characterGloveHit;
    managers::SoundManager::CharacterReference characterBowlingPinHit;
    managers::SoundManager::CharacterReference characterBoxHit;
    managers::SoundManager::CharacterReference characterBombHit;
    managers::SoundManager::CharacterReference characterStickBending;
    managers::SoundManager::CharacterReference characterJump;
    managers::SoundManager::CharacterReference characterFlip;
    managers::SoundManager::CharacterReference characterTrampolineJump;
    managers::SoundManager::CharacterReference characterStickSpawn;
    managers::SoundManager::CharacterReference characterLanded;
    managers::SoundManager::CharacterReference characterDoubleJump;
    managers::SoundManager::CharacterReference characterDiedFromTesla;
    managers::SoundManager::CharacterReference characterDiedFromLaser;
    managers::SoundManager::CharacterReference characterDiedFromWeapon;
    managers::SoundManager::CharacterReference characterBoosted;
    // From here on a reference has no separate version for bots, even where the event belongs to a
    // racer.
    framework::Reference playerCrownShown;
    framework::Reference playerPerfectJump;
    framework::Reference footstepTexture;
    framework::Reference playerKeyCollected;
    framework::Reference keyFlewToPlayer;
    // May hold no entry at all, so check the size before indexing or wrapping a counter with a
    // modulo.
    std::vector<framework::Reference> playerCoinCollected;
    std::vector<framework::Reference> playerRingCollected;
    framework::Reference tapToStart;
    framework::Reference showFinishScreen;
    framework::Reference resultPanelAnimationStarted;
    framework::Reference resultPanelAnimationFinished;
    framework::Reference defaultButtonPointerDown;
    framework::Reference defaultButtonPointerUp;
    framework::Reference characterNameShowAnimationStarted;
    // A gain has a list while the loss below has a single reference, so the two cannot share one
    // code path unchanged.
    std::vector<framework::Reference> characterRewardIncreaseCoinsTexture;
    framework::Reference characterRewardDecrementCoinsTexture;
    framework::Reference coinToCounterStarted;
    framework::Reference coinToCounterFinished;
    framework::Reference settingsOpened;
    framework::Reference settingsClosed;
    framework::Reference nestedInSettingsButtonClicked;
    framework::Reference keyActivated;
    framework::Reference buttonShaked;
    framework::Reference itemUnlocked;
    framework::Reference itemSelected;
    framework::Reference itemRandomStep;
    framework::Reference storeCharacterLanded;
    framework::Reference storeOpen;
    framework::Reference storeClosed;
    framework::Reference storeCurrentClick;
    std::vector<framework::Reference> chestStartedShowing;
    std::vector<framework::Reference> chestShown;
    std::vector<framework::Reference> chestOpening;
    framework::Reference bestRewardReceived;
    framework::Reference luckyBoxShow;
    framework::Reference luckyBoxOpen;
    framework::Reference luckyBoxSkinShown;
    framework::Reference luckyBoxCoinsShown;
    std::vector<framework::Reference> finishCoinsCounterTicks;
    framework::Reference finishSkinProgress;
    framework::Reference finishChestOpened;
    // Both ends start at 0, which makes an empty pitch range at 0 until the asset sets them.
    float finishSkinProgressPitchMin = 0.0f;
    float finishSkinProgressPitchMax = 0.0f;
    framework::Reference plankPositiveReaction;
    framework::Reference plankNegativeReaction;
    std::vector<framework::Reference> plankBoardShown;
    framework::Reference levelFinished;
    framework::Reference helicopterFlyingTexture;
    framework::Reference teslaTexture;
    framework::Reference laserTexture;
    framework::Reference sawTexture;
    std::vector<framework::Reference> cannonShot;
    std::vector<framework::Reference> guillotineFall;
    std::vector<framework::Reference> spikeShown;
    std::vector<framework::Reference> spikeHidden;
    // A group of the game's mixer, by name; it holds the "volumeGameFX" parameter.
    std::string audioMixerGroup;
    float gameplayEnabledVolume = 0.0f;
    float gameplayDisabledVolume = 0.0f;
    // Starts at 0, so a fade that divides elapsed time by it needs its own case for zero.
    float gameplayVolumeFadeDuration = 0.0f;
};

}  // namespace vantor::application::settings

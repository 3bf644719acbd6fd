/*
 * Ties the game's sound settings to their keys, so that a visitor can fill them. The whole job is
 * one pass: single entries go through Field and lists of records through VisitRecords, running
 * from the race's hits and jumps through menus, store and rewards to the obstacles, with the mixer
 * group and volumes last. Nothing is played here.
 */
#include "game/settings/Sound.hpp"

namespace vantor::application::settings {

// A new sound needs a line here as well as its member: a member that is not visited keeps its
// default whatever the settings data says. Key and member are spelt alike; keep them so, since the
// key is only a string and the compiler cannot notice a mismatch.
void Sound::VisitFields(engine::FieldVisitor& v) {
    v.Field("characterStickGroundHit", characterStickGroundHit);
    v.Field("characterStickObstacleHit", characterStickObstacleHit);
    v.Field("characterStickGloveHit", characterStickGloveHit);
    v.Field("characterObstacleHit", characterObstacleHit);
    v.Field("characterGloveHit", characterGloveHit);
    v.Field("characterBowlingPinHit", characterBowlingPinHit);
    v.Field("characterBoxHit", characterBoxHit);
    v.Field("characterBombHit", characterBombHit);
    v.Field("characterStickBending", characterStickBending);
    v.Field("characterJump", characterJump);
    v.Field("characterFlip", characterFlip);
    v.Field("characterTrampolineJump", characterTrampolineJump);
    v.Field("characterStickSpawn", characterStickSpawn);
    v.Field("characterLanded", characterLanded);
    v.Field("characterDoubleJump", characterDoubleJump);
    v.Field("characterDiedFromTesla", characterDiedFromTesla);
    v.Field("characterDiedFromLaser", characterDiedFromLaser);
    v.Field("characterDiedFromWeapon", characterDiedFromWeapon);
    v.Field("characterBoosted", characterBoosted);
    v.Field("playerCrownShown", playerCrownShown);
    v.Field("playerPerfectJump", playerPerfectJump);
    v.Field("footstepTexture", footstepTexture);
    v.Field("playerKeyCollected", playerKeyCollected);
    v.Field("keyFlewToPlayer", keyFlewToPlayer);
    // VisitRecords is the call Application uses for its vector of GenerationDataOverload: it
    // visits a list whose entries have fields of their own. Switching a key between VisitRecords
    // and Field changes the shape its data must have, so the settings data has to change with it.
    engine::VisitRecords(v, "playerCoinCollected", playerCoinCollected);
    engine::VisitRecords(v, "playerRingCollected", playerRingCollected);
    v.Field("tapToStart", tapToStart);
    v.Field("showFinishScreen", showFinishScreen);
    v.Field("resultPanelAnimationStarted", resultPanelAnimationStarted);
    v.Field("resultPanelAnimationFinished", resultPanelAnimationFinished);
    v.Field("defaultButtonPointerDown", defaultButtonPointerDown);
    v.Field("defaultButtonPointerUp", defaultButtonPointerUp);
    v.Field("characterNameShowAnimationStarted", characterNameShowAnimationStarted);
    // The increase is a list of records and the decrement below a single entry, so the two take
    // differently shaped data in spite of their matching names.
    engine::VisitRecords(v, "characterRewardIncreaseCoinsTexture", characterRewardIncreaseCoinsTexture);
    v.Field("characterRewardDecrementCoinsTexture", characterRewardDecrementCoinsTexture);
    v.Field("coinToCounterStarted", coinToCounterStarted);
    v.Field("coinToCounterFinished", coinToCounterFinished);
    v.Field("settingsOpened", settingsOpened);
    v.Field("settingsClosed", settingsClosed);
    v.Field("nestedInSettingsButtonClicked", nestedInSettingsButtonClicked);
    v.Field("keyActivated", keyActivated);
    // The key is the spelling as it stands; changing it here alone would cut it off from data that
    // uses it.
    v.Field("buttonShaked", buttonShaked);
    v.Field("itemUnlocked", itemUnlocked);
    v.Field("itemSelected", itemSelected);
    v.Field("itemRandomStep", itemRandomStep);
    v.Field("storeCharacterLanded", storeCharacterLanded);
    v.Field("storeOpen", storeOpen);
    v.Field("storeClosed", storeClosed);
    v.Field("storeCurrentClick", storeCurrentClick);
    engine::VisitRecords(v, "chestStartedShowing", chestStartedShowing);
    engine::VisitRecords(v, "chestShown", chestShown);
    engine::VisitRecords(v, "chestOpening", chestOpening);
    v.Field("bestRewardReceived", bestRewardReceived);
    v.Field("luckyBoxShow", luckyBoxShow);
    v.Field("luckyBoxOpen", luckyBoxOpen);
    v.Field("luckyBoxSkinShown", luckyBoxSkinShown);
    v.Field("luckyBoxCoinsShown", luckyBoxCoinsShown);
    engine::VisitRecords(v, "finishCoinsCounterTicks", finishCoinsCounterTicks);
    v.Field("finishSkinProgress", finishSkinProgress);
    v.Field("finishChestOpened", finishChestOpened);
    // The two ends of one span, visited separately: neither call compares them, so their order
    // rests with the data.
    v.Field("finishSkinProgressPitchMin", finishSkinProgressPitchMin);
    v.Field("finishSkinProgressPitchMax", finishSkinProgressPitchMax);
    v.Field("plankPositiveReaction", plankPositiveReaction);
    v.Field("plankNegativeReaction", plankNegativeReaction);
    engine::VisitRecords(v, "plankBoardShown", plankBoardShown);
    v.Field("levelFinished", levelFinished);
    v.Field("helicopterFlyingTexture", helicopterFlyingTexture);
    v.Field("teslaTexture", teslaTexture);
    v.Field("laserTexture", laserTexture);
    v.Field("sawTexture", sawTexture);
    // The obstacle sounds from here to spikeHidden are lists of records, while the four just above
    // are single entries.
    engine::VisitRecords(v, "cannonShot", cannonShot);
    engine::VisitRecords(v, "guillotineFall", guillotineFall);
    engine::VisitRecords(v, "spikeShown", spikeShown);
    engine::VisitRecords(v, "spikeHidden", spikeHidden);
    v.Field("audioMixerGroup", audioMixerGroup);
    // The two volumes and the fade are passed without bounds, unlike the cutoffs and the duration
    // in Music, so no range is checked for them at these calls.
    v.Field("gameplayEnabledVolume", gameplayEnabledVolume);
    v.Field("gameplayDisabledVolume", gameplayDisabledVolume);
    v.Field("gameplayVolumeFadeDuration", gameplayVolumeFadeDuration);
}

}  // namespace vantor::application::settings

/*
 * Gives the list-like settings their defaults and ties each setting to its authored key. The
 * constructor fills the curve, the colour lists and the bot names, so a new object is usable
 * before anything is loaded; VisitFields then offers the members to a visitor, which can replace
 * them by key. The keys belong to the authored file's format, so changing a string here needs the
 * same change there.
 */
#include "game/settings/Application.hpp"

namespace vantor::application::settings {

using detail::Rgb;

Application::Application() {
    // A slow start and a quick middle: the racer is lifted fastest around the perfect
    // window, so holding on to the pole pays and a hasty tap gives a small hop.
    stickRotationEase = engine::Curve({{0.0f, 0.0f, 0.0f, 0.0f}, {0.45f, 0.35f, 1.6f, 1.6f}, {1.0f, 1.0f, 0.6f, 0.0f}});
    // Rgb divides each byte by 255: 0xFF4D4D becomes red 1.0 with green and blue at 77 / 255,
    // about 0.302, and alpha 1. These lists are empty in the header, so this is where their
    // defaults live.
    characterCubeColors = {Rgb(0xFF4D4D), Rgb(0xFFB03B), Rgb(0xFFE14D), Rgb(0xFFFFFF), Rgb(0x3A3F58)};
    botColors = {Rgb(0xFF4F8B), Rgb(0x9D5BFF), Rgb(0x14C8B4), Rgb(0x2E3350)};
    botNames = {"Milo", "Luna", "Ziggy", "Pip", "Nova"};
}

// Numbers the race runs on carry the range they make sense in (speeds are per frame at
// 60 frames per second): an authored or remote value outside it is refused at load.
void Application::VisitFields(engine::FieldVisitor& v) {
    // A call with no numbers after the member passes no bounds, so the range check described above
    // does not apply to it.
    v.Field("currentLevel", currentLevel);
    v.Field("stickRotationEase", stickRotationEase);
    v.Field("stickEndRotationAngle", stickEndRotationAngle, 0.0f, 360.0f);
    // A fraction from 0 to 1 in spite of the name: the default 0.6 means 60 percent, and an
    // authored 60 is out of range.
    v.Field("releaseStickPercents", releaseStickPercents, 0.0f, 1.0f);
    v.Field("pushVelocityModification", pushVelocityModification);
    // To picture a per-frame speed, multiply by 60: the default 0.32 is 19.2 units per second, and
    // the upper bound of 5 is 300.
    v.Field("characterSpeedZMax", characterSpeedZMax, 0.0f, 5.0f);
    v.Field("characterSpeedYMax", characterSpeedYMax);
    // The range ends at 0, so gravity can be turned off but not made to push upwards. An
    // acceleration converts with 60 twice: -0.018 * 3600 is -64.8 units per second squared.
    v.Field("characterGravity", characterGravity, -1.0f, 0.0f);
    v.Field("characterForwardAcceleration", characterForwardAcceleration, 0.0f, 1.0f);
    // The lower bound is 0.05 and not 0, so there is always some time to charge over.
    v.Field("characterStickChargeTimeMax", characterStickChargeTimeMax, 0.05f, 10.0f);
    v.Field("characterDoubleJumpForceY", characterDoubleJumpForceY, 0.0f, 5.0f);
    v.Field("characterDoubleJumpForceZ", characterDoubleJumpForceZ, 0.0f, 5.0f);
    v.Field("characterMaxSpeedModification", characterMaxSpeedModification, 0.0f, 10.0f);
    v.Field("characterSpeedModificationNormalizingFactor", characterSpeedModificationNormalizingFactor, 0.0f, 1.0f);
    v.Field("characterRunAcceleration", characterRunAcceleration, 0.0f, 1.0f);
    v.Field("characterSlideAcceleration", characterSlideAcceleration, 0.0f, 1.0f);
    v.Field("characterBoostAcceleration", characterBoostAcceleration, 0.0f, 1.0f);
    v.Field("characterRingBoost", characterRingBoost);
    v.Field("characterMinSlopeToSlide", characterMinSlopeToSlide, 0.0f, 1.0f);
    v.Field("characterCubeColors", characterCubeColors);
    v.Field("characterRespawnBackwardOffset", characterRespawnBackwardOffset);
    // Given as a positive depth; a negative number is refused.
    v.Field("characterGapDepthToDie", characterGapDepthToDie, 0.0f, 1000.0f);
    // The two ends of the perfect window, in seconds. The defaults 0.33 and 0.5 leave 0.17
    // seconds, about 10 frames at 60 frames per second. Each bound is checked alone and the pair
    // is not compared, so keep the minimum below the maximum when authoring.
    v.Field("characterMinPerfectTime", characterMinPerfectTime, 0.0f, 10.0f);
    v.Field("characterMaxPerfectTime", characterMaxPerfectTime, 0.0f, 10.0f);
    v.Field("botColors", botColors);
    v.Field("botNames", botNames);
    v.Field("botSpeedModification", botSpeedModification, 0.0f, 10.0f);
    // Another pair whose order rests with the author: both may be anything from 0 to 60 seconds.
    v.Field("botStartMinDelay", botStartMinDelay, 0.0f, 60.0f);
    v.Field("botStartMaxDelay", botStartMaxDelay, 0.0f, 60.0f);
    v.Field("playerColor", playerColor);
    v.Field("perfectParticleTime", perfectParticleTime, 0.0f, 60.0f);
    v.Field("levelMinDistance", levelMinDistance);
    v.Field("levelMaxDistance", levelMaxDistance);
    v.Field("levelDistanceStep", levelDistanceStep);
    v.Field("levelDistanceStepFactor", levelDistanceStepFactor);
    v.Field("levelsCount", levelsCount);
    // Starts at 1, so a runtime level cannot be given a maximum length of zero.
    v.Field("runtimeLevelMaxDistance", runtimeLevelMaxDistance, 1, 1000000);
    v.Field("ringStartSpawnOffset", ringStartSpawnOffset, 0, 100000);
    v.Field("blocksNumberWhereRingSpawned", blocksNumberWhereRingSpawned, 0, 100000);
    v.Field("generationBlocksDistance", generationBlocksDistance, 0.0f, 10000.0f);
    v.Field("cleaningBlocksDistance", cleaningBlocksDistance, 0.0f, 10000.0f);
    v.Field("blocksMinCount", blocksMinCount);
    v.Field("blocksStepCount", blocksStepCount);
    v.Field("floorHeightOffset", floorHeightOffset);
    v.Field("floorWidth", floorWidth);
    v.Field("floorHeight", floorHeight);
    v.Field("floorOffsetZ", floorOffsetZ);
    v.Field("treesDensityMin", treesDensityMin);
    v.Field("treesDensityMax", treesDensityMax);
    v.Field("distanceBetweenTrees", distanceBetweenTrees);
    v.Field("treesPositionXMin", treesPositionXMin);
    v.Field("treesPositionXMax", treesPositionXMax);
    v.Field("treesBorderOffset", treesBorderOffset);
    v.Field("treesBorderLeftOffset", treesBorderLeftOffset);
    v.Field("cameraMenuPosition", cameraMenuPosition);
    v.Field("cameraMenuRotation", cameraMenuRotation);
    v.Field("cameraGamePosition", cameraGamePosition);
    v.Field("cameraGamePerfectPosition", cameraGamePerfectPosition);
    v.Field("cameraGameRotation", cameraGameRotation);
    v.Field("cameraPositionDamping", cameraPositionDamping);
    v.Field("cameraRotationDamping", cameraRotationDamping);
    // Degrees. A perspective view has no usable projection at 0 or 180, so the three fields of
    // view stop one degree short of either end.
    v.Field("cameraMenuFov", cameraMenuFov, 1.0f, 179.0f);
    v.Field("cameraGameFov", cameraGameFov, 1.0f, 179.0f);
    v.Field("cameraStoreFov", cameraStoreFov, 1.0f, 179.0f);
    v.Field("cameraGamePositionTransitionTime", cameraGamePositionTransitionTime, 0.0f, 60.0f);
    v.Field("cameraGameRotationTransitionTime", cameraGameRotationTransitionTime, 0.0f, 60.0f);
    v.Field("cameraGameFovTransitionTime", cameraGameFovTransitionTime, 0.0f, 60.0f);
    // The range 1 to 4 matches the four default entries in coinsForPlace and skinPercentsForPlace.
    // Those lists carry no length check here, so a change in the number of places has to be made
    // in all three.
    v.Field("placeToWinMin", placeToWinMin, 1, 4);
    v.Field("coinsForPlace", coinsForPlace);
    v.Field("levelsWithKeysFrequencyMin", levelsWithKeysFrequencyMin, 0, 1000);
    v.Field("levelsWithKeysFrequencyMax", levelsWithKeysFrequencyMax, 0, 1000);
    v.Field("levelsPerLocation", levelsPerLocation);
    v.Field("levelsWithLuckyBoxFrequency", levelsWithLuckyBoxFrequency, 0, 1000);
    v.Field("skinPercentsForPlace", skinPercentsForPlace);
    // Whole percent from 0 to 100, unlike releaseStickPercents, which is a fraction: the default
    // 30 is 30 percent.
    v.Field("chestBestRewardProbability", chestBestRewardProbability, 0, 100);
    v.Field("storeLightDirectional", storeLightDirectional);
    v.Field("storeLightSky", storeLightSky);
    v.Field("storeLightEquator", storeLightEquator);
    // Each entry has fields of its own, so the list goes through VisitRecords. An entry of 5 and
    // 12 plays level 12 at position 5; an entry of 5 and 0 removes position 5.
    engine::VisitRecords(v, "generationDataOverloads", generationDataOverloads);
    v.Field("blocksIndent", blocksIndent, 0.0f, 1000.0f);
    v.Field("plankFrequency", plankFrequency, 0, 1000);
    v.Field("isAllObstaclesDeadly", isAllObstaclesDeadly);
    // The defaults start at 0.92, between the minimum of 0.8 and the maximum of 1.15. All four
    // values share one range and are not compared with each other, so that order has to be kept by
    // hand.
    v.Field("difficultyStep", difficultyStep, 0.0f, 10.0f);
    v.Field("difficultyStart", difficultyStart, 0.0f, 10.0f);
    v.Field("minDifficulty", minDifficulty, 0.0f, 10.0f);
    v.Field("maxDifficulty", maxDifficulty, 0.0f, 10.0f);
    v.Field("startLevelDistanceSpeedMod", startLevelDistanceSpeedMod, 0.0f, 10.0f);
    v.Field("endLevelDistanceSpeedMod", endLevelDistanceSpeedMod, 0.0f, 10.0f);
    // These three may be negative, unlike the speed modifiers above them: the default span runs
    // from -0.15 to 0.2.
    v.Field("minPlayerDistanceSpeedMod", minPlayerDistanceSpeedMod, -10.0f, 10.0f);
    v.Field("maxPlayerDistanceSpeedMod", maxPlayerDistanceSpeedMod, -10.0f, 10.0f);
    v.Field("playerDistanceSpeedMultiplier", playerDistanceSpeedMultiplier, -10.0f, 10.0f);
}

}  // namespace vantor::application::settings

#include "game/settings/Application.hpp"

namespace vantor::application::settings {

using detail::Rgb;

Application::Application() {
    // A slow start and a quick middle: the racer is lifted fastest around the perfect
    // window, so holding on to the pole pays and a hasty tap gives a small hop.
    stickRotationEase = engine::Curve({{0.0f, 0.0f, 0.0f, 0.0f}, {0.45f, 0.35f, 1.6f, 1.6f}, {1.0f, 1.0f, 0.6f, 0.0f}});
    characterCubeColors = {Rgb(0xFF4D4D), Rgb(0xFFB03B), Rgb(0xFFE14D), Rgb(0xFFFFFF), Rgb(0x3A3F58)};
    botColors = {Rgb(0xFF4F8B), Rgb(0x9D5BFF), Rgb(0x14C8B4), Rgb(0x2E3350)};
    botNames = {"Milo", "Luna", "Ziggy", "Pip", "Nova"};
}

void Application::VisitFields(engine::FieldVisitor& v) {
    v.Field("currentLevel", currentLevel);
    v.Field("stickRotationEase", stickRotationEase);
    v.Field("stickEndRotationAngle", stickEndRotationAngle);
    v.Field("releaseStickPercents", releaseStickPercents);
    v.Field("pushVelocityModification", pushVelocityModification);
    v.Field("characterSpeedZMax", characterSpeedZMax);
    v.Field("characterSpeedYMax", characterSpeedYMax);
    v.Field("characterGravity", characterGravity);
    v.Field("characterForwardAcceleration", characterForwardAcceleration);
    v.Field("characterStickChargeTimeMax", characterStickChargeTimeMax);
    v.Field("characterDoubleJumpForceY", characterDoubleJumpForceY);
    v.Field("characterDoubleJumpForceZ", characterDoubleJumpForceZ);
    v.Field("characterMaxSpeedModification", characterMaxSpeedModification);
    v.Field("characterSpeedModificationNormalizingFactor", characterSpeedModificationNormalizingFactor);
    v.Field("characterRunAcceleration", characterRunAcceleration);
    v.Field("characterSlideAcceleration", characterSlideAcceleration);
    v.Field("characterBoostAcceleration", characterBoostAcceleration);
    v.Field("characterRingBoost", characterRingBoost);
    v.Field("characterMinSlopeToSlide", characterMinSlopeToSlide);
    v.Field("characterCubeColors", characterCubeColors);
    v.Field("characterRespawnBackwardOffset", characterRespawnBackwardOffset);
    v.Field("characterGapDepthToDie", characterGapDepthToDie);
    v.Field("characterMinPerfectTime", characterMinPerfectTime);
    v.Field("characterMaxPerfectTime", characterMaxPerfectTime);
    v.Field("botColors", botColors);
    v.Field("botNames", botNames);
    v.Field("botSpeedModification", botSpeedModification);
    v.Field("botStartMinDelay", botStartMinDelay);
    v.Field("botStartMaxDelay", botStartMaxDelay);
    v.Field("playerColor", playerColor);
    v.Field("perfectParticleTime", perfectParticleTime);
    v.Field("levelMinDistance", levelMinDistance);
    v.Field("levelMaxDistance", levelMaxDistance);
    v.Field("levelDistanceStep", levelDistanceStep);
    v.Field("levelDistanceStepFactor", levelDistanceStepFactor);
    v.Field("levelsCount", levelsCount);
    v.Field("runtimeLevelMaxDistance", runtimeLevelMaxDistance);
    v.Field("ringStartSpawnOffset", ringStartSpawnOffset);
    v.Field("blocksNumberWhereRingSpawned", blocksNumberWhereRingSpawned);
    v.Field("generationBlocksDistance", generationBlocksDistance);
    v.Field("cleaningBlocksDistance", cleaningBlocksDistance);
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
    v.Field("cameraMenuFov", cameraMenuFov);
    v.Field("cameraGameFov", cameraGameFov);
    v.Field("cameraStoreFov", cameraStoreFov);
    v.Field("cameraGamePositionTransitionTime", cameraGamePositionTransitionTime);
    v.Field("cameraGameRotationTransitionTime", cameraGameRotationTransitionTime);
    v.Field("cameraGameFovTransitionTime", cameraGameFovTransitionTime);
    v.Field("placeToWinMin", placeToWinMin);
    v.Field("coinsForPlace", coinsForPlace);
    v.Field("levelsWithKeysFrequencyMin", levelsWithKeysFrequencyMin);
    v.Field("levelsWithKeysFrequencyMax", levelsWithKeysFrequencyMax);
    v.Field("levelsPerLocation", levelsPerLocation);
    v.Field("levelsWithLuckyBoxFrequency", levelsWithLuckyBoxFrequency);
    v.Field("skinPercentsForPlace", skinPercentsForPlace);
    v.Field("chestBestRewardProbability", chestBestRewardProbability);
    v.Field("storeLightDirectional", storeLightDirectional);
    v.Field("storeLightSky", storeLightSky);
    v.Field("storeLightEquator", storeLightEquator);
    engine::VisitRecords(v, "generationDataOverloads", generationDataOverloads);
    v.Field("blocksIndent", blocksIndent);
    v.Field("plankFrequency", plankFrequency);
    v.Field("isAllObstaclesDeadly", isAllObstaclesDeadly);
    v.Field("difficultyStep", difficultyStep);
    v.Field("difficultyStart", difficultyStart);
    v.Field("minDifficulty", minDifficulty);
    v.Field("maxDifficulty", maxDifficulty);
    v.Field("startLevelDistanceSpeedMod", startLevelDistanceSpeedMod);
    v.Field("endLevelDistanceSpeedMod", endLevelDistanceSpeedMod);
    v.Field("minPlayerDistanceSpeedMod", minPlayerDistanceSpeedMod);
    v.Field("maxPlayerDistanceSpeedMod", maxPlayerDistanceSpeedMod);
    v.Field("playerDistanceSpeedMultiplier", playerDistanceSpeedMultiplier);
}

}  // namespace vantor::application::settings

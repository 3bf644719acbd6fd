#pragma once
// The game's application settings: every tuning value the race, the camera, the course
// generation, the rewards and the bots read, authored once in
// assets/Settings/settings.application.yaml. Each field is listed once, with its
// default, and VisitFields names them in the same order; the authored file must name
// every one of them.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Curve.hpp"
#include "engine/math/Math.hpp"
#include "framework/managers/ApplicationSettings.hpp"

namespace vantor::application::settings {

namespace detail {
// 0xRRGGBB as an opaque colour, for readable defaults.
constexpr engine::Color Rgb(uint32_t hex) {
    return {static_cast<float>((hex >> 16) & 0xFF) / 255.0f, static_cast<float>((hex >> 8) & 0xFF) / 255.0f,
            static_cast<float>(hex & 0xFF) / 255.0f, 1.0f};
}
}  // namespace detail

// One remote rearrangement of the level list: level position `currentIndex` plays the
// level at `overloadedIndex`, or is removed when that is 0.
struct GenerationDataOverload : engine::Fields {
    int currentIndex = 0;
    int overloadedIndex = 0;

    void VisitFields(engine::FieldVisitor& v) override {
        v.Field("currentIndex", currentIndex);
        v.Field("overloadedIndex", overloadedIndex);
    }
};

class Application : public framework::Application {
public:
    // The registered class name the authored file carries under "class".
    static constexpr const char* className = "Vantor.Application.Settings.Application";

    Application();
    void VisitFields(engine::FieldVisitor& v) override;

    // Speeds and accelerations are per frame at 60 frames per second; times in seconds.
    int currentLevel = 1;
    engine::Curve stickRotationEase;
    float stickEndRotationAngle = 110.0f;
    float releaseStickPercents = 0.6f;
    engine::Vector3 pushVelocityModification{1.0f, 4.5f, 1.6f};
    float characterSpeedZMax = 0.32f;
    float characterSpeedYMax = 0.6f;
    float characterGravity = -0.018f;
    float characterForwardAcceleration = 0.01f;
    float characterStickChargeTimeMax = 0.9f;
    float characterDoubleJumpForceY = 0.32f;
    float characterDoubleJumpForceZ = 0.3f;
    float characterMaxSpeedModification = 1.8f;
    float characterSpeedModificationNormalizingFactor = 0.02f;
    float characterRunAcceleration = 0.05f;
    float characterSlideAcceleration = 0.008f;
    float characterBoostAcceleration = 0.035f;
    engine::Vector3 characterRingBoost{0.0f, 0.3f, 0.45f};
    float characterMinSlopeToSlide = 0.96f;
    std::vector<engine::Color> characterCubeColors;
    engine::Vector3 characterRespawnBackwardOffset{0.0f, 2.0f, 12.5f};
    float characterGapDepthToDie = 6.0f;
    float characterMinPerfectTime = 0.33f;
    float characterMaxPerfectTime = 0.5f;
    std::vector<engine::Color> botColors;
    std::vector<std::string> botNames;
    float botSpeedModification = 0.95f;
    float botStartMinDelay = 0.2f;
    float botStartMaxDelay = 0.8f;
    engine::Color playerColor = detail::Rgb(0x2F7BFF);
    float perfectParticleTime = 1.2f;
    int levelMinDistance = 400;
    int levelMaxDistance = 1200;
    int levelDistanceStep = 50;
    int levelDistanceStepFactor = 2;
    int levelsCount = 100;
    int runtimeLevelMaxDistance = 1100;
    int ringStartSpawnOffset = 1;
    int blocksNumberWhereRingSpawned = 2;
    float generationBlocksDistance = 160.0f;
    float cleaningBlocksDistance = 40.0f;
    int blocksMinCount = 5;
    int blocksStepCount = 1;
    float floorHeightOffset = -0.5f;
    float floorWidth = 12.0f;
    float floorHeight = 1.0f;
    float floorOffsetZ = 0.0f;
    float treesDensityMin = 0.3f;
    float treesDensityMax = 0.7f;
    float distanceBetweenTrees = 4.0f;
    float treesPositionXMin = 14.0f;
    float treesPositionXMax = 40.0f;
    float treesBorderOffset = 2.0f;
    float treesBorderLeftOffset = 0.0f;
    engine::Vector3 cameraMenuPosition{-3.0f, 3.0f, -6.5f};
    engine::Vector3 cameraMenuRotation{9.0f, 14.0f, 0.0f};
    engine::Vector3 cameraGamePosition{-1.0f, 7.0f, -10.5f};
    engine::Vector3 cameraGamePerfectPosition{-1.0f, 7.5f, -12.0f};
    engine::Vector3 cameraGameRotation{22.0f, 0.0f, 0.0f};
    engine::Vector3 cameraPositionDamping{0.1f, 0.08f, 0.3f};
    engine::Vector3 cameraRotationDamping{0.1f, 0.1f, 0.1f};
    float cameraMenuFov = 50.0f;
    float cameraGameFov = 58.0f;
    float cameraStoreFov = 40.0f;
    float cameraGamePositionTransitionTime = 1.0f;
    float cameraGameRotationTransitionTime = 1.0f;
    float cameraGameFovTransitionTime = 1.0f;
    int placeToWinMin = 3;
    std::vector<int> coinsForPlace{100, 50, 25, 10};
    int levelsWithKeysFrequencyMin = 2;
    int levelsWithKeysFrequencyMax = 4;
    std::vector<int> levelsPerLocation{4, 5};
    int levelsWithLuckyBoxFrequency = 3;
    std::vector<int> skinPercentsForPlace{20, 15, 10, 5};
    int chestBestRewardProbability = 30;
    engine::Color storeLightDirectional = detail::Rgb(0xFFF4E0);
    engine::Color storeLightSky = detail::Rgb(0xBFD9FF);
    engine::Color storeLightEquator = detail::Rgb(0xE6E0FF);
    std::vector<GenerationDataOverload> generationDataOverloads;
    float blocksIndent = 6.0f;
    int plankFrequency = 3;
    bool isAllObstaclesDeadly = false;
    float difficultyStep = 0.04f;
    float difficultyStart = 0.92f;
    float minDifficulty = 0.8f;
    float maxDifficulty = 1.15f;
    float startLevelDistanceSpeedMod = 0.9f;
    float endLevelDistanceSpeedMod = 1.0f;
    float minPlayerDistanceSpeedMod = -0.15f;
    float maxPlayerDistanceSpeedMod = 0.2f;
    float playerDistanceSpeedMultiplier = 0.02f;
};

}  // namespace vantor::application::settings

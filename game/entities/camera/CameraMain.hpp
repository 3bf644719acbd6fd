#pragma once
// The main camera rig: frames the menu, follows the player's racer in the race with a
// per-axis lag, drifts slowly around it so the picture never sits still, zooms out on a
// boost, shakes on hits and deaths, lets the racer drop out of view into a gap and lags
// a little more whenever the perfect series changes.
//
// Three objects deep: the rig follows the racer, `position` holds the framing offset
// (and takes the shakes), `camera` carries the engine camera.
#include "engine/tween/Tween.hpp"
#include "framework/entities/Text.hpp"

namespace vantor::application::entities {

class Character;

class CameraMain : public framework::Camera {
public:
    static constexpr const char* cameraPositionTweenName = "cameraPositionTweenName";
    static constexpr const char* cameraRotationTweenName = "cameraRotationTweenName";
    static constexpr const char* floatingTweenName = "floating";
    static constexpr const char* dampingTweenName = "damping";

    std::string_view TypeName() const override { return "Vantor.Application.Entities.CameraMain"; }
    void VisitFields(engine::FieldVisitor& v) override;

    // Authored (made when absent).
    framework::Node* position = nullptr;
    framework::Node* camera = nullptr;

    engine::Vector3 currentPositionDamping{0.0f};
    engine::Vector3 floatingPosition{0.0f};
    bool isLevelFinished = false;
    bool isFloatingChangeNeeded = false;
    engine::Tween fieldSequence;

    void Subscribe() override;
    void Unsubscribe() override;

    virtual void OnReset();
    virtual void OnPlayerPerfectSeriesChanged(int currentStreak);
    virtual void OnMenuState();
    virtual void OnCharacterBoosted(Character* racer);
    virtual void OnCharacterDied(Character* racer);
    virtual void OnCharacterHit(Character* racer);
    virtual void OnStoreState();
    virtual void OnStateChanged();
    virtual void OnGameState();
    virtual void OnLevelFinished(int level);
    virtual void UpdatePosition();
    void OnCharacterDiedFromGap(Character* racer);
    void OnCharacterWarped(Character* racer);
    virtual void EnableGameDrawing();
    virtual void EnableStoreDrawing();
    void TweenDamping(float time, float start, float finish);

    void LateUpdate() override;

protected:
    void Awake() override;

private:
    void Drift();
    static bool IsPlayer(const Character* racer);
    // The following tweens live on nodes of their own so each can be stopped by name.
    framework::Node* dampingNode_ = nullptr;
};

}  // namespace vantor::application::entities

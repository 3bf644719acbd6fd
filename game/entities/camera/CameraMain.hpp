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
    // The drift under way, from and to (kept here: a tween callback holding both took heap).
    engine::Vector3 driftFrom_{0.0f}, driftTo_{0.0f};
    bool isLevelFinished = false;
    bool isFloatingChangeNeeded = false;
    engine::Tween fieldSequence;

    void Subscribe() override;
    void Unsubscribe() override;

    void OnReset() override;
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

    // The lower edge of the race HUD as a viewport height (the HUD lays itself out and
    // says where it ends); the racer is kept below it. 1 while no HUD is shown.
    static inline float hudBottom = 1.0f;
    // How much of the player's racer the framing keeps in view: its feet and the top of
    // its head (with the pole over it in a vault), a little inside the frame's edges.
    static constexpr float racerHeadHeight = 2.3f;
    static constexpr float frameMargin = 0.03f;
    // The picture never follows the racer further than this below the track it last
    // stood on: a racer falling into a gap drops out of view under the course.
    static constexpr float belowTrackFollow = 1.0f;
    // Where the player's racer sits in the picture this frame: viewport heights of its
    // feet and head and the viewport x of its body (`ahead`: where this frame's step will
    // bring it). False without a camera or racer.
    static bool RacerInView(const CameraMain& rig, float& feetY, float& headY, float& x, bool ahead = false);

protected:
    void Awake() override;

private:
    void Drift();
    // Moves the rig (up, back or sideways) just as far as it takes to bring the racer
    // back inside the area below the HUD.
    void KeepInFrame();
    static bool IsPlayer(const Character* racer);
    // The following tweens live on nodes of their own so each can be stopped by name.
    framework::Node* dampingNode_ = nullptr;
    engine::Vector3 racerLead_{0.0f}, lastRacerPosition_{0.0f};
    bool racerSeen_ = false;
};

}  // namespace vantor::application::entities

#pragma once
// A helicopter beside the course: it starts its rotors as the player comes within 50,
// takes off within 30, flies along on the left of the course for a while, then climbs
// away.
#include "game/generation/DynamicGenerationElement.hpp"

namespace vantor::application::generation {

class Helicopter : public DynamicGenerationElement {
public:
    static constexpr float takeOffTime = 2.0f, takeOffHeight = 4.0f, flyAwayHeight = 80.0f, pursuitTime = 10.0f;
    static constexpr float waitingForPlayerStartPropellerDistance = 50.0f;
    static constexpr float waitingForPlayerStartFlightDistance = 30.0f;
    static constexpr float offsetXMin = -18.0f, offsetXMax = -25.0f, offsetYMin = 5.0f, offsetYMax = 7.0f;
    static constexpr float offsetZMin = 10.0f, offsetZMax = 20.0f, speedZMax = 0.5f, dampingTweenTime = 5.0f;

    engine::GameObject* propellerMain = nullptr;
    engine::GameObject* propellerRear = nullptr;
    bool isPursuitMode = false;
    bool isWaitingForPlayerPropellerStart = true;
    bool isWaitingForPlayerFlightStart = true;
    bool isFloatingChangeNeeded = false;
    float speedZ = 0.0f;
    float propellersRotationDamping = 0.0f;
    // Where this helicopter last saw the player's racer: its speed is measured from that.
    engine::Vector3 lastPlayerPosition{0.0f};
    bool hasLastPlayerPosition = false;

    std::string_view TypeName() const override { return "Vantor.Application.Generation.Helicopter"; }
    int GetPoolStartElementsCount() const override { return 1; }
    void VisitFields(engine::FieldVisitor& v) override;
    void OnCreate() override;
    void Subscribe() override;
    void Unsubscribe() override;
    void Update() override;
    void LateUpdate() override;
    // The distance checks of one frame, against the player's z.
    void CheckDistance(float playerZ);
    // The pursuit rule of one frame: the player's forward speed and z.
    void UpdatePursuit(float playerSpeedZ, float playerZ);
    void StartPropeller();
    void StartTakeOff();
    void OnFinishState();
};

}  // namespace vantor::application::generation

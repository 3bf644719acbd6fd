#pragma once
// A reward flying to its counter: it starts at a node of the screen that pays (a chest,
// the finish screen's coin), flies to the counter in half a second, bursts there and
// runs its action, which is where the reward is really added. It then lingers a second
// for the burst and goes back to its pool.
//
// The action runs exactly once. A flight cut short (the counter hidden by a change of
// screen before the coin lands) pays at once instead of dropping the reward.
//
// The three effects are UI pieces here: the coin itself, the glow trailing it and the
// burst on arrival.
#include <functional>

#include "engine/math/Math.hpp"
#include "framework/entities/Interfaces.hpp"
#include "game/entities/Element.hpp"

namespace vantor::application::entities {

class CurrencyToCounter : public Element, public framework::IPoolable {
public:
    static constexpr float moveTime = 0.5f;
    static constexpr float returnDelay = 1.0f;
    static constexpr const char* moveTweenName = "currency.move";

    int GetPoolStartElementsCount() const override { return 3; }
    void VisitFields(engine::FieldVisitor& v) override;

    // Authored.
    framework::Node* mainParticle = nullptr;
    framework::Node* trailParticle = nullptr;
    framework::Node* bangParticle = nullptr;

    void StartMove(framework::Node* finish, const std::function<void()>& action);
    void StartMove(framework::Node* startNode, framework::Node* finishNode, const std::function<void()>& action);
    void StartMove(const engine::Vector3& localStart, framework::Node* finishNode, const std::function<void()>& action);

    bool isFlying() const { return flying_; }
    // A coin hidden before it went back to its pool goes back now.
    void ReturnIfStranded();

protected:
    virtual void CurrencyToCounterStart() = 0;
    virtual void CurrencyToCounterFinish() = 0;
    void OnCreate() override;
    void OnDisable() override;

private:
    void Arrive();
    void Pay();
    void PlayBang();
    void StopBang();
    std::function<void()> action_;
    bool flying_ = false;
    bool paid_ = false;
    bool stranded_ = false;
};

class CoinToCounter : public CurrencyToCounter {
public:
    std::string_view TypeName() const override { return "Vantor.Application.Entities.CoinToCounter"; }

protected:
    void CurrencyToCounterStart() override;
    void CurrencyToCounterFinish() override;
};

}  // namespace vantor::application::entities

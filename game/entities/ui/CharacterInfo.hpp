#pragma once
// One row of the finish screen's standings: the place medal and number, the racer's name
// (struck through for a lost place) and the coins the place pays, counted up coin by
// coin and, for the player, pulsed and then flown to the coin counter.
#include <string>
#include <vector>

#include "framework/entities/Interfaces.hpp"
#include "framework/entities/Text.hpp"

namespace engine {
class Image;
}

namespace vantor::application::entities {

class CharacterInfo : public framework::Node, public framework::IPoolable {
public:
    static constexpr const char* pulseTweenName = "pulseTween";
    static constexpr float crosslineWidthStart = 36.0f;
    static constexpr float crosslineWidthBot = 350.0f;
    static constexpr float crosslineWidthPlayer = 215.0f;
    // The losing places share the last medal.
    static constexpr size_t losingPlaceSprite = 3;

    std::string_view TypeName() const override { return "Vantor.Application.Entities.CharacterInfo"; }
    void VisitFields(engine::FieldVisitor& v) override;
    int GetPoolStartElementsCount() const override { return 4; }
    // The coin's count-up runs a sequence per coin, all at once: room for a race's worth.
    static constexpr size_t coinCountUpRoom = 128;
    void OnPooledCopyMade() override;

    framework::Text* coinsText = nullptr;
    framework::Text* placeText = nullptr;
    framework::Text* nameText = nullptr;
    framework::Node* coinImage = nullptr;
    framework::Node* coinsParent = nullptr;
    framework::Node* crossline = nullptr;
    engine::Image* placeIcon = nullptr;
    std::vector<std::string> placeSprites;
    engine::Color playerColor = engine::Color::White();
    engine::Color defaultColor = engine::Color::White();
    int place = 0;

    virtual void Reset(bool isPlayer);
    virtual void SetPlace(int value);
    virtual void SetName(const std::string& name, float delay, bool isPlayer);
    virtual void SetCoins(int coins, float delay);
    virtual void AddCoins(int coins);
    virtual void SetPlayerNameProperties();
    virtual void SetBotNameProperties(float delay);
    virtual void StartPulseAnimation(float delay);
    virtual void StopPulseAnimation();
    virtual void AnimateCoinsValueIncrement(int coins);
    virtual void AnimateCoinsValueDecrement(int coins);
    virtual void AnimatePulse();

    // The coins shown in the row right now.
    int shownCoins() const { return shownCoins_; }

private:
    void ShowCoins(int value);
    int shownCoins_ = 0;
    float lastIncrementEventTime_ = -1.0f;
};

// A line between two rows of the standings.
class Separator : public framework::Node, public framework::IPoolable {
public:
    std::string_view TypeName() const override { return "Vantor.Application.Entities.Separator"; }
    int GetPoolStartElementsCount() const override { return 3; }
};

}  // namespace vantor::application::entities

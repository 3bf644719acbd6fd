#pragma once
// The coin counter in the top right corner: the balance on a pill in the menu, the
// race, the pre-finish, finish and store screens. Every change of the balance ticks
// (counting up during the race and on the finish screen, jumping elsewhere) with a
// pulse, and the pill takes the colour of the moment (grey in the menu and the race,
// brown on the finish screen, the chest-room colour while the chests are open). It is
// also where flying coins land: a CoinsParticleNodeRequest flies one coin from its node
// to the counter and runs its action (that is where the coins are added) on arrival.
#include <functional>

#include "engine/math/Math.hpp"
#include "framework/entities/Text.hpp"
#include "game/screens/Screen.hpp"

namespace engine {
class Text;
}

namespace vantor::application::screens {

class Currency : public Screen {
public:
    static constexpr float backgroundWidthFactor = 1.05f;
    static constexpr float backgroundPadding = 80.0f;
    static constexpr float countTime = 0.11f;
    static constexpr float incrementInterval = 0.02f;
    static constexpr const char* countTweenName = "currency.count";
    static constexpr const char* colorTweenName = "currency.color";
    static constexpr const char* pulseTweenName = "currency.pulse";
    static constexpr const char* placeTweenName = "currency.place";
    static constexpr float placeTime = 0.25f;

    std::string_view TypeName() const override { return "Vantor.Application.Screens.Currency"; }
    void VisitFields(engine::FieldVisitor& v) override;

    // Authored.
    framework::Text* coinText = nullptr;
    framework::Node* coinIcon = nullptr;
    framework::Node* coinsContainer = nullptr;
    framework::Node* background = nullptr;
    framework::Node* particlesParent = nullptr;
    engine::Color grayColor{0.17f, 0.16f, 0.3f, 0.88f};
    engine::Color brownColor{0.45f, 0.25f, 0.12f, 0.92f};
    engine::Color luckyBoxColor{0.3f, 0.16f, 0.45f, 0.92f};
    engine::Color chestRoomColor{0.2f, 0.1f, 0.35f, 0.92f};
    // Where `coinsContainer` sits on the finish screen (its anchored position): clear of
    // the standings table both while it pays the places in the middle and once it has
    // moved up, so the counter never covers a row's coins. Elsewhere it stays where the
    // template puts it.
    engine::Vector3 finishPosition{-40.0f, -130.0f, 0.0f};
    // Taken when created.
    engine::Text* textComponent = nullptr;

    void Subscribe() override;
    void Unsubscribe() override;
    void OnCreate() override;
    void OnStartShowing() override;

    virtual void OnStateChanged();
    virtual void OnCurrencyChanged(int value);
    virtual void OnChestsPopupShown();
    virtual void OnChestsPopupHidden();
    virtual void TweenBackgroundColor(const engine::Color& color);
    virtual void OnCoinsParticleNodeRequest(framework::Node* startPos, const std::function<void()>& action);
    virtual void SwitchBackground();

    void SetCoins(int value);
    void UpdateCoins(int value);
    void PulseContainer(framework::Node* container);
    // Slides `coinsContainer` to its place for the current state.
    void PlaceContainer();
    // The pill behind the number (hidden in the store, where the number stands alone).
    void SetBackgroundShown(bool shown);
    bool IsBackgroundShown() const;

private:
    float lastIncrementTime_ = -1.0f;
    engine::Vector3 homePosition_{};
    bool homeKnown_ = false;
};

}  // namespace vantor::application::screens

#pragma once
// The strip under a store page that says how its items are won: the coins panel with
// the random-unlock button (poles), the lucky-box hint (skins) and the keys hint. A
// panel shows under a page of its own kind while that page still has locked items.
#include "framework/entities/Button.hpp"
#include "framework/entities/Text.hpp"
#include "game/screens/store/StorePage.hpp"

namespace vantor::application::entities {
class UiShaker;
}

namespace vantor::application::screens {

class StoreUnlockTypePanel : public framework::Node {
public:
    std::string_view TypeName() const override { return "Vantor.Application.Screens.StoreUnlockTypePanel"; }
    void VisitFields(engine::FieldVisitor& v) override;

    // Authored.
    StorePage::UnlockType unlockType = StorePage::UnlockType::Coins;

    void Shake();
};

class StoreUnlockForCoinsPanel : public StoreUnlockTypePanel {
public:
    std::string_view TypeName() const override { return "Vantor.Application.Screens.StoreUnlockForCoinsPanel"; }
};

class StoreUnlockForKeysHint : public StoreUnlockTypePanel {
public:
    std::string_view TypeName() const override { return "Vantor.Application.Screens.StoreUnlockForKeysHint"; }
    void VisitFields(engine::FieldVisitor& v) override;
    // Authored: the keys bar it shows (the chest room's bar).
    framework::Node* keysProgressBar = nullptr;
};

class StoreUnlockInLuckyBoxHint : public StoreUnlockTypePanel {
public:
    std::string_view TypeName() const override { return "Vantor.Application.Screens.StoreUnlockInLuckyBoxHint"; }
};

// Spends the price of the next pole on a random locked one. Grey while the balance is
// short of the price; the price reads in short form (1.5K).
class StoreUnlockRandomButton : public framework::Button {
public:
    std::string_view TypeName() const override { return "Vantor.Application.Screens.StoreUnlockRandomButton"; }
    void VisitFields(engine::FieldVisitor& v) override;
    ~StoreUnlockRandomButton() override;

    // Authored.
    framework::Text* costText = nullptr;
    framework::Node* activeImage = nullptr;
    framework::Node* inactiveImage = nullptr;

    static int Price();
    void CheckAvailability();
    void UpdateCost();
    void OnCurrencyChanged(int value);
    void OnStoreItemUnlocked();

protected:
    // Listens only while shown.
    void OnEnable() override;
    void OnDisable() override;

private:
    void Listen(bool on);
    bool listening_ = false;
};

}  // namespace vantor::application::screens

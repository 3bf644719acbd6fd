/*
 * Drives the strip that tells how a page's items are unlocked. The panels add little beyond their
 * authored fields and a shake; the random-unlock button holds the logic. While enabled it listens
 * for balance changes and unlocks, and on each it works out its look again from Price and the
 * current balance, not from the event's value.
 */
#include "game/screens/store/StoreUnlockTypePanel.hpp"

#include <cmath>

#include "engine/core/GameObject.hpp"
#include "framework/entities/Text.hpp"
#include "game/Events.hpp"
#include "game/entities/ui/UiShaker.hpp"
#include "game/managers/CounterManager.hpp"
#include "game/managers/FormatManager.hpp"
#include "game/managers/ItemsManager.hpp"

namespace vantor::application::screens {

void StoreUnlockTypePanel::VisitFields(engine::FieldVisitor& v) {
    Node::VisitFields(v);
    v.Enum("unlockType", unlockType,
           {{"Coins", StorePage::UnlockType::Coins},
            {"Chests", StorePage::UnlockType::Chests},
            {"LuckyBox", StorePage::UnlockType::LuckyBox}});
}

void StoreUnlockTypePanel::Shake() {
    // A panel without a UiShaker just stays still.
    if (auto* s = GetComponent<entities::UiShaker>()) s->Shake();
}

void StoreUnlockForKeysHint::VisitFields(engine::FieldVisitor& v) {
    StoreUnlockTypePanel::VisitFields(v);
    engine::ReferenceComponent<framework::Node>(v, "keysProgressBar", keysProgressBar);
}

void StoreUnlockRandomButton::VisitFields(engine::FieldVisitor& v) {
    Button::VisitFields(v);
    engine::ReferenceComponent<framework::Text>(v, "costText", costText);
    engine::ReferenceComponent<framework::Node>(v, "activeImage", activeImage);
    engine::ReferenceComponent<framework::Node>(v, "inactiveImage", inactiveImage);
}

int StoreUnlockRandomButton::Price() {
    // Rounded to the nearest whole number, so the cost text and the affordability check work from
    // the same integer.
    return int(std::lround(managers::ItemsManager::GetPriceOfNextItem(managers::ItemType::Stick)));
}

// A button that goes with its world (no disable first) must not stay on the events.
StoreUnlockRandomButton::~StoreUnlockRandomButton() { Listen(false); }

void StoreUnlockRandomButton::Listen(bool on) {
    // Makes repeated calls harmless: the destructor may follow an OnDisable that has already
    // unsubscribed, and the handlers are never added twice.
    if (on == listening_) return;
    listening_ = on;
    if (on) {
        Events::CurrencyChanged += framework::Method<&StoreUnlockRandomButton::OnCurrencyChanged>(this);
        Events::StoreItemUnlocked += framework::Method<&StoreUnlockRandomButton::OnStoreItemUnlocked>(this);
    } else {
        Events::CurrencyChanged -= framework::Method<&StoreUnlockRandomButton::OnCurrencyChanged>(this);
        Events::StoreItemUnlocked -= framework::Method<&StoreUnlockRandomButton::OnStoreItemUnlocked>(this);
    }
}

void StoreUnlockRandomButton::OnEnable() {
    Button::OnEnable();
    Listen(true);
    // Events are not heard while the button is disabled, so both the images and the cost are
    // brought up to date here.
    CheckAvailability();
    SetScale(0.7f);
    Sequence({Scale(0.3f, 1.0f).SetEase(engine::Ease::OutBack)});
    UpdateCost();
}

void StoreUnlockRandomButton::OnDisable() {
    Button::OnDisable();
    Listen(false);
    // Disabling in the middle of the pop-in could leave a partial scale, so full size is restored.
    SetScale(1.0f);
}

void StoreUnlockRandomButton::OnCurrencyChanged(int) { CheckAvailability(); }

void StoreUnlockRandomButton::OnStoreItemUnlocked() {
    // An unlock can change the price of the next item, so the text and the affordability are both
    // redone, even if the balance stays the same.
    UpdateCost();
    CheckAvailability();
}

void StoreUnlockRandomButton::CheckAvailability() {
    // An exact match is enough: at a price of 1500, a balance of 1500 shows the active image and
    // 1499 the inactive one.
    bool affordable = managers::CounterManager::values.currency >= Price();
    if (activeImage) activeImage->gameObject().SetActive(affordable);
    if (inactiveImage) inactiveImage->gameObject().SetActive(!affordable);
}

void StoreUnlockRandomButton::UpdateCost() {
    if (costText) costText->SetValue(managers::FormatManager::ShortenNumber(Price()));
}

}  // namespace vantor::application::screens

/*
 * Passes purchase and restore requests from the game to native hooks, and matches the answers,
 * which come back as events, to the delegate that waits for them. The catalogue comes first:
 * application load sends the configured ids for validation, and while a store is available
 * PurchaseProduct accepts only ids confirmed that way. A purchase holds its delegate until one
 * outcome arrives, and that held delegate doubles as the pending flag. A restore keeps its
 * delegate across several answers, one per product, until a failure or a new restore ends it.
 * Initialise has to run before the load event, or the catalogue is not requested.
 */
#include "framework/services/Purchases.hpp"

#include "engine/core/Log.hpp"
#include "framework/events/Events.hpp"
#include "framework/managers/SettingsManager.hpp"
#include "framework/services/DeviceHooks.hpp"
#include "framework/services/Exceptions.hpp"

namespace vantor::framework::services {

void Purchases::Initialise() {
    // Keeps a second call from subscribing the same handlers again.
    if (initialised_) return;
    initialised_ = true;
    Events::ApplicationLoaded += Function<&Purchases::OnApplicationLoaded>();
    Events::PurchaseValidProductReceived += Function<&Purchases::OnValidProductReceived>();
    Events::PurchaseInvalidProductReceived += Function<&Purchases::OnInvalidProductReceived>();
    Events::PurchaseSucceed += Function<&Purchases::OnPurchaseSucceed>();
    Events::PurchaseFailed += Function<&Purchases::OnPurchaseFailed>();
    Events::PurchaseCancelled += Function<&Purchases::OnPurchaseCancelled>();
    Events::RestoreSucceed += Function<&Purchases::OnRestoreSucceed>();
    Events::RestoreFailed += Function<&Purchases::OnRestoreFailed>();
}

// Leaves initialised_ set, because the event subscriptions stay in place too; a later Initialise
// then adds nothing twice.
void Purchases::ResetForTests() {
    validProducts_.clear();
    invalidProducts_.clear();
    purchaseProductDelegate_ = nullptr;
    restoreProductsDelegate_ = nullptr;
    restoredProducts_.clear();
}

void Purchases::OnApplicationLoaded() { ValidateProducts(); }

void Purchases::ValidateProducts() {
    validProducts_.clear();
    invalidProducts_.clear();
    // Without a native package nobody answers: say so once, in the facade's words.
    if (!validateProducts) {
        engine::Log::Warning(noDependencyWarning);
        return;
    }
    validateProducts(SettingsManager::settings.purchases.products);
}

// An unset hook counts as a store being present, so the catalogue check applies unless the
// platform says otherwise.
bool Purchases::StoreAvailable() { return !isStoreAvailable || isStoreAvailable(); }

bool Purchases::IsAvailable(const PurchaseProductDelegate& delegate) {
    if (DeviceHooks::IsInternetReachable()) return true;
    // The refusal is delivered here, before false is returned, so the caller just returns and must
    // not call the delegate again.
    if (delegate) delegate(Result::Failed);
    return false;
}

bool Purchases::IsAvailable(const RestoreProductsDelegate& delegate) {
    if (DeviceHooks::IsInternetReachable()) return true;
    if (delegate) delegate(Result::Failed, "");
    return false;
}

bool Purchases::IsProductValid(const std::string& id) { return validProducts_.count(id) != 0; }

void Purchases::PurchaseProduct(const std::string& productId, PurchaseProductDelegate delegate) {
    if (!IsAvailable(delegate)) return;
    // Tested after the connection, so offline an unknown id ends in Failed and not in an
    // exception. The throw comes before anything is stored, which leaves a purchase already
    // pending untouched.
    if (StoreAvailable() && !IsProductValid(productId)) throw InvalidProductException(productId);
    if (purchaseProductDelegate_) {
        engine::Log::Warning("purchase of '" + productId + "' refused: another purchase is still waiting for the store");
        if (delegate) delegate(Result::Failed);
        return;
    }
    // Held even when the caller gave none, so the purchase counts as pending.
    purchaseProductDelegate_ = delegate ? std::move(delegate) : [](Result) {};
    // Called last, so that even an answer given during this call finds the delegate in place.
    purchaseProduct(productId);
}

void Purchases::RestoreProducts(RestoreProductsDelegate delegate) {
    if (!IsAvailable(delegate)) return;
    // A new restore replaces the previous one: the store may still be reporting its
    // products, and restoring twice gives nothing twice.
    restoreProductsDelegate_ = std::move(delegate);
    // Emptied for each request, so a product reported to the previous delegate is reported to the
    // new one as well.
    restoredProducts_.clear();
    restoreProducts();
}

void Purchases::OnValidProductReceived(const std::string& id, const std::string& title, const std::string& price) {
    if (!validProducts_.emplace(id, Product(id, title, price)).second)
        engine::Log::Warning("product '" + id + "' was confirmed twice by the store; the first answer stands");
}

void Purchases::OnInvalidProductReceived(const std::string& id) {
    if (!invalidProducts_.emplace(id, BaseProduct(id)).second)
        engine::Log::Warning("product '" + id + "' was refused twice by the store");
}

void Purchases::FinishPurchase(Result result) {
    if (!purchaseProductDelegate_) {
        engine::Log::Warning("the store reported a purchase outcome nobody is waiting for; ignored");
        return;
    }
    // Cleared before the call: the delegate may start the next purchase.
    PurchaseProductDelegate delegate = std::move(purchaseProductDelegate_);
    // A moved-from std::function is in an unspecified state; IsPurchasePending needs it to be
    // really empty.
    purchaseProductDelegate_ = nullptr;
    delegate(result);
}

void Purchases::OnPurchaseSucceed() { FinishPurchase(Result::Succeed); }
void Purchases::OnPurchaseFailed() { FinishPurchase(Result::Failed); }
void Purchases::OnPurchaseCancelled() { FinishPurchase(Result::Cancelled); }

void Purchases::OnRestoreSucceed(const std::string& id) {
    // The delegate stays held after a success, since more products may follow. Once a failure has
    // cleared it, later products are dropped.
    if (!restoreProductsDelegate_) return;
    // One call per restored product, however often the store repeats it.
    if (!restoredProducts_.insert(id).second) return;
    restoreProductsDelegate_(Result::Succeed, id);
}

void Purchases::OnRestoreFailed() {
    if (!restoreProductsDelegate_) return;
    // Moved out before the call, so a delegate that starts another restore does not have its new
    // request wiped afterwards.
    RestoreProductsDelegate delegate = std::move(restoreProductsDelegate_);
    restoreProductsDelegate_ = nullptr;
    delegate(Result::Failed, "");
}

}  // namespace vantor::framework::services

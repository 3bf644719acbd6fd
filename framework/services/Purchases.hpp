#pragma once
// In-app products: the catalogue check at load, buying and restoring. The store answers
// later, as native messages that the event registry turns into events; each request's
// delegate hears the outcome exactly once. One purchase at a time: a second one asked
// while the first waits for the store is refused with Failed, so an answer can never
// reach the wrong buyer.
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "framework/services/Slot.hpp"

namespace vantor::framework::services {

class Purchases {
public:
    enum class Result : int32_t { None = 0, Succeed = 1, Failed = 2, Cancelled = 3 };
    using PurchaseProductDelegate = std::function<void(Result)>;
    using RestoreProductsDelegate = std::function<void(Result, const std::string&)>;

    class BaseProduct {
    public:
        BaseProduct() = default;
        explicit BaseProduct(std::string productId) : id(std::move(productId)) {}
        virtual ~BaseProduct() = default;
        const std::string& GetId() const { return id; }
        std::string id;
    };
    class Product : public BaseProduct {
    public:
        Product() = default;
        Product(std::string productId, std::string productTitle, std::string productPrice)
            : BaseProduct(std::move(productId)), title(std::move(productTitle)), price(std::move(productPrice)) {}
        const std::string& GetTitle() const { return title; }
        const std::string& GetPrice() const { return price; }
        std::string title;
        std::string price;  // as the store formats it
    };

    static constexpr const char* noDependencyWarning =
        "There are any <b>native dependency</b> to resolve in-app purchases.";

    static inline Slot<void(const std::string&)> purchaseProduct{"Purchases.purchaseProduct"};
    static inline Slot<void()> restoreProducts{"Purchases.restoreProducts"};
    static inline Slot<void(const std::vector<std::string>&)> validateProducts{"Purchases.validateProducts"};
    // False where the platform has no store: purchases then go straight to the native
    // side, which answers Failed, instead of being checked against a catalogue that
    // cannot exist.
    static inline Slot<bool()> isStoreAvailable{"Purchases.isStoreAvailable"};

    // Subscribes to the load and the store's answers.
    static void Initialise();
    // New empty catalogues, then asks the store about the ids of the settings.
    static void ValidateProducts();
    // Throws InvalidProductException for an id the catalogue check did not confirm.
    static void PurchaseProduct(const std::string& productId, PurchaseProductDelegate delegate);
    static void RestoreProducts(RestoreProductsDelegate delegate);
    static bool IsAvailable(const PurchaseProductDelegate& delegate);
    static bool IsAvailable(const RestoreProductsDelegate& delegate);
    static bool IsProductValid(const std::string& id);
    static bool IsPurchasePending() { return static_cast<bool>(purchaseProductDelegate_); }
    static const std::map<std::string, Product>& GetValidProducts() { return validProducts_; }
    static const std::map<std::string, BaseProduct>& GetInvalidProducts() { return invalidProducts_; }

    // Forgets catalogues and pending requests (tests).
    static void ResetForTests();

private:
    static bool StoreAvailable();
    static void OnApplicationLoaded();
    static void OnValidProductReceived(const std::string& id, const std::string& title, const std::string& price);
    static void OnInvalidProductReceived(const std::string& id);
    static void OnPurchaseSucceed();
    static void OnPurchaseFailed();
    static void OnPurchaseCancelled();
    static void OnRestoreSucceed(const std::string& id);
    static void OnRestoreFailed();
    static void FinishPurchase(Result result);

    static inline std::map<std::string, Product> validProducts_;
    static inline std::map<std::string, BaseProduct> invalidProducts_;
    static inline PurchaseProductDelegate purchaseProductDelegate_;
    static inline RestoreProductsDelegate restoreProductsDelegate_;
    static inline std::set<std::string> restoredProducts_;
    static inline bool initialised_ = false;
};

}  // namespace vantor::framework::services

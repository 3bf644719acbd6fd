/*
 * Answers the purchase slots for a platform that sells nothing, once FillPurchasesSlots has run.
 * Purchase and restore give their outcome as a posted message, not as a return value, so a caller
 * must listen for it.
 */
#include "framework/services/native/NativePurchases.hpp"

#include "engine/core/Log.hpp"
#include "framework/events/NativeMessages.hpp"
#include "framework/services/Purchases.hpp"

namespace vantor::framework::services {

void FillPurchasesSlots() {
    Purchases::isStoreAvailable += [] { return false; };
    Purchases::validateProducts += [](const std::vector<std::string>& ids) {
        // An empty catalogue is not worth a log line.
        if (!ids.empty())
            engine::Log::Info("no store on this platform: " + std::to_string(ids.size()) +
                              " product(s) cannot be offered");
    };
    Purchases::purchaseProduct += [](const std::string& id) {
        engine::Log::Info("no store on this platform: purchase of '" + id + "' fails");
        NativeMessages::Post("OnPurchase", "Failed");
    };
    Purchases::restoreProducts += [] {
        engine::Log::Info("no store on this platform: nothing to restore");
        NativeMessages::Post("OnRestore", "Failed");
    };
}

}  // namespace vantor::framework::services

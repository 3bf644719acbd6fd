#pragma once
// Text messages from the native platform layer, addressed to the scene object "events"
// by handler name. Fields are separated by '|'; the first picks the event. A malformed
// message fails alone, with a warning; nothing here throws.
#include <string>
#include <string_view>
#include <cstddef>

namespace vantor::framework {

class NativeMessages {
public:
    // The application's package identifier; "<id>." is removed from product ids.
    static void SetPackageIdentifier(std::string id);
    static const std::string& packageIdentifier();

    // Routes by handler name ("OnPurchase", ...); false for an unknown handler.
    static bool Dispatch(std::string_view handler, std::string_view message);
    // A message from a native side that answers later (a store, a share sheet): kept and
    // dispatched at the next DeliverPosted, on the frame thread, never inside the call
    // that caused it.
    static void Post(std::string handler, std::string message);
    // Dispatches every message posted before this call, in order.
    static void DeliverPosted();
    static size_t PostedCount();

    static void OnNotifications(std::string_view message);
    static void OnPrivacy(std::string_view message);
    static void OnPromotion(std::string_view message);
    static void OnPurchase(std::string_view message);
    static void OnRestore(std::string_view message);
    static void OnShare(std::string_view message);

    // Removes every "<package identifier>." from a product id.
    static std::string ShortProductId(std::string_view productId);
};

}  // namespace vantor::framework

/*
 * Turns text messages from the platform layer into calls on the Events members. Dispatch finds the
 * handler by name; the handler reads the first word of the message to choose the event, and checks
 * any further fields before passing them on. Messages given to Post wait in a shared list until
 * DeliverPosted sends them through Dispatch. Product ids are shortened with the shared package
 * identifier, so SetPackageIdentifier has to come before the messages that carry them.
 */
#include "framework/events/NativeMessages.hpp"

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <utility>
#include <vector>

#include "engine/core/Log.hpp"
#include "framework/events/Events.hpp"

namespace vantor::framework {
namespace {

std::string g_package;

// Empty pieces are kept, so "A||b" gives "A", "" and "b", and an empty message gives one empty
// piece. Callers can therefore read f[0] without a size check. The pieces are views into the
// message and must not outlive it.
std::vector<std::string_view> Split(std::string_view s) {
    std::vector<std::string_view> out;
    size_t start = 0;
    while (true) {
        size_t bar = s.find('|', start);
        out.push_back(s.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
        if (bar == std::string_view::npos) break;
        start = bar + 1;
    }
    return out;
}

void Malformed(std::string_view handler, std::string_view message, std::string_view why) {
    engine::Log::Warning("native message " + std::string(handler) + "(\"" + std::string(message) +
                         "\") ignored: " + std::string(why));
}

// The further fields, by name, must be there; a product id must not be empty. Returns
// false (after a warning naming the first missing field) when one is not.
bool Need(const std::vector<std::string_view>& f, std::initializer_list<std::string_view> names,
          std::string_view handler, std::string_view message) {
    // Field 0 is the event word, so the named fields start at 1. For "ValidProductReceived|p|t"
    // the size is 3, the product id and title pass, and at i = 3 the price is reported missing.
    size_t i = 1;
    for (std::string_view name : names) {
        if (f.size() <= i) {
            Malformed(handler, message, "the " + std::string(name) + " is missing after '" + std::string(f[0]) + "'");
            return false;
        }
        // Only the product id is refused when empty; an empty title or price passes. The size test
        // above has to come first, as it makes f[i] exist.
        if (name == "product id" && f[i].empty()) {
            Malformed(handler, message, "the product id is empty");
            return false;
        }
        ++i;
    }
    return true;
}

std::vector<std::pair<std::string, std::string>> g_posted;

// Accepts any letter case, such as "True" or "FALSE". On any other text `out` is left unset, so
// the caller must test the result before using it.
bool ParseBool(std::string_view s, bool& out) {
    std::string lower(s);
    // The lambda takes unsigned char because std::tolower is undefined for negative values other
    // than EOF.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    if (lower == "true") out = true;
    else if (lower == "false")
        out = false;
    else
        return false;
    return true;
}

}  // namespace

void NativeMessages::SetPackageIdentifier(std::string id) { g_package = std::move(id); }
const std::string& NativeMessages::packageIdentifier() { return g_package; }

std::string NativeMessages::ShortProductId(std::string_view id) {
    std::string out(id);
    // Without this, an unset identifier would make the prefix a bare "." and strip every dot from
    // the id.
    if (g_package.empty()) return out;
    std::string prefix = g_package + ".";
    // Searches from the start after each cut, and ends because each cut shortens the text. With
    // the package "com.demo", "com.demo.coins.com.demo.x" becomes "coins.com.demo.x" and then
    // "coins.x".
    for (size_t at; (at = out.find(prefix)) != std::string::npos;) out.erase(at, prefix.size());
    return out;
}

void NativeMessages::Post(std::string handler, std::string message) {
    g_posted.emplace_back(std::move(handler), std::move(message));
}

void NativeMessages::DeliverPosted() {
    // Taken out first: a handler may post the next message, which waits for the next call.
    auto batch = std::move(g_posted);
    // A moved-from vector has unspecified contents; clearing it makes sure that no old message is
    // delivered twice.
    g_posted.clear();
    for (auto& [handler, message] : batch) Dispatch(handler, message);
}

size_t NativeMessages::PostedCount() { return g_posted.size(); }

// True means only that the handler name was known: a message the handler ignores or finds
// malformed still returns true. Names are compared exactly, including case.
bool NativeMessages::Dispatch(std::string_view handler, std::string_view message) {
    struct Route {
        std::string_view name;
        void (*fn)(std::string_view);
    };
    static constexpr Route routes[] = {{"OnNotifications", OnNotifications}, {"OnPrivacy", OnPrivacy}, {"OnPromotion", OnPromotion}, {"OnPurchase", OnPurchase}, {"OnRestore", OnRestore}, {"OnShare", OnShare}};
    for (auto& r : routes)
        if (r.name == handler) {
            r.fn(message);
            return true;
        }
    engine::Log::Warning("native message to unknown handler '" + std::string(handler) + "' ignored");
    return false;
}

// An unknown first word raises nothing and logs nothing. Fields after the first are not looked at,
// so "Accepted|x" still counts as accepted.
void NativeMessages::OnNotifications(std::string_view m) {
    auto f = Split(m);
    if (f[0] == "Accepted") Events::NotificationsPermissionsAccepted.Call();
    else if (f[0] == "Rejected")
        Events::NotificationsPermissionsRejected.Call();
}

void NativeMessages::OnPrivacy(std::string_view m) {
    auto f = Split(m);
    if (f[0] == "Accepted") Events::PrivacyAccepted.Call();
    else if (f[0] == "Rejected")
        Events::PrivacyRejected.Call();
}

void NativeMessages::OnPromotion(std::string_view m) {
    auto f = Split(m);
    if (f[0] == "Showed") {
        // Need must pass before f[1] is read, since "Showed" alone splits into one piece.
        if (!Need(f, {"flag"}, "OnPromotion", m)) return;
        bool flag;
        if (!ParseBool(f[1], flag)) return Malformed("OnPromotion", m, "the flag must be true or false");
        Events::PromotionShowed.Call(flag);
    } else if (f[0] == "Hidden") {
        Events::PromotionHidden.Call();
    } else if (f[0] == "Failed") {
        Events::PromotionFailed.Call();
    }
}

void NativeMessages::OnPurchase(std::string_view m) {
    auto f = Split(m);
    if (f[0] == "Succeed") Events::PurchaseSucceed.Call();
    else if (f[0] == "Failed")
        Events::PurchaseFailed.Call();
    else if (f[0] == "Cancelled")
        Events::PurchaseCancelled.Call();
    else if (f[0] == "InvalidProductReceived") {
        if (!Need(f, {"product id"}, "OnPurchase", m)) return;
        Events::PurchaseInvalidProductReceived.Call(ShortProductId(f[1]));
    } else if (f[0] == "ValidProductReceived") {
        if (!Need(f, {"product id", "title", "price"}, "OnPurchase", m)) return;
        // The title and price are views into the message, so they are copied into the strings the
        // event takes. Further fields after the price are ignored.
        Events::PurchaseValidProductReceived.Call(ShortProductId(f[1]), std::string(f[2]), std::string(f[3]));
    }
}

void NativeMessages::OnRestore(std::string_view m) {
    auto f = Split(m);
    if (f[0] == "Succeed") {
        // A restore must name its product, so a bare "Succeed" is refused here, while OnPurchase
        // takes it as complete.
        if (!Need(f, {"product id"}, "OnRestore", m)) return;
        Events::RestoreSucceed.Call(ShortProductId(f[1]));
    } else if (f[0] == "Failed") {
        Events::RestoreFailed.Call();
    }
}

void NativeMessages::OnShare(std::string_view m) {
    // Compared whole: "Succeed|x" is not a success.
    if (m == "Succeed") Events::ShareSucceed.Call();
    else if (m == "Failed")
        Events::ShareFailed.Call();
    else if (m == "Cancelled")
        Events::ShareCancelled.Call();
}

}  // namespace vantor::framework

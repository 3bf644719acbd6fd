// Banner, Interstitial, Incentivized and Square: the facade side of advertising.
#include <memory>

#include "framework/events/Events.hpp"
#include "framework/services/Ad.hpp"
#include "framework/services/Banner.hpp"
#include "framework/services/DependenciesManager.hpp"
#include "framework/services/Exceptions.hpp"
#include "framework/services/Incentivized.hpp"
#include "framework/services/Interstitial.hpp"
#include "framework/services/Square.hpp"

namespace vantor::framework::services {

namespace {

using Publisher = NotSupportedPublisherDependency;

// Wraps a completion so that a second call (a slot with several functions, a close
// reported twice) does nothing: the flow behind it must move exactly once.
template <typename... A>
std::function<void(A...)> Once(std::function<void(A...)> f) {
    if (!f) return nullptr;
    auto pending = std::make_shared<std::function<void(A...)>>(std::move(f));
    return [pending](A... a) {
        if (!*pending) return;
        auto call = std::move(*pending);
        *pending = nullptr;
        call(a...);
    };
}

}  // namespace

// ---- Banner ----
void Banner::Initialise() {
    static bool subscribed = false;
    if (subscribed) return;
    subscribed = true;
    Events::AdEnabled += Function<&Banner::Show>();
    Events::AdDisabled += Function<&Banner::Hide>();
}

void Banner::Show() {
    if (!Ad::IsEnabled()) return;
    DependenciesManager::ValidateDependency<Publisher>(show);
    show();
}

void Banner::Hide() {
    DependenciesManager::ValidateDependency<Publisher>(hide);
    hide();
}

// ---- Interstitial ----
bool Interstitial::Show(const std::string& tag, OnClosed onClosed) {
    onClosed = Once(std::move(onClosed));
    if (!Ad::IsEnabled()) {
        if (onClosed) onClosed();
        return false;
    }
    DependenciesManager::ValidateDependency<Publisher>(show);
    if (show(tag, onClosed)) return true;
    if (onClosed) onClosed();
    return false;
}

void Interstitial::Fetch(const std::string& tag) {
    if (!Ad::IsEnabled()) return;
    DependenciesManager::ValidateDependency<Publisher>(fetch);
    fetch(tag);
}

bool Interstitial::IsAvailable(const std::string& tag) {
    DependenciesManager::ValidateDependency<Publisher>(isAvailable);
    return isAvailable(tag);
}

// ---- Incentivized ----
void Incentivized::Show(const std::string& tag, OnFinished onFinished) {
    onFinished = Once(std::move(onFinished));
    if (!onFinished) onFinished = [](bool) {};
    if (!IsAvailable(tag)) {
        onFinished(false);
        return;
    }
    DependenciesManager::ValidateDependency<Publisher>(show);
    // Available but nobody to show it: report no reward rather than leave the caller
    // waiting for an answer that never comes.
    if (!show) {
        onFinished(false);
        return;
    }
    show(tag, onFinished);
}

bool Incentivized::IsAvailable(const std::string& tag) {
    DependenciesManager::ValidateDependency<Publisher>(isAvailable);
    return isAvailable(tag);
}

void Incentivized::Fetch(const std::string& tag) {
    DependenciesManager::ValidateDependency<Publisher>(fetch);
    fetch(tag);
}

// ---- Square ----
void Square::Show(float x, float y) {
    if (!Ad::IsEnabled()) return;
    DependenciesManager::ValidateDependency<Publisher>(show);
    show(x, y);
}

void Square::Hide() {
    DependenciesManager::ValidateDependency<Publisher>(hide);
    hide();
}

void Square::Fetch() {
    if (!Ad::IsEnabled()) return;
    DependenciesManager::ValidateDependency<Publisher>(fetch);
    fetch();
}

bool Square::IsAvailable() {
    DependenciesManager::ValidateDependency<Publisher>(isAvailable);
    return isAvailable();
}

}  // namespace vantor::framework::services

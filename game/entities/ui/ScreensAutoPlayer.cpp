#include "game/entities/ui/ScreensAutoPlayer.hpp"

#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/Input.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/RectTransform.hpp"
#include "framework/managers/TemplatesManager.hpp"
#include "framework/services/Dialog.hpp"
#include "framework/services/publisher/HouseAdCards.hpp"
#include "game/Events.hpp"
#include "game/entities/characters/AutoPlayer.hpp"
#include "game/entities/ui/ExtendedButton.hpp"
#include "game/managers/KeysManager.hpp"
#include "game/managers/StatesManager.hpp"
#include "game/popups/ChestButton.hpp"
#include "game/entities/ui/RateButtons.hpp"
#include "game/popups/Chests.hpp"
#include "game/popups/Rate.hpp"
#include "game/screens/Finish.hpp"

namespace vantor::application::entities {

using managers::StatesManager;

namespace {

// Every instance that is a T, looked for again only when the instances change: the
// screens are searched every frame, the instances made a few times a race.
template <typename T>
const std::vector<T*>& All() {
    static std::vector<T*> found;
    static uint64_t version = ~uint64_t{0};
    using framework::TemplatesManager;
    if (version != TemplatesManager::instancesVersion()) {
        version = TemplatesManager::instancesVersion();
        found.clear();
        for (framework::Node* n : TemplatesManager::instances())
            if (auto* t = dynamic_cast<T*>(n)) found.push_back(t);
    }
    return found;
}

template <typename T>
T* Find() {
    const auto& all = All<T>();
    return all.empty() ? nullptr : all.front();
}

engine::Vector2 CentreOf(const framework::Button& b) {
    const auto* rt = b.GetComponent<engine::RectTransform>();
    engine::Rect r = rt ? rt->worldRect() : engine::Rect{};
    engine::Vector2 c = r.center();
    // Canvas space has its origin at the bottom left; window pixels at the top left.
    return {c.x, float(engine::Input::screenHeight()) - c.y};
}

}  // namespace

void ScreensAutoPlayer::Initialise() {
    Events::Update += framework::Function<&ScreensAutoPlayer::OnUpdate>();
    Events::ChestsPopupShown += framework::Delegate<void()>::Lambda(&moreKeysTaken_, [] { moreKeysTaken_ = false; });
}

bool ScreensAutoPlayer::IsTappable(const framework::Button* b) {
    if (!b || !b->gameObject().activeInHierarchy() || !b->IsInteractable()) return false;
    // Full size here and above (a panel still popping in scales its buttons too).
    for (const engine::Transform* t = &b->transform(); t; t = t->parent())
        if (t->parent() && std::abs(t->localScale().x - 1.0f) > 0.02f) return false;
    // Fading in counts as not there yet.
    if (const auto* g = b->GetComponent<engine::CanvasGroup>(); g && g->alpha < 0.95f) return false;
    return true;
}

framework::Button* ScreensAutoPlayer::Choose() {
    // An ad card over everything: a watched video is claimed (or closed once it has
    // paid), an interstitial closed as soon as it lets itself be.
    using framework::services::InterstitialCard;
    using framework::services::RewardedCard;
    if (auto* card = Find<RewardedCard>(); card && card->IsOpen()) {
        if (IsTappable(card->claimButton)) return card->claimButton;
        return card->earned() && IsTappable(card->closeButton) ? card->closeButton : nullptr;
    }
    if (auto* card = Find<InterstitialCard>(); card && card->IsOpen()) {
        if (IsTappable(card->continueButton)) return card->continueButton;
        return IsTappable(card->closeButton) ? card->closeButton : nullptr;
    }
    // A notice: read and closed.
    for (framework::services::Dialog* d : All<framework::services::Dialog>())
        if (d->IsOpen()) return IsTappable(d->confirmButton) ? d->confirmButton : nullptr;
    // The rate popup: closed without rating once its close button works.
    if (StatesManager::currentState == StatesManager::State::Rate) {
        auto* rate = Find<popups::Rate>();
        if (!rate || !rate->isCreated() || !rate->IsCloseAllowed()) return nullptr;
        return IsTappable(rate->closeButton) ? rate->closeButton : nullptr;
    }
    if (StatesManager::currentState == StatesManager::State::PreFinish) {
        auto* room = Find<popups::Chests>();
        if (!room || !room->isCreated()) return nullptr;
        if (managers::KeysManager::keysCount > 0)
            for (popups::ChestButton* c : room->chestButtons)
                if (!c->isReceived && IsTappable(c)) return c;
        if (IsTappable(room->continueButton)) return room->continueButton;
        if (!moreKeysTaken_ && IsTappable(room->getMoreButton)) return room->getMoreButton;
        if (moreKeysTaken_ && IsTappable(room->noThanksButton)) return room->noThanksButton;
        return nullptr;
    }
    if (StatesManager::currentState == StatesManager::State::Finish) {
        auto* finish = Find<screens::Finish>();
        if (!finish || !finish->isCreated()) return nullptr;
        for (framework::Button* b : {static_cast<framework::Button*>(finish->openLuckyBoxButton),
                                     static_cast<framework::Button*>(finish->claimButton),
                                     static_cast<framework::Button*>(finish->nextButton),
                                     static_cast<framework::Button*>(finish->restartButton)})
            if (IsTappable(b)) return b;
    }
    return nullptr;
}

void ScreensAutoPlayer::Tap(framework::Button* b) {
    engine::Input::PushPointer(engine::PointerPhase::Down, CentreOf(*b));
    releaseIn_ = 3;
    auto* room = Find<popups::Chests>();
    if (room && b == room->getMoreButton) moreKeysTaken_ = true;
}

void ScreensAutoPlayer::OnUpdate() {
    if (!AutoPlayer::enabled || !enabled) return;
    if (releaseIn_ >= 0) {
        if (releaseIn_-- == 0 && candidate_) engine::Input::PushPointer(engine::PointerPhase::Up, CentreOf(*candidate_));
        if (releaseIn_ < 0) {
            candidate_ = nullptr;
            settled_ = 0;
        }
        return;
    }
    framework::Button* b = Choose();
    if (b != candidate_) {
        candidate_ = b;
        settled_ = 0;
        return;
    }
    if (b && ++settled_ >= settleFrames) Tap(b);
}

}  // namespace vantor::application::entities

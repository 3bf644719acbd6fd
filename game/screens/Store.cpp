/*
 * Lays the pages side by side in one wide strip and shows a page by moving the strip left by that
 * many page widths. LoadData builds the pages once, from the loading step or from the first
 * showing, whichever comes first. Arrows and swipes both end in MoveContentTo, which keeps the
 * dots, the header and the buttons in step with the page. Close turns down requests while the
 * store is closing or a roulette runs. The roulette is paid for up front, and FinishRoulette hands
 * over the prize at its last step or when the screen is disabled.
 */
#include "game/screens/Store.hpp"

#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/Random.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "framework/managers/LoadingManager.hpp"
#include "framework/managers/PoolsManager.hpp"
#include "framework/managers/StorageManager.hpp"
#include "game/Events.hpp"
#include "game/managers/CounterManager.hpp"
#include "game/managers/ItemsManager.hpp"
#include "game/managers/StatesManager.hpp"
#include "game/screens/store/StoreElement.hpp"
#include "game/screens/store/StorePage.hpp"
#include "game/screens/store/StorePagePointersPanel.hpp"
#include "game/screens/store/StoreScroll.hpp"
#include "game/screens/store/StoreUnlockTypePanel.hpp"

namespace vantor::application::screens {

using engine::Ease;
using managers::CounterManager;
using managers::ItemsManager;
using managers::ItemType;
using managers::StatesManager;

void Store::VisitFields(engine::FieldVisitor& v) {
    Screen::VisitFields(v);
    engine::ReferenceComponent<framework::Node>(v, "content", content);
    engine::ReferenceComponent<StoreScroll>(v, "storeScroll", storeScroll);
    engine::ReferenceComponent<StorePagePointersPanel>(v, "storePointers", storePointers);
    engine::ReferenceComponent<framework::Text>(v, "headerText", headerText);
    engine::ReferenceComponent<framework::Button>(v, "moveLeftButton", moveLeftButton);
    engine::ReferenceComponent<framework::Button>(v, "moveRightButton", moveRightButton);
    engine::ReferenceComponent<framework::Button>(v, "returnButton", returnButton);
    engine::ReferenceComponent<framework::Button>(v, "unlockRandomButton", unlockRandomButton);
}

void Store::Subscribe() {
    Screen::Subscribe();
    Events::ApplicationStarted += framework::Method<&Store::OnApplicationStarted>(this);
    Events::StoreState += framework::Method<&Store::OnStoreState>(this);
    Events::StoreSelectedItemClick += framework::Method<&Store::OnStoreSelectedItemClick>(this);
    Events::StoreItemUpdated += framework::Method<&Store::OnStoreItemUpdated>(this);
    Events::EscapeButtonClicked += framework::Method<&Store::OnEscapeButtonClicked>(this);
    // The button and scroll handlers stay bound for good, so they are added on the first Subscribe
    // only; a second set would turn two pages for one tap.
    if (!buttonsBound_) {
        buttonsBound_ = true;
        if (returnButton) returnButton->pointerClick.push_back([this] { OnReturnButtonClicked(); });
        if (moveLeftButton) moveLeftButton->pointerClick.push_back([this] { OnSwitchPageButtonClicked(-1); });
        if (moveRightButton) moveRightButton->pointerClick.push_back([this] { OnSwitchPageButtonClicked(1); });
        if (unlockRandomButton) unlockRandomButton->pointerClick.push_back([this] { OnUnlockRandomButtonClicked(); });
        if (storeScroll) {
            storeScroll->AddOnDragBegan([this] { OnDragBegan(); });
            storeScroll->AddOnDragEnded([this] { OnDragEnded(); });
        }
    }
}

void Store::Unsubscribe() {
    Screen::Unsubscribe();
    Events::ApplicationStarted -= framework::Method<&Store::OnApplicationStarted>(this);
    Events::StoreState -= framework::Method<&Store::OnStoreState>(this);
    Events::StoreSelectedItemClick -= framework::Method<&Store::OnStoreSelectedItemClick>(this);
    Events::StoreItemUpdated -= framework::Method<&Store::OnStoreItemUpdated>(this);
    Events::EscapeButtonClicked -= framework::Method<&Store::OnEscapeButtonClicked>(this);
}

void Store::OnApplicationStarted() {
    // The pages render their item pictures: work for the preload's frames, not the first.
    Store* self = this;
    framework::LoadingManager::Add("store pages", 1, [self](int) { self->LoadData(); });
}

void Store::LoadData() {
    // Both the loading step and OnStartShowing call this. Without the flag the second call would
    // add another set of pages to the strip.
    if (loaded_) return;
    loaded_ = true;
    const float width = float(engine::Input::screenWidth()), height = float(engine::Input::screenHeight());
    // A 1080 x 2400 screen gives a scale of 1.25 and a width of 864; a height of zero falls back
    // to a scale of 1, so the division below holds.
    scaleFactor = height > 0.0f ? height / 1920.0f : 1.0f;
    resultWidth = width / scaleFactor;
    // The canvas keeps the whole portrait layout on screen, so a page is as wide as the
    // laid-out screen, which the formula above only matches at 9:16.
    if (auto* canvas = gameObject().GetComponentInParent<engine::Canvas>(); canvas && width > 0.0f && height > 0.0f) {
        float s = engine::Canvas::ComputeScaleFactor({width, height}, canvas->referenceResolution, canvas->scaleMode,
                                                     canvas->matchWidthOrHeight);
        // Screen pixels over the canvas scale give the width in layout units, the units the page
        // positions and the strip use.
        if (s > 0.0f) resultWidth = width / s;
    }
    storeUnlockTypePanels = gameObject().GetComponentsInChildren<StoreUnlockTypePanel>(true);
    for (int i = 0; i < pageCount; ++i) {
        auto* page = framework::PoolsManager::CreateElement<StorePage>([this](StorePage& p) { p.scroll = storeScroll; });
        page->SetParent(content, false);
        UpdatePagePosition(page, i);
        page->ConfigurePage(i);
        storePages.push_back(page);
    }
    // The strip spans all the pages: two pages of 1080 make it 2160 wide.
    if (content) content->SetWidth(resultWidth * float(pageCount));
    if (storePointers) storePointers->Initialize(pageCount);
}

void Store::UpdatePagePosition(framework::Node* page, int index) {
    // Pages are placed by their middle. With a width of 1080, page 0 sits at 540 and page 1 at
    // 1620, so moving the strip to -1080 brings page 1 to where page 0 was.
    page->SetPosition(resultWidth * 0.5f + resultWidth * float(index), 0.0f);
}

void Store::OnStoreState() {
    // Each entry into the store starts with a clear flag; one left set would make Close ignore
    // every request to leave.
    closing_ = false;
    Show();
}

void Store::OnStartShowing() {
    Screen::OnStartShowing();
    // Does nothing if the loading step has already run; otherwise the pages must exist before the
    // next line, since MoveContentTo turns down a page that isn't there.
    LoadData();
    MoveContentTo(0, true);
    StopTween("store.fade", false);
    // With no animation time the fade is set outright instead of being tweened over zero seconds.
    if (showingAnimationTime > 0) {
        SetFade(0.0f);
        Sequence({Fade(showingAnimationTime, 1.0f).SetEase(Ease::OutSine), Name("store.fade")});
    } else {
        SetFade(1.0f);
    }
}

void Store::MoveContentTo(int page, bool instant) {
    // Callers may pass a page outside the range, as the arrows do; the call then changes nothing.
    if (page < 0 || page >= int(storePages.size()) || !content) return;
    // The index names the page being moved to, not the one on screen, so an arrow tapped in
    // mid-slide counts on from the target.
    currentPageIndex = std::clamp(page, 0, pageCount - 1);
    // Also needed for an instant move: a slide still running would drag the strip away from the
    // position set here.
    content->StopTween(moverTweenName, false);
    const float x = -resultWidth * float(page);
    if (instant) content->SetPositionX(x);
    else
        content->Sequence({content->Move(0.25f, engine::Vector3(x, content->GetPositionY(), content->GetPositionZ()))
                               .SetEase(Ease::OutCubic),
                           content->Name(moverTweenName)});
    if (storePointers) storePointers->PageSwitched(page);
    if (headerText) headerText->SetData(std::vector<std::string>{storePages[size_t(page)]->GetPageName()});
    UpdateButtonsState(page);
}

int Store::GetNearestPage() const {
    if (!content || resultWidth <= 0.0f) return currentPageIndex;
    // Rounds to the page that fills more of the view: at a width of 1080, a strip at -500 gives
    // 0.46 and page 0, one at -700 gives 0.65 and page 1.
    int nearest = int(std::lround(-content->GetPositionX() / resultWidth));
    return std::clamp(nearest, 0, int(storePages.size()) - 1);
}

void Store::UpdateButtonsState(int page) {
    if (page >= 0 && page < int(storePages.size())) {
        // A panel shows only if it matches the way this page's items are won and the page still
        // has something to win.
        const StorePage* p = storePages[size_t(page)];
        for (StoreUnlockTypePanel* panel : storeUnlockTypePanels)
            panel->gameObject().SetActive(panel->unlockType == p->unlockType && p->HasLockedItems());
    }
    // The arrows don't wrap round, so the one that would lead past the end is hidden.
    if (moveLeftButton) moveLeftButton->gameObject().SetActive(page != 0);
    if (moveRightButton) moveRightButton->gameObject().SetActive(page != pageCount - 1);
}

void Store::OnDragBegan() {
    // The finger takes over the strip; a slide still running would work against it.
    if (content) content->StopTween(moverTweenName, false);
}

void Store::OnDragEnded() {
    if (!content) return;
    // How far the strip was dragged from its page's resting place, positive to the right. At a
    // width of 1080 on page 1, a strip left at -980 gives 100, which is over swipeDistance (60),
    // so page 0 is next. On page 0, a strip at -100 gives -100 and leads to page 1. A drag of 60
    // or less slides back to the same page.
    const float d = resultWidth * float(currentPageIndex) + content->GetPositionX();
    int target = currentPageIndex;
    if (std::abs(d) > swipeDistance) target = currentPageIndex - (d > 0.0f ? 1 : -1);
    // Past the first or last page the pages spring back rather than stay dragged out.
    MoveContentTo(std::clamp(target, 0, int(storePages.size()) - 1));
}

void Store::OnSwitchPageButtonClicked(int sign) { MoveContentTo(currentPageIndex + sign); }

void Store::OnStoreItemUpdated(managers::ItemCell*) {
    if (!loaded_) return;
    // The coins panel goes as soon as the last pole is won, without waiting for a page turn to
    // refresh it.
    if (ItemsManager::GetLockedItemsOfType(ItemType::Stick).empty())
        for (StoreUnlockTypePanel* panel : storeUnlockTypePanels)
            if (panel->unlockType == StorePage::UnlockType::Coins) panel->Deactivate();
}

void Store::OnReturnButtonClicked() { Close(true); }

// Leaves without raising StoreClosed, which only the return button and the back key do.
void Store::OnStoreSelectedItemClick() { Close(false); }

void Store::OnEscapeButtonClicked() {
    if (StatesManager::currentState != StatesManager::State::Store || !gameObject().activeSelf() || rouletteRunning_)
        return;
    OnReturnButtonClicked();
}

// The one way out for button, key and tile. closing_ stays set until Hide calls back, so a second
// tap can't queue another change to the previous state; that change is left to the callback, and
// the store remains the current state until then.
void Store::Close(bool announce) {
    if (closing_ || rouletteRunning_ || StatesManager::currentState != StatesManager::State::Store) return;
    closing_ = true;
    if (announce) Events::StoreClosed.Call();
    Hide([this] {
        closing_ = false;
        StatesManager::ChangeStateToPrevious();
    });
}

void Store::UnlockAndSelect(StoreElement* element) {
    if (!element || !element->connectedCell) return;
    // Unlocked before it is selected, so the selection never falls on a locked item.
    ItemsManager::UnlockItem(element->connectedCell);
    ItemsManager::SetItemSelected(element->connectedCell);
}

void Store::FinishRoulette() {
    // Reached from the last roulette step and from OnDisable. The flag is cleared before anything
    // else, so whichever comes second finds nothing to do and the prize is given once.
    if (!rouletteRunning_) return;
    rouletteRunning_ = false;
    auto winner = std::move(rouletteWinner_);
    rouletteWinner_ = nullptr;
    // Drawn on its own, not the last flash. The selection's save clears the debt with it.
    framework::StorageManager::Remove(ItemsManager::randomUnlockOwedKey);
    // The prize is drawn here, by calling the stored function. Without one, no selection follows
    // to save the removed key, so it is saved directly.
    if (winner) UnlockAndSelect(winner());
    else
        framework::StorageManager::Save();
    // Pairs with the LockControlRequest raised when the roulette started; it is sent on both
    // branches so that control comes back.
    Events::UnlockControlRequest.Call();
}

void Store::OnDisable() {
    Screen::OnDisable();
    // The coins are spent: a roulette cut short still gives its pole.
    FinishRoulette();
}

void Store::OnUnlockRandomButtonClicked() {
    if (rouletteRunning_ || storePages.empty()) return;
    const int price = StoreUnlockRandomButton::Price();
    std::vector<StoreElement*> candidates;
    // Only the first page takes part, and only its tiles that are still locked.
    for (StoreElement* e : storePages[0]->storeElements)
        if (e->currentState == StoreElement::State::Deactivated) candidates.push_back(e);
    // Short of coins, or nothing left on the page to win: nothing is spent.
    if (CounterManager::values.currency < price || candidates.empty()) {
        for (StoreUnlockTypePanel* panel : storeUnlockTypePanels)
            if (panel->unlockType == StorePage::UnlockType::Coins) panel->Shake();
        return;
    }
    CounterManager::RemoveCurrency(price);
    // With one tile left there is nothing to draw: it is given at once, with no flashes, no lock
    // and no debt to record.
    if (candidates.size() == 1) {
        UnlockAndSelect(candidates[0]);
        CounterManager::Save();
        return;
    }
    // Noted before the save, between paying and winning, so the debt stands for as long as the
    // prize is still to come.
    framework::StorageManager::SetInt(ItemsManager::randomUnlockOwedKey, 1);
    CounterManager::Save();
    auto& random = engine::Random::Global();
    // The list is captured by value, since the flashes and the final draw run after this method
    // has returned.
    auto any = [&random, candidates] { return candidates[size_t(random.Range(0, int(candidates.size())))]; };
    rouletteWinner_ = any;
    rouletteRunning_ = true;
    Events::LockControlRequest.Call();
    // The flashes slow down: step i comes 0.1 * i^1.4 s after the start.
    float previous = 0.0f;
    // Each delay is the gap since the step before: step 1 comes at 0.1 s, step 2 at 0.26 s, step
    // 10 at 2.51 s. The extra step 11, at about 2.87 s, shows no flash and ends the roulette.
    for (int i = 1; i <= rouletteSteps + 1; ++i) {
        const float at = 0.1f * std::pow(float(i), 1.4f);
        Delay(at - previous);
        previous = at;
        if (i <= rouletteSteps) {
            Finish([any, i] {
                any()->RandomSelect();
                // Reports progress from 0.1 on the first flash to 1 on the last.
                Events::StoreItemRandomStep.Call(float(i) / float(rouletteSteps));
            });
        } else {
            Finish([this] { FinishRoulette(); });
        }
    }
    Sequence({Name(rouletteTweenName)});
}

}  // namespace vantor::application::screens

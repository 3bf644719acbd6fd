/*
 * Drives the store screen and its racer's scene, then checks tiles, texts, coins and events.
 * Set-up builds both, loads the pages and passes through Menu into Store; a test then sets
 * ownership and balance, creates a StoreLog if it counts events, calls the screen's handlers and
 * moves the clock with Step. Coins are held in CounterManager and ownership in ItemsManager, both
 * static, so they have to be set before the press that reads them. A paid random unlock with
 * several candidates takes about three seconds of stepped time.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/ui/Text.hpp"
#include "framework/managers/TemplatesManager.hpp"
#include "game/Events.hpp"
#include "game/entities/store/StoreCharacter.hpp"
#include "game/entities/store/StoreScene.hpp"
#include "game/managers/CounterManager.hpp"
#include "game/managers/ItemsManager.hpp"
#include "game/screens/Store.hpp"
#include "game/screens/store/StoreElement.hpp"
#include "game/screens/store/StorePage.hpp"
#include "game/screens/store/StoreUnlockTypePanel.hpp"
#include "tests/game/store/UiFixture.hpp"

using namespace vantor::application;
namespace framework = vantor::framework;
using managers::CounterManager;
using managers::ItemCell;
using managers::ItemsManager;
using managers::ItemType;
using managers::StatesManager;
using screens::StoreElement;
using State = StatesManager::State;

namespace {

// Counts the events a scenario cares about.
class StoreLog {
public:
    // Hooked for as long as the object lives, so it counts from its declaration on: what happened
    // in set-up is left out. The events keep the addresses of its counters, so it has to stay
    // where it was built.
    StoreLog() { Each(true); }
    ~StoreLog() { Each(false); }
    int locks = 0, unlocks = 0, closed = 0, unlocked = 0, landed = 0, shakes = 0;
    std::vector<float> steps;

private:
    void Each(bool on) {
        Hook(Events::LockControlRequest, locks, on);
        Hook(Events::UnlockControlRequest, unlocks, on);
        Hook(Events::StoreClosed, closed, on);
        Hook(Events::StoreItemUnlocked, unlocked, on);
        Hook(Events::StoreCharacterLanded, landed, on);
        Hook(Events::ButtonShaked, shakes, on);
        auto step = framework::Delegate<void(float)>::Lambda(&steps, [this](float p) { steps.push_back(p); });
        if (on) Events::StoreItemRandomStep += step;
        else
            Events::StoreItemRandomStep -= step;
    }
    void Hook(framework::Event<>& e, int& counter, bool on) {
        // Removal builds a new delegate around the same counter address and counts on it matching
        // the one added.
        auto d = framework::Delegate<void()>::Lambda(&counter, [&counter] { ++counter; });
        if (on) e += d;
        else
            e -= d;
    }
};

class StoreTest : public store_test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        store = &framework::TemplatesManager::Instantiate<screens::Store>("Screens/store");
        scene = &framework::TemplatesManager::Instantiate<entities::StoreScene>("Misc/store.scene");
        // Both pieces exist before the data is loaded and the state changes, so they are there to
        // react when Store is entered; coming from Menu makes it a real change of state.
        store->LoadData();
        Enter(State::Menu);
        Enter(State::Store);
    }
    void TearDown() override {
        // Pooled pieces leave their events as they go back; the screens by hand.
        for (screens::StorePage* page : store->storePages) {
            // The tiles go before their page, since the list of them is read from it.
            for (StoreElement* e : page->storeElements) e->Destroy();
            page->Destroy();
        }
        // Null when a test ended with the store closed.
        if (scene->currentStoreCharacter) scene->currentStoreCharacter->Destroy();
        store->Unsubscribe();
        scene->Unsubscribe();
        UiTest::TearDown();
    }
    static void Enter(State s) {
        StatesManager::ChangeState(s);
        Step(0.4f);
    }
    std::vector<StoreElement*> Tiles(int page) const { return store->storePages[size_t(page)]->storeElements; }
    std::vector<StoreElement*> TilesIn(int page, StoreElement::State s) const {
        std::vector<StoreElement*> out;
        for (StoreElement* e : Tiles(page))
            if (e->currentState == s) out.push_back(e);
        return out;
    }
    screens::StoreUnlockTypePanel* CoinsPanel() const {
        for (auto* p : store->storeUnlockTypePanels)
            if (p->unlockType == screens::StorePage::UnlockType::Coins) return p;
        return nullptr;
    }
    screens::StoreUnlockRandomButton* RandomButton() const {
        return dynamic_cast<screens::StoreUnlockRandomButton*>(store->unlockRandomButton);
    }
    void OwnPoles(size_t n) {
        // n counts from the start of the list and takes in the pole owned from the install:
        // OwnPoles(2) leaves seven of the nine locked.
        auto poles = ItemsManager::GetItemCellsOfType(ItemType::Stick);
        for (size_t i = 0; i < n && i < poles.size(); ++i) poles[i]->Unlock();
    }

    screens::Store* store = nullptr;
    entities::StoreScene* scene = nullptr;
};

TEST_F(StoreTest, PagesShowTheFirstNineOfEachKindInOrderAndTheirLooks) {
    ASSERT_EQ(store->storePages.size(), 2u);
    EXPECT_EQ(store->storePages[0]->GetPageName(), "STICKS");
    EXPECT_EQ(store->storePages[1]->GetPageName(), "SKINS");
    auto poles = ItemsManager::GetItemCellsOfType(ItemType::Stick);
    ASSERT_EQ(Tiles(0).size(), 9u);
    for (size_t i = 0; i < 9; ++i) EXPECT_EQ(Tiles(0)[i]->connectedCell, poles[i]);
    // Left to right, top to bottom, 220 apart.
    EXPECT_EQ(Tiles(0)[0]->GetPosition().x, -220.0f);
    // y grows upwards. Tile i sits in column i % 3 and row i / 3, at x = (column - 1) * 220 and y
    // = (1 - row) * 220: tile 8 is column 2, row 2, so 220 and -220.
    EXPECT_EQ(Tiles(0)[0]->GetPosition().y, 220.0f);
    EXPECT_EQ(Tiles(0)[8]->GetPosition().x, 220.0f);
    EXPECT_EQ(Tiles(0)[8]->GetPosition().y, -220.0f);
    EXPECT_EQ(Tiles(0)[0]->currentState, StoreElement::State::Selected);
    EXPECT_EQ(TilesIn(0, StoreElement::State::Deactivated).size(), 8u);
    // A second owned pole reads as owned; selecting it moves the green look.
    ItemsManager::UnlockItem(poles[3]);
    EXPECT_EQ(Tiles(0)[3]->currentState, StoreElement::State::Activated);
    Tiles(0)[3]->OnPointerClick();
    EXPECT_EQ(Tiles(0)[3]->currentState, StoreElement::State::Selected);
    // Still owned, so it drops to Activated and not to Deactivated.
    EXPECT_EQ(Tiles(0)[0]->currentState, StoreElement::State::Activated);
    EXPECT_EQ(ItemsManager::GetSelectedItemOfType(ItemType::Stick), poles[3]);
}

TEST_F(StoreTest, TooFewCoinsShakeTheCoinsPanelAndSpendNothing) {
    CounterManager::values.currency = 499;
    ASSERT_NE(RandomButton(), nullptr);
    ASSERT_NE(RandomButton()->costText, nullptr);
    ASSERT_NE(RandomButton()->inactiveImage, nullptr);
    ASSERT_NE(CoinsPanel(), nullptr);
    // The balance above was written straight into the field; adding zero goes through
    // CounterManager, so the button can pick it up before its images are checked.
    CounterManager::AddCurrency(0);
    ASSERT_TRUE(RandomButton()->inactiveImage->gameObject().activeSelf());
    EXPECT_FALSE(RandomButton()->activeImage->gameObject().activeSelf());
    EXPECT_EQ(RandomButton()->costText->GetComponent<engine::Text>()->text(), "500");
    StoreLog log;
    store->OnUnlockRandomButtonClicked();
    // Longer than a whole roulette, so one started by mistake would have ended and unlocked a pole
    // by now.
    Step(3.5f);
    EXPECT_EQ(CounterManager::values.currency, 499);
    EXPECT_EQ(log.unlocked, 0);
    EXPECT_EQ(log.locks, 0);
    EXPECT_GE(log.shakes, 1);
    EXPECT_EQ(ItemsManager::GetUnlockedItemsOfType(ItemType::Stick).size(), 1u);
    // And a locked tile only shakes.
    StoreElement* locked = TilesIn(0, StoreElement::State::Deactivated).front();
    locked->OnPointerClick();
    EXPECT_EQ(locked->currentState, StoreElement::State::Deactivated);
    // A total for the test: one shake from the button and one from the tile.
    EXPECT_EQ(log.shakes, 2);
}

TEST_F(StoreTest, TheRouletteFlashesOnlyLockedTilesThenUnlocksAndSelectsOne) {
    OwnPoles(2);
    // Two poles owned make the price 2 * 500 = 1000, so paying leaves exactly 0.
    CounterManager::values.currency = 1000;
    std::set<StoreElement*> lockedBefore;
    for (StoreElement* e : TilesIn(0, StoreElement::State::Deactivated)) lockedBefore.insert(e);
    StoreLog log;
    store->OnUnlockRandomButtonClicked();
    // Paid before the roulette runs; controls locked while it runs.
    EXPECT_EQ(CounterManager::values.currency, 0);
    EXPECT_EQ(log.locks, 1);
    EXPECT_TRUE(store->isRouletteRunning());
    // 170 frames are about 2.83 s, just short of the end, which the 0.2 s step below passes. Going
    // frame by frame catches a flash that would fade unseen inside one long step.
    for (int frame = 0; frame < 170; ++frame) {
        Step(1.0f / 60.0f);
        for (StoreElement* e : Tiles(0))
            if (e->randomSelect->GetFade() > 0.0f) {
                EXPECT_TRUE(lockedBefore.count(e)) << "flashed an owned tile";
            }
    }
    EXPECT_EQ(log.unlocked, 0) << "unlocked before the roulette ended";
    Step(0.2f);
    EXPECT_EQ(log.unlocked, 1);
    EXPECT_EQ(log.unlocks, 1);
    EXPECT_FALSE(store->isRouletteRunning());
    ASSERT_EQ(log.steps.size(), 10u);
    EXPECT_FLOAT_EQ(log.steps.front(), 0.1f);
    EXPECT_FLOAT_EQ(log.steps.back(), 1.0f);
    std::vector<StoreElement*> won;
    // The set was filled before the press, so exactly one of its tiles may have changed state.
    for (StoreElement* e : lockedBefore)
        if (e->currentState != StoreElement::State::Deactivated) won.push_back(e);
    ASSERT_EQ(won.size(), 1u);
    EXPECT_EQ(won[0]->currentState, StoreElement::State::Selected);
    EXPECT_EQ(ItemsManager::GetSelectedItemOfType(ItemType::Stick), won[0]->connectedCell);
    // Three owned now, so the next costs 1500, written short.
    EXPECT_EQ(RandomButton()->costText->GetComponent<engine::Text>()->text(), "1.5K");
}

TEST_F(StoreTest, TheLastLockedPoleIsWonAtOnceAndThenTheCoinsPanelGoes) {
    OwnPoles(8);
    CounterManager::values.currency = 4000;
    ASSERT_TRUE(CoinsPanel()->gameObject().activeSelf());
    StoreLog log;
    store->OnUnlockRandomButtonClicked();
    EXPECT_EQ(CounterManager::values.currency, 0);
    EXPECT_EQ(log.locks, 0) << "no roulette for a single candidate";
    EXPECT_EQ(log.unlocked, 1);
    auto poles = ItemsManager::GetItemCellsOfType(ItemType::Stick);
    // Eight owned leaves only the ninth, index 8, so the draw has one possible result.
    EXPECT_EQ(ItemsManager::GetSelectedItemOfType(ItemType::Stick), poles[8]);
    EXPECT_FALSE(CoinsPanel()->gameObject().activeSelf());
    // Nothing left to win: another press spends nothing.
    CounterManager::values.currency = 9000;
    // 9000 covers the 4500 that nine owned poles would ask, so the press is refused for want of a
    // locked pole, not of coins.
    store->OnUnlockRandomButtonClicked();
    EXPECT_EQ(CounterManager::values.currency, 9000);
}

TEST_F(StoreTest, ASwipeOfMoreThanSixtyUnitsTurnsThePage) {
    struct Case {
        int from;
        float offset;
        int expected;
    };
    const Case cases[] = {{0, -61.0f, 1}, {0, -60.0f, 0}, {1, 61.0f, 0}, {1, 60.0f, 1},
                          // Past the ends the pages spring back.
                          {0, 200.0f, 0},
                          {1, -200.0f, 1}};
    for (const Case& c : cases) {
        store->MoveContentTo(c.from, true);
        store->OnDragBegan();
        // Page n rests at -resultWidth * n, so a negative offset drags towards the next page. From
        // page 0, -61 goes to page 1 and -60 springs back: the limit itself is not enough. The
        // offset is applied after OnDragBegan so that it counts as part of the drag.
        store->content->SetPositionX(-screens::Store::resultWidth * float(c.from) + c.offset);
        store->OnDragEnded();
        EXPECT_EQ(store->currentPageIndex, c.expected) << c.from << " by " << c.offset;
        Step(0.3f);
        EXPECT_NEAR(store->content->GetPositionX(), -screens::Store::resultWidth * float(c.expected), 0.5f);
    }
    // The arrows: one page each way, shown only where there is a page to go to.
    store->MoveContentTo(0, true);
    EXPECT_FALSE(store->moveLeftButton->gameObject().activeSelf());
    store->OnSwitchPageButtonClicked(1);
    EXPECT_EQ(store->currentPageIndex, 1);
    EXPECT_TRUE(store->moveLeftButton->gameObject().activeSelf());
    EXPECT_FALSE(store->moveRightButton->gameObject().activeSelf());
    EXPECT_EQ(store->headerText->GetComponent<engine::Text>()->text(), "SKINS");
}

TEST_F(StoreTest, ClosingReturnsToTheMenuAndReopeningShowsSticksWithTheRacerLanded) {
    StoreLog log;
    // Leaves the store on the second page, so that page 0 after reopening shows a reset and not a
    // leftover.
    store->OnSwitchPageButtonClicked(1);
    // Tapping the selected tile closes without StoreClosed.
    Tiles(0)[0]->OnPointerClick();
    Step(0.4f);
    EXPECT_EQ(StatesManager::currentState, State::Menu);
    EXPECT_EQ(log.closed, 0);
    EXPECT_EQ(scene->currentStoreCharacter, nullptr);

    int landedBefore = log.landed;
    Enter(State::Store);
    EXPECT_EQ(store->currentPageIndex, 0);
    // With the 0.4 s inside Enter this gives the racer 0.7 s to land.
    Step(0.3f);
    EXPECT_EQ(log.landed, landedBefore + 1);
    ASSERT_NE(scene->currentStoreCharacter, nullptr);
    EXPECT_NEAR(engine::math::Distance(scene->currentStoreCharacter->transform().position(),
                                       scene->landPoint->transform().position()),
                0.0f, 1e-3f);
    // The back key is the return button.
    Events::EscapeButtonClicked.Call();
    Step(0.4f);
    EXPECT_EQ(StatesManager::currentState, State::Menu);
    // Two closings, one StoreClosed: only the back key raised it.
    EXPECT_EQ(log.closed, 1);
}

TEST_F(StoreTest, LeavingMidRouletteStillGivesThePolePaidFor) {
    OwnPoles(1);
    CounterManager::values.currency = 500;
    StoreLog log;
    store->OnUnlockRandomButtonClicked();
    Step(1.0f);
    // About one second into three, with the 500 coins already spent. Deactivate has to end the
    // roulette itself: otherwise the coins would be gone with no pole given, and the control lock
    // taken at the start would not be matched by an unlock.
    store->Deactivate();
    EXPECT_EQ(log.unlocked, 1);
    EXPECT_EQ(log.unlocks, 1);
    EXPECT_EQ(ItemsManager::GetUnlockedItemsOfType(ItemType::Stick).size(), 2u);
    EXPECT_FALSE(store->isRouletteRunning());
}

}  // namespace

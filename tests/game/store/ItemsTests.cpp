/*
 * Checks the store's items with the real settings: which are owned, what the next one costs, which
 * can be had now, and what of that comes back from the save. Where the save matters, a test calls
 * Restart, which loads the items again from the scratch folder. ItemsManager and CounterManager
 * are static, so the fixture empties the folder, zeroes the balance and reloads before each of its
 * tests. The item-file test has no fixture: it feeds hand-written lists to the loader and has to
 * put the real list back itself.
 */
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/io/DataDocument.hpp"
#include "framework/managers/Serialization.hpp"
#include "game/Events.hpp"
#include "tests/game/store/StoreFixture.hpp"

using namespace vantor::application;
namespace framework = vantor::framework;
using framework::StorageManager;
using managers::ItemCell;
using managers::ItemsManager;
using managers::ItemType;
using managers::StoreData;
using store_test::ItemsTest;
using store_test::Restart;

namespace {

std::vector<int> Indexes(const std::vector<ItemCell*>& cells) {
    std::vector<int> out;
    for (ItemCell* c : cells) out.push_back(c->index);
    return out;
}

// Owns the first `count` poles of the list, as buying them would.
void OwnPoles(size_t count) {
    // The count is a total, not an addition: poles owned already are unlocked again. A count past
    // the end stops at the last pole, so OwnPoles(100) owns the whole list.
    auto poles = ItemsManager::GetItemCellsOfType(ItemType::Stick);
    for (size_t i = 0; i < count && i < poles.size(); ++i) poles[i]->Unlock();
}

}  // namespace

TEST_F(ItemsTest, TheListHoldsNineOfEachKindAndEveryItemHasALook) {
    auto skins = ItemsManager::GetItemCellsOfType(ItemType::Skin);
    auto poles = ItemsManager::GetItemCellsOfType(ItemType::Stick);
    ASSERT_GE(skins.size(), 9u);
    ASSERT_GE(poles.size(), 9u);
    std::set<std::string> meshes;
    for (auto& cell : ItemsManager::itemCells) {
        EXPECT_FALSE(cell->data.GetMesh().empty()) << cell->GetName();
        EXPECT_FALSE(cell->data.GetOutlineSprite().empty()) << cell->GetName();
        EXPECT_FALSE(cell->data.GetFillSprite().empty()) << cell->GetName();
        meshes.insert(cell->data.GetMesh());
    }
    // The set drops repeats, so with 18 items and one mesh used twice it would hold 17.
    EXPECT_EQ(meshes.size(), ItemsManager::itemCells.size()) << "two items share a look";
}

TEST_F(ItemsTest, AFreshInstallOwnsAndSelectsOnlyTheFirstOfEachKind) {
    for (ItemType kind : {ItemType::Skin, ItemType::Stick}) {
        auto all = ItemsManager::GetItemCellsOfType(kind);
        auto owned = ItemsManager::GetUnlockedItemsOfType(kind);
        ASSERT_EQ(owned.size(), 1u);
        // Compares addresses: the different queries must hand out the same cells, not copies of
        // them.
        EXPECT_EQ(owned[0], all[0]);
        EXPECT_EQ(ItemsManager::GetSelectedItemOfType(kind), all[0]);
        EXPECT_EQ(ItemsManager::GetLockedItemsOfType(kind).size(), all.size() - 1);
    }
    // One pole owned makes the next cost 1 * 500; skins are won rather than bought, so theirs
    // costs 0.
    EXPECT_EQ(ItemsManager::GetPriceOfNextItem(ItemType::Stick), 500.0f);
    EXPECT_EQ(ItemsManager::GetPriceOfNextItem(ItemType::Skin), 0.0f);
}

TEST_F(ItemsTest, StoredStatesDecideOwnershipAndDamagedOnesReadAsLocked) {
    // Written straight under the key prefix, past ItemCell, as a damaged save might hold them. Of
    // these values 2 reads as owned, while 7 and 0 both read as locked.
    StorageManager::SetInt(std::string(ItemCell::stateStorageKeyPrefix) + "5", 2);
    StorageManager::SetInt(std::string(ItemCell::stateStorageKeyPrefix) + "6", 7);
    StorageManager::SetInt(std::string(ItemCell::stateStorageKeyPrefix) + "7", 0);
    StorageManager::Save();
    Restart();
    EXPECT_FALSE(ItemsManager::GetItemCell(5)->IsLocked());
    EXPECT_TRUE(ItemsManager::GetItemCell(6)->IsLocked());
    EXPECT_TRUE(ItemsManager::GetItemCell(7)->IsLocked());
}

TEST_F(ItemsTest, ThePoleLadderCostsFiveHundredMoreForEveryPoleOwned) {
    size_t poles = ItemsManager::GetItemCellsOfType(ItemType::Stick).size();
    // Starts at 1 because the first pole is owned from the install, and ends with the whole list
    // owned, where a price is still given though nothing is left to buy.
    for (size_t owned = 1; owned <= poles; ++owned) {
        OwnPoles(owned);
        EXPECT_EQ(ItemsManager::GetPriceOfNextItem(ItemType::Stick), 500.0f * float(owned)) << owned << " owned";
    }
}

TEST_F(ItemsTest, ABoughtItemIsAvailableOnlyWhenTheBalanceCoversThePrice) {
    OwnPoles(3);
    ItemCell* locked = ItemsManager::GetLockedItemsOfType(ItemType::Stick).front();
    // Three poles owned put the price at 3 * 500 = 1500, so 1499 is one coin short and 1500 is
    // just enough: the comparison takes in the price itself.
    managers::CounterManager::values.currency = 1499;
    EXPECT_FALSE(locked->IsUnlockAvaliable());
    EXPECT_TRUE(ItemsManager::GetItemsAvaliableToUnlock(ItemType::Stick).empty());
    managers::CounterManager::values.currency = 1500;
    EXPECT_TRUE(locked->IsUnlockAvaliable());
    EXPECT_EQ(Indexes(ItemsManager::GetItemsAvaliableToUnlock(ItemType::Stick)),
              Indexes(ItemsManager::GetLockedItemsOfType(ItemType::Stick)));
    // Owned items are never "available".
    EXPECT_FALSE(ItemsManager::GetUnlockedItemsOfType(ItemType::Stick).front()->IsUnlockAvaliable());
}

TEST_F(ItemsTest, AWonSkinIsAlwaysAvailableWhateverTheBalance) {
    managers::CounterManager::values.currency = 0;
    auto locked = ItemsManager::GetLockedItemsOfType(ItemType::Skin);
    ASSERT_FALSE(locked.empty());
    EXPECT_EQ(Indexes(ItemsManager::GetItemsAvaliableToUnlock(ItemType::Skin)), Indexes(locked));
}

TEST_F(ItemsTest, SelectingRaisesSelectedThenUpdatedAndSurvivesARestart) {
    std::vector<std::string> order;
    // Both delegates write into the local vector, so they must come off the events before the test
    // ends; keeping them in variables lets the same ones be removed.
    auto onSelected = framework::Delegate<void(ItemCell*)>::Lambda(&order, [&](ItemCell* c) {
        order.push_back("selected " + std::to_string(c->index));
    });
    auto onUpdated = framework::Delegate<void(ItemCell*)>::Lambda(&order, [&](ItemCell* c) {
        order.push_back("updated " + std::to_string(c->index));
    });
    Events::StoreItemSelected += onSelected;
    Events::StoreItemUpdated += onUpdated;
    ItemCell* pole = ItemsManager::GetItemCellsOfType(ItemType::Stick)[4];
    ItemsManager::UnlockItem(pole);
    ItemsManager::SetItemSelected(pole);
    Events::StoreItemSelected -= onSelected;
    Events::StoreItemUpdated -= onUpdated;
    // Copied out because Restart loads the list again; from there on the cell is looked up by
    // index rather than through the old pointer.
    const int index = pole->index;
    const std::string i = std::to_string(index);
    // UnlockItem raises the first update, SetItemSelected the other two. Nothing is raised for the
    // pole that loses the selection, so a listener showing it has to act on the selected event.
    EXPECT_EQ(order, (std::vector<std::string>{"updated " + i, "selected " + i, "updated " + i}));

    // The unlock is written to memory only; the selection's save takes it to disk too.
    Restart();
    EXPECT_EQ(ItemsManager::GetSelectionIndexOfType(ItemType::Stick), index);
    EXPECT_FALSE(ItemsManager::GetItemCell(index)->IsLocked());
    EXPECT_EQ(ItemsManager::GetSelectedItemOfType(ItemType::Skin), ItemsManager::GetItemCellsOfType(ItemType::Skin)[0]);
}

TEST_F(ItemsTest, ASavedChoiceThatIsNoItemOfItsKindFallsBackToTheFirst) {
    int firstPole = ItemsManager::GetItemCellsOfType(ItemType::Stick)[0]->index;
    int aSkin = ItemsManager::GetItemCellsOfType(ItemType::Skin)[3]->index;
    // A real item of the other kind, an index past the list and a negative one: three ways a saved
    // number can miss.
    for (int stored : {aSkin, 9999, -4}) {
        StorageManager::SetInt(ItemsManager::GetSelectedItemStorageKey(ItemType::Stick), stored);
        StorageManager::Save();
        Restart();
        EXPECT_EQ(ItemsManager::GetSelectionIndexOfType(ItemType::Stick), firstPole) << stored;
    }
    // Players' saves hold these exact keys, so renaming one would lose the stored choice.
    EXPECT_EQ(ItemsManager::GetSelectedItemStorageKey(ItemType::Stick), "store.selected.itemStick");
    EXPECT_EQ(ItemsManager::GetSelectedItemStorageKey(ItemType::Skin), "store.selected.itemSkin");
}

TEST_F(ItemsTest, AnUnknownItemIsAnErrorNamingIt) {
    try {
        // A list of 18 asks for item 21, and the message must contain 21. The try block is there
        // to read that message, which a plain EXPECT_THROW would not check.
        ItemsManager::GetItemCell(int(ItemsManager::itemCells.size()) + 3);
        FAIL() << "no error";
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find(std::to_string(ItemsManager::itemCells.size() + 3)), std::string::npos);
    }
    EXPECT_THROW(ItemsManager::GetItemCell(-1), std::out_of_range);
}

TEST_F(ItemsTest, RandomPicksStayInsideTheirKindAndLockState) {
    OwnPoles(7);
    auto locked = ItemsManager::GetLockedItemsOfType(ItemType::Stick);
    std::set<int> allowed;
    for (ItemCell* c : locked) allowed.insert(c->index);
    // Seven of nine poles owned leave two candidates, so in 50 draws a pick that ignored ownership
    // would almost surely land outside them.
    for (int i = 0; i < 50; ++i) {
        ItemCell* c = ItemsManager::GetRandomLockedItemOfType(ItemType::Stick);
        ASSERT_NE(c, nullptr);
        EXPECT_TRUE(allowed.count(c->index));
        EXPECT_EQ(ItemsManager::GetRandomItemOfType(ItemType::Skin)->type(), ItemType::Skin);
    }
    OwnPoles(100);
    // With no locked pole left the answer is null, which a caller has to check before using it.
    EXPECT_EQ(ItemsManager::GetRandomLockedItemOfType(ItemType::Stick), nullptr);
}

// A broken item list stops the start with the file and the field named; unknown keys
// are let through.
TEST(ItemListFile, BadFilesNameTheFileAndTheField) {
    // No fixture here, so the settings are registered by hand in case this test runs alone or
    // first; a second call does nothing.
    store_test::InitialiseSettingsOnce();
    struct Case {
        const char* text;
        const char* mentions;
    };
    // An unknown word, text in place of a number, a well-formed list with no pole in it, and a
    // file cut short.
    const Case cases[] = {
        {R"({"itemCells": [{"itemType": "Hat", "unlockType": "Coins", "indexInSettings": 0}]})", "itemType"},
        {R"({"itemCells": [{"itemType": "Skin", "unlockType": "Coins", "indexInSettings": "one"}]})", "indexInSettings"},
        {R"({"itemCells": [{"itemType": "Skin", "unlockType": "ChestReward", "indexInSettings": 0}]})", "Stick"},
        {R"({"itemCells": [)", "structure.store.items"},
    };
    for (const Case& c : cases) {
        try {
            // Parsing and loading share one try, since a list can be refused at either step.
            // ADD_FAILURE, unlike FAIL, goes on to the next case.
            StoreData data = framework::Json::Deserialize<StoreData>(c.text, "assets/Json/structure.store.items.json");
            ItemsManager::Load(std::move(data));
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
        }
    }
    StoreData extra = framework::Json::Deserialize<StoreData>(
        R"({"itemCells": [{"itemType": "Skin", "unlockType": "ChestReward", "indexInSettings": 0, "colour": "red"},
                          {"itemType": "Stick", "unlockType": "Coins", "indexInSettings": 99}], "version": 3})",
        "assets/Json/structure.store.items.json");
    ASSERT_EQ(extra.itemCells.size(), 2u);
    extra.Validate();
    EXPECT_FALSE(extra.itemCells[0].GetMesh().empty());
    // An index past the store settings leaves the item without a look.
    EXPECT_TRUE(extra.itemCells[1].GetMesh().empty());
    // The real list again, for the tests that follow.
    Restart();
}

// Coins spent on a random unlock and the game closed before the roulette ended: the next
// start gives a locked pole and selects it, once.
TEST_F(ItemsTest, ARandomUnlockPaidForButNotFinishedIsGivenAtTheNextStart) {
    const size_t lockedBefore = ItemsManager::GetLockedItemsOfType(ItemType::Stick).size();
    framework::StorageManager::SetInt(ItemsManager::randomUnlockOwedKey, 1);
    framework::StorageManager::Save();
    Restart();
    EXPECT_EQ(ItemsManager::GetLockedItemsOfType(ItemType::Stick).size(), lockedBefore - 1);
    ItemCell* given = ItemsManager::GetSelectedItemOfType(ItemType::Stick);
    EXPECT_FALSE(given->IsLocked());
    EXPECT_NE(given, ItemsManager::GetItemCellsOfType(ItemType::Stick)[0]) << "a new pole, selected";
    EXPECT_FALSE(framework::StorageManager::HasKey(ItemsManager::randomUnlockOwedKey));
    Restart();
    // With nine poles the locked ones go 8, 7, 7: a gift not saved would bring back 8, a mark not
    // cleared would give 6.
    EXPECT_EQ(ItemsManager::GetLockedItemsOfType(ItemType::Stick).size(), lockedBefore - 1) << "given once";
}

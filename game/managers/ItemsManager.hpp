#pragma once
// The cosmetic items: character skins and pole skins, in the order of the item list
// "Json/structure.store.items". Each item is locked or owned (kept in the save under
// "item.cell.state.<index>"), and one item of each kind is selected (kept under
// "store.selected.item<Kind>"). The first item of each kind is always owned and is the
// default choice. The store, the chest room and the lucky box unlock through here; the
// pole, the store preview and the racers read the selection.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Fields.hpp"
#include "game/settings/Store.hpp"

namespace vantor::application::managers {

enum class ItemType { None = 0,
                      Skin = 1,
                      Stick = 2 };
// ChestReward: won, never bought (lucky box, chests). Coins: bought in the store.
enum class UnlockType { None = 0,
                        ChestReward = 1,
                        Coins = 2 };

std::string_view ItemTypeName(ItemType type);

// One entry of the item list; its look comes from the store settings by index.
class ItemCellData : public engine::Fields {
public:
    ItemType itemType = ItemType::None;
    UnlockType unlockType = UnlockType::None;
    int indexInSettings = 0;

    void VisitFields(engine::FieldVisitor& v) override;
    // The mesh (a model for poles, a racer skin for skins) and the two silhouettes; empty
    // when the item's index is outside the settings' list.
    const std::string& GetMesh() const { return representation.mesh; }
    const std::string& GetOutlineSprite() const { return representation.outlineSprite; }
    const std::string& GetFillSprite() const { return representation.fillSprite; }
    // Takes the look from `itemRepresentations[indexInSettings]` of the store settings.
    void Validate();
    void Validate(const settings::Store& store);

private:
    settings::Store::ItemRepresentation representation;
};

// The item list file as read.
class StoreData : public engine::Fields {
public:
    std::vector<ItemCellData> itemCells;
    void VisitFields(engine::FieldVisitor& v) override;
    void Validate();
    void Validate(const settings::Store& store);
};

// The shared handle of one item, as the store tiles, chests and lucky box hold it.
class ItemCell {
public:
    enum class State { None = 0,
                       Locked = 1,
                       Unlocked = 2 };
    static constexpr std::string_view stateStorageKeyPrefix = "item.cell.state.";

    int index = 0;
    ItemCellData data;
    State currentState = State::Locked;

    ItemCell(int index, ItemCellData data);

    void Load();
    void Save();
    void Unlock();
    // Locked and obtainable now: a won item always, a bought one when the balance covers
    // the price of the next item of its kind.
    bool IsUnlockAvaliable() const;
    std::string GetStateStorageKey() const;

    bool IsLocked() const { return currentState != State::Unlocked; }
    ItemType type() const { return data.itemType; }
    // How traces and logs name it: "Stick 3".
    std::string GetName() const;
};

class ItemsManager {
public:
    using ItemType = managers::ItemType;
    using UnlockType = managers::UnlockType;

    static constexpr std::string_view selectedItemStorageKeyPrefix = "store.selected.item";
    static constexpr std::string_view itemsListPath = "Json/structure.store.items";
    static constexpr float stickPriceStep = 500.0f;
    // Set in the same save that spends a random unlock's coins, cleared with the save that
    // gives its pole: a game closed mid-roulette gets the pole at its next start.
    static constexpr std::string_view randomUnlockOwedKey = "store.randomUnlockOwed";

    static inline std::vector<std::unique_ptr<ItemCell>> itemCells;
    static inline std::map<ItemType, int> currentSelectedIndexes;

    // Loads the list, the states and the selections.
    static void Initialise();

    // Throws std::out_of_range naming the index for an item the list does not have.
    static ItemCell* GetItemCell(int index);
    static std::vector<ItemCell*> GetItemCellsOfType(ItemType type);
    // The item of that type at `index` among them, or the last one when there are fewer
    // (null when there is none); found without making a list, for placing course pieces.
    static ItemCell* GetItemCellOfType(ItemType type, size_t index);
    // Null when the kind has no (locked) item.
    static ItemCell* GetRandomItemOfType(ItemType type);
    static ItemCell* GetRandomLockedItemOfType(ItemType type);
    static std::vector<ItemCell*> GetItemsAvaliableToUnlock(ItemType type);
    // The same into `out` (cleared first), for callers that keep their list.
    static void GetItemsAvaliableToUnlock(ItemType type, std::vector<ItemCell*>& out);
    static std::vector<ItemCell*> GetUnlockedItemsOfType(ItemType type);
    static std::vector<ItemCell*> GetLockedItemsOfType(ItemType type);
    static int GetSelectionIndexOfType(ItemType type);
    static ItemCell* GetSelectedItemOfType(ItemType type);
    // 500 coins for every pole already owned; other kinds are never priced.
    static float GetPriceOfNextItem(ItemType type);
    static void UnlockItem(ItemCell* cell);
    static void SetItemSelected(ItemCell* cell);
    static void Save();
    // Reads the item list (throws naming file and field for a broken one) and the
    // stored states; run again by tests to stand for a restart.
    static void Load();
    static void Load(StoreData data);
    static std::string GetSelectedItemStorageKey(ItemType type);
    // Gives the pole a random unlock paid for but never finished, if one is owed.
    static void GrantOwedRandomUnlock();

private:
    static std::vector<ItemCell*> Collect(ItemType type, int state);
};

}  // namespace vantor::application::managers

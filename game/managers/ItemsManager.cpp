/*
 * Reads the item list, gives each entry an ItemCell that restores its own locked or unlocked
 * state, and keeps one selected item per type. An item's index is its place in that list and
 * serves as its identity in lookups and storage keys. Unlocking writes the state to storage and
 * raises events, but the write is completed by a later save, which SetItemSelected performs. Load
 * must run before lookups, and pointers to cells are valid until the next Load.
 */
#include "game/managers/ItemsManager.hpp"

#include <stdexcept>

#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "framework/managers/Serialization.hpp"
#include "framework/managers/SettingsManager.hpp"
#include "framework/managers/StorageManager.hpp"
#include "game/Events.hpp"
#include "game/managers/CounterManager.hpp"
#include "game/managers/SettingsManager.hpp"

namespace vantor::application::managers {

using framework::StorageManager;

namespace {
// The types that need at least one item and always have a selection; None is left out.
constexpr ItemType kinds[] = {ItemType::Skin, ItemType::Stick};

void VisitItemType(engine::FieldVisitor& v, std::string_view name, ItemType& t) {
    v.Enum(name, t, {{"None", ItemType::None}, {"Skin", ItemType::Skin}, {"Stick", ItemType::Stick}});
}
}  // namespace

// These names are also part of the selection storage keys, so changing one would lose the saved
// choice of that type.
std::string_view ItemTypeName(ItemType type) {
    switch (type) {
        case ItemType::Skin: return "Skin";
        case ItemType::Stick: return "Stick";
        case ItemType::None: break;
    }
    return "None";
}

// --- ItemCellData ----------------------------------------------------------------------

void ItemCellData::VisitFields(engine::FieldVisitor& v) {
    VisitItemType(v, "itemType", itemType);
    v.Enum("unlockType", unlockType,
           {{"None", UnlockType::None}, {"ChestReward", UnlockType::ChestReward}, {"Coins", UnlockType::Coins}});
    v.Field("indexInSettings", indexInSettings);
}

void ItemCellData::Validate() { Validate(SettingsManager::store()); }

void ItemCellData::Validate(const settings::Store& store) {
    // Emptied first, so an index outside the store's list leaves an empty representation, not the
    // one from an earlier call.
    representation = {};
    if (indexInSettings >= 0 && size_t(indexInSettings) < store.itemRepresentations.size())
        representation = store.itemRepresentations[size_t(indexInSettings)];
}

void StoreData::VisitFields(engine::FieldVisitor& v) { engine::VisitRecords(v, "itemCells", itemCells); }

void StoreData::Validate() { Validate(SettingsManager::store()); }

void StoreData::Validate(const settings::Store& store) {
    for (ItemCellData& d : itemCells) d.Validate(store);
}

// --- ItemCell --------------------------------------------------------------------------

ItemCell::ItemCell(int index_, ItemCellData data_) : index(index_), data(std::move(data_)) { Load(); }

// The key holds the position in the item list. Inserting or reordering entries would hand saved
// ownership to other items, so new items belong at the end.
std::string ItemCell::GetStateStorageKey() const { return std::string(stateStorageKeyPrefix) + std::to_string(index); }

void ItemCell::Load() {
    // Anything but "owned" reads as locked: a damaged value never gives an item away.
    int stored = StorageManager::GetInt(GetStateStorageKey(), int(State::Locked));
    currentState = stored == int(State::Unlocked) ? State::Unlocked : State::Locked;
}

// Sets the value only; StorageManager::Save has to follow to complete it.
void ItemCell::Save() { StorageManager::SetInt(GetStateStorageKey(), int(currentState)); }

void ItemCell::Unlock() {
    currentState = State::Unlocked;
    Save();
    Events::StoreItemUpdated.Call(this);
}

// Answers whether the item could be unlocked now and changes nothing, so no coins are taken here.
// The price depends on the type, not the item, so all locked coin items of one type become
// available together. A balance equal to the price is enough.
bool ItemCell::IsUnlockAvaliable() const {
    if (currentState != State::Locked) return false;
    switch (data.unlockType) {
        case UnlockType::ChestReward: return true;
        case UnlockType::Coins:
            return ItemsManager::GetPriceOfNextItem(data.itemType) <= float(CounterManager::values.currency);
        case UnlockType::None: break;
    }
    return false;
}

std::string ItemCell::GetName() const { return std::string(ItemTypeName(data.itemType)) + " " + std::to_string(index); }

// --- ItemsManager ----------------------------------------------------------------------

void ItemsManager::Initialise() { Load(); }

void ItemsManager::Load() {
    StoreData data = framework::Json::DeserializeFile<StoreData>(itemsListPath);
    // Resolves the representations while the cells are still plain data, before they are moved
    // into the ItemCells.
    data.Validate();
    Load(std::move(data));
}

void ItemsManager::Load(StoreData data) {
    // Every type is checked before the old cells are dropped, so a list that lacks a type throws
    // with the previous items still in place. It also ensures that the front() call below has an
    // element.
    for (ItemType kind : kinds) {
        bool found = false;
        for (const ItemCellData& d : data.itemCells) found = found || d.itemType == kind;
        if (!found)
            throw std::runtime_error("The item list <b>" + std::string(itemsListPath) + "</b> has no item of type <b>" +
                                     std::string(ItemTypeName(kind)) + "</b> in itemCells.");
    }
    itemCells.clear();
    // The position becomes the cell's index, and its constructor reads the saved state under that
    // index.
    for (size_t i = 0; i < data.itemCells.size(); ++i)
        itemCells.push_back(std::make_unique<ItemCell>(int(i), std::move(data.itemCells[i])));

    currentSelectedIndexes.clear();
    for (ItemType kind : kinds) {
        // The first item of a type in list order is its default, used when nothing is stored.
        int first = GetItemCellsOfType(kind).front()->index;
        int selected = StorageManager::GetInt(GetSelectedItemStorageKey(kind), first);
        // A stored choice that is no item of this kind (a damaged or older save) falls
        // back to the default rather than handing out a wrong or missing item.
        bool valid = selected >= 0 && size_t(selected) < itemCells.size() && itemCells[size_t(selected)]->type() == kind;
        if (!valid) {
            engine::Log::Warning("Saved selection " + GetSelectedItemStorageKey(kind) + " = " + std::to_string(selected) +
                                 " is not an item of type " + std::string(ItemTypeName(kind)) + "; using item " +
                                 std::to_string(first));
            selected = first;
        }
        currentSelectedIndexes[kind] = selected;
        // The default item is unlocked at every load, whatever was stored, so each type has at
        // least one owned item. This also raises StoreItemUpdated.
        itemCells[size_t(first)]->Unlock();
    }
    // Runs last because it needs the restored states to find a locked pole, and it replaces the
    // selection made above.
    GrantOwedRandomUnlock();
}

// Settles a random unlock that was marked as owed in storage but not completed. The mark is
// removed first, and a single save then covers both the removal and the new pole. If no locked
// pole is left the debt is still cleared, so the warning does not return at each start.
void ItemsManager::GrantOwedRandomUnlock() {
    if (StorageManager::GetInt(randomUnlockOwedKey, 0) == 0) return;
    StorageManager::Remove(randomUnlockOwedKey);
    ItemCell* pole = GetRandomLockedItemOfType(ItemType::Stick);
    engine::Log::Warning(pole ? "A random unlock was paid for but not finished; giving pole " + std::to_string(pole->index)
                              : std::string("A random unlock was paid for but no pole is left to give"));
    if (!pole) {
        StorageManager::Save();
        return;
    }
    UnlockItem(pole);
    SetItemSelected(pole);  // saves the pole and the cleared debt together
}

ItemCell* ItemsManager::GetItemCell(int index) {
    if (index < 0 || size_t(index) >= itemCells.size())
        throw std::out_of_range("Item <b>" + std::to_string(index) + "</b> is not found.");
    return itemCells[size_t(index)].get();
}

// A negative state matches both locked and unlocked items; otherwise it is compared with the
// numeric value of ItemCell::State. Results keep the list order.
std::vector<ItemCell*> ItemsManager::Collect(ItemType type, int state) {
    std::vector<ItemCell*> out;
    for (auto& c : itemCells)
        if (c->type() == type && (state < 0 || int(c->currentState) == state)) out.push_back(c.get());
    return out;
}

std::vector<ItemCell*> ItemsManager::GetItemCellsOfType(ItemType type) { return Collect(type, -1); }
// Counts within one type only. An index past the end gives the last item of that type: with three
// sticks, index 1 is the second and index 7 the third. The result is null only when the type has
// no items.
ItemCell* ItemsManager::GetItemCellOfType(ItemType type, size_t index) {
    ItemCell* found = nullptr;
    for (auto& c : itemCells) {
        if (c->type() != type) continue;
        found = c.get();
        if (index-- == 0) break;
    }
    return found;
}
std::vector<ItemCell*> ItemsManager::GetUnlockedItemsOfType(ItemType type) {
    return Collect(type, int(ItemCell::State::Unlocked));
}
std::vector<ItemCell*> ItemsManager::GetLockedItemsOfType(ItemType type) { return Collect(type, int(ItemCell::State::Locked)); }

namespace {
ItemCell* AnyOf(const std::vector<ItemCell*>& cells) {
    // There is nothing to draw from an empty list, so callers must expect null, for example once
    // every item of a type is unlocked.
    if (cells.empty()) return nullptr;
    return cells[size_t(engine::Random::Global().Range(0, int(cells.size())))];
}
}  // namespace

ItemCell* ItemsManager::GetRandomItemOfType(ItemType type) { return AnyOf(GetItemCellsOfType(type)); }
ItemCell* ItemsManager::GetRandomLockedItemOfType(ItemType type) { return AnyOf(GetLockedItemsOfType(type)); }

std::vector<ItemCell*> ItemsManager::GetItemsAvaliableToUnlock(ItemType type) {
    std::vector<ItemCell*> out;
    GetItemsAvaliableToUnlock(type, out);
    return out;
}

// Refills the caller's vector, so one that is reused keeps its memory between calls. What it held
// before is discarded.
void ItemsManager::GetItemsAvaliableToUnlock(ItemType type, std::vector<ItemCell*>& out) {
    out.clear();
    for (auto& c : itemCells)
        if (c->type() == type && c->IsUnlockAvaliable()) out.push_back(c.get());
}

// Throws for a type without a selection, such as None or any type before Load, instead of
// returning an index that looks valid.
int ItemsManager::GetSelectionIndexOfType(ItemType type) {
    auto it = currentSelectedIndexes.find(type);
    if (it == currentSelectedIndexes.end())
        throw std::logic_error("No item of type <b>" + std::string(ItemTypeName(type)) + "</b> is selected.");
    return it->second;
}

ItemCell* ItemsManager::GetSelectedItemOfType(ItemType type) { return GetItemCell(GetSelectionIndexOfType(type)); }

// The price grows with the number of sticks owned: with three unlocked, the next costs three
// steps. Since Load unlocks the first stick, the price after loading is at least one step. Types
// other than sticks cost 0.
float ItemsManager::GetPriceOfNextItem(ItemType type) {
    if (type != ItemType::Stick) return 0.0f;
    return stickPriceStep * float(GetUnlockedItemsOfType(ItemType::Stick).size());
}

// StoreItemUpdated is raised by the cell first, then StoreItemUnlocked. Neither payment nor the
// final save happens here; the caller sees to both.
void ItemsManager::UnlockItem(ItemCell* cell) {
    if (!cell) return;
    cell->Unlock();
    Events::StoreItemUnlocked.Call();
}

// The cell's state is not looked at, so the caller decides whether the item may be used. The
// choice is saved before the events are raised, and listeners already find it in place.
void ItemsManager::SetItemSelected(ItemCell* cell) {
    if (!cell || cell->type() == ItemType::None) return;
    currentSelectedIndexes[cell->type()] = cell->index;
    Save();
    Events::StoreItemSelected.Call(cell);
    Events::StoreItemUpdated.Call(cell);
}

void ItemsManager::Save() {
    for (auto& [kind, index] : currentSelectedIndexes)
        if (kind != ItemType::None) StorageManager::SetInt(GetSelectedItemStorageKey(kind), index);
    // Also completes values set earlier, such as the state written by ItemCell::Save.
    StorageManager::Save();
}

std::string ItemsManager::GetSelectedItemStorageKey(ItemType type) {
    return std::string(selectedItemStorageKeyPrefix) + std::string(ItemTypeName(type));
}

}  // namespace vantor::application::managers

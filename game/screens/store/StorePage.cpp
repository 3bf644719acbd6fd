/*
 * Fills one store page with the items of a single kind and the tiles that show them. ConfigurePage
 * picks the kind, the title and the way of unlocking from the page index, then CreateElements
 * takes a pooled tile for each item that fits the grid. HasLockedItems reads the same item list.
 */
#include "game/screens/store/StorePage.hpp"

#include "framework/managers/PoolsManager.hpp"
#include "game/managers/ItemsManager.hpp"
#include "game/screens/store/StoreElement.hpp"

namespace vantor::application::screens {

using managers::ItemsManager;
using managers::ItemType;

// Set scroll before calling this, because the tiles take it from the page.
void StorePage::ConfigurePage(int index) {
    if (index == 0) {
        itemCells = ItemsManager::GetItemCellsOfType(ItemType::Stick);
        pageName = "STICKS";
        unlockType = UnlockType::Coins;
    } else {
        itemCells = ItemsManager::GetItemCellsOfType(ItemType::Skin);
        pageName = "SKINS";
        unlockType = UnlockType::LuckyBox;
    }
    CreateElements();
}

void StorePage::CreateElements() {
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            size_t i = size_t(r * columns + c);
            // Items beyond the ninth of a kind have no tile.
            if (i >= itemCells.size()) return;
            auto* element = framework::PoolsManager::CreateElement<StoreElement>([this](StoreElement& e) {
                e.scroll = scroll;
            });
            storeElements.push_back(element);
            element->SetParent(this, false);
            element->SetCell(itemCells[i]);
            element->UpdateCellState();
            element->UpdateCellTexture();
            // Row 1, column 1 is the centre and y grows upwards: item 0 lands at (-220, 220), item
            // 4 at (0, 0) and item 8 at (220, -220).
            element->SetPosition(float(c - 1) * cellSpacing, float(1 - r) * cellSpacing);
        }
}

bool StorePage::HasLockedItems() const {
    // Looks only at items that have a tile, so a locked tenth item does not count.
    for (size_t i = 0; i < itemCells.size() && i < size_t(rows * columns); ++i)
        if (itemCells[i]->IsLocked()) return true;
    return false;
}

}  // namespace vantor::application::screens

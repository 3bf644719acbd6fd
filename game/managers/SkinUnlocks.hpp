#pragma once
// The item calls the chests and the lucky box make, in one place until the item list
// is in the game: no skin can be unlocked yet.
#include <vector>

namespace vantor::framework {
class Node;
}

namespace vantor::application::managers {

class ItemCell;

struct SkinUnlocks {
    static std::vector<ItemCell*> Candidates() { return {}; }
    static int IndexOf(const ItemCell*) { return -1; }
    static void UnlockAndSelect(ItemCell*) {}
    // Puts the skin's silhouette sprites and its picture on the lucky box.
    static void ShowSilhouette(ItemCell*, framework::Node*, framework::Node*, framework::Node*, framework::Node*) {}
};

}  // namespace vantor::application::managers

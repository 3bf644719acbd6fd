#pragma once
// One page of the store: a 3 x 3 grid of tiles for the first nine items of its kind,
// left to right and top to bottom, and how that kind is unlocked.
#include <string>
#include <vector>

#include "framework/entities/Interfaces.hpp"
#include "framework/entities/Node.hpp"

namespace vantor::application::managers {
class ItemCell;
}

namespace vantor::application::screens {

class StoreElement;
class StoreScroll;

class StorePage : public framework::Node, public framework::IPoolable {
public:
    enum class UnlockType { Coins = 0,
                            Chests = 1,
                            LuckyBox = 2 };
    static constexpr int rows = 3;
    static constexpr int columns = 3;
    static constexpr float cellSpacing = 220.0f;

    std::string_view TypeName() const override { return "Vantor.Application.Screens.StorePage"; }

    std::vector<managers::ItemCell*> itemCells;
    std::string pageName;
    UnlockType unlockType = UnlockType::Coins;
    std::vector<StoreElement*> storeElements;
    StoreScroll* scroll = nullptr;

    void ConfigurePage(int index);
    void CreateElements();
    const std::string& GetPageName() const { return pageName; }
    bool HasLockedItems() const;
};

}  // namespace vantor::application::screens

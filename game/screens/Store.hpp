#pragma once
// The store: two pages of 3 x 3 tiles, "STICKS" (poles, bought with coins through the
// random-unlock button) and "SKINS" (won in the lucky box), swiped sideways or turned
// with the arrows, the page dots, and the panel that says how the page's items are won.
// It opens on "STICKS" over the store scene, where the racer drops in wearing the
// selection, and returns to where it was opened from (the menu).
#include <functional>
#include <vector>

#include "framework/entities/Button.hpp"
#include "framework/entities/Text.hpp"
#include "game/screens/Screen.hpp"

namespace vantor::application::managers {
class ItemCell;
}

namespace vantor::application::screens {

class StorePage;
class StoreScroll;
class StorePagePointersPanel;
class StoreUnlockTypePanel;
class StoreElement;

class Store : public Screen {
public:
    static constexpr int pageCount = 2;
    static constexpr const char* moverTweenName = "pageMover";
    static constexpr const char* rouletteTweenName = "store.roulette";
    static constexpr float swipeDistance = 60.0f;
    static constexpr int rouletteSteps = 10;

    std::string_view TypeName() const override { return "Vantor.Application.Screens.Store"; }
    void VisitFields(engine::FieldVisitor& v) override;

    // Authored.
    framework::Node* content = nullptr;
    StoreScroll* storeScroll = nullptr;
    StorePagePointersPanel* storePointers = nullptr;
    framework::Text* headerText = nullptr;
    framework::Button* moveLeftButton = nullptr;
    framework::Button* moveRightButton = nullptr;
    framework::Button* returnButton = nullptr;
    framework::Button* unlockRandomButton = nullptr;
    std::vector<StoreUnlockTypePanel*> storeUnlockTypePanels;

    int currentPageIndex = 0;
    std::vector<StorePage*> storePages;
    // Computed once: the screen's height over the layout's and one page's width.
    static inline float scaleFactor = 1.0f;
    static inline float resultWidth = 1080.0f;

    void Subscribe() override;
    void Unsubscribe() override;
    void OnStartShowing() override;

    void OnApplicationStarted();
    void OnStoreState();
    void OnStoreSelectedItemClick();
    void OnStoreItemUpdated(managers::ItemCell* cell);
    void OnEscapeButtonClicked();
    void OnDragBegan();
    void OnDragEnded();

    void OnReturnButtonClicked();
    void OnSwitchPageButtonClicked(int sign);
    void OnUnlockRandomButtonClicked();

    void LoadData();
    void MoveContentTo(int pageNumber, bool instant = false);
    void UpdateButtonsState(int pageNumber);
    void UpdatePagePosition(framework::Node* page, int index);
    int GetNearestPage() const;

    bool isRouletteRunning() const { return rouletteRunning_; }

protected:
    void OnDisable() override;

private:
    void Close(bool announce);
    void FinishRoulette();
    std::function<StoreElement*()> rouletteWinner_;
    void UnlockAndSelect(StoreElement* element);
    bool loaded_ = false;
    bool buttonsBound_ = false;
    bool closing_ = false;
    bool rouletteRunning_ = false;
};

}  // namespace vantor::application::screens

#pragma once
// Routes the pre-finish state: to the chest room when three keys open it, otherwise
// straight to the finish screen.
#include <functional>

namespace vantor::application::managers {

class PreFinishManager {
public:
    static void Initialise();
    static void OnPreFinishState();
    static void OnChestsPopupHidden();

    // Whether the chest room opens (the keys manager installs itself here).
    static inline std::function<bool()> isChestRoomAvaliable;
};

}  // namespace vantor::application::managers

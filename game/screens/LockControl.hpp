#pragma once
// A screen over everything that swallows touches while the game animates on its own
// (the finish screen paying out, the store choosing a skin).
#include "game/screens/Screen.hpp"

namespace vantor::application::screens {

class LockControl : public Screen {
public:
    std::string_view TypeName() const override { return "Vantor.Application.Screens.LockControl"; }
    void Subscribe() override;
    void Unsubscribe() override;

private:
    void OnLockControlRequest() { Show(); }
    void OnUnlockControlRequest() { Hide(); }
};

}  // namespace vantor::application::screens

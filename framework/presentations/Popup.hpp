#pragma once
// A presentation over the screens: announces its phases with the Popup* events.
#include "framework/presentations/Presentation.hpp"

namespace vantor::framework {

class Popup : public Presentation {
public:
    // The concrete popup's class name.
    const std::string& popupName() const { return ClassName(); }

    void OnStartShowing() override;
    void OnStartHiding() override;
    void OnFinishShowing() override;
    void OnFinishHiding() override;
};

// A plain presentation: shows and hides without events of its own.
class Panel : public Presentation {};

}  // namespace vantor::framework
